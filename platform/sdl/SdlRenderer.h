#pragma once
// Draws the element tree into the window: canvases by sorting order, nodes in
// tree order, images with tint and opacity, texts run by run, clipped to their
// scroll views. Only what is visible is drawn. Each frame is first listed as
// ops per node (DrawList.h), then drawn whole (SdlGpuDrawing) or, with the
// software renderer, only where it changed (SdlPartialRedraw); the textures
// come from SdlTextTextures and SdlPictures.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/SdlGpuDrawing.h"
#include "platform/sdl/SdlPartialRedraw.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlTextTextures.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class SdlWindow;
class SdlTextMetrics;
class Image;
class Node;
class Text;
struct UiNodeVisit;

class SdlRenderer {
public:
    SdlRenderer(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Color clearColor = Color::FromBytes(24, 26, 32);
    // With a renderer that keeps the last frame (the software one), redraw only
    // the regions whose elements changed since the last frame, move a scrolled
    // list's pixels instead of redrawing them, and paint nothing that is painted
    // over. Off: every element is drawn in order, as with other renderers.
    bool partialRedraw = true;
    // With a renderer that draws everything each frame (a GPU), leave out what a
    // later opaque element paints over, draw a mostly covered one only around
    // what covers it, draw pictures without alpha unblended and copies at their
    // own size with the nearest filter. The pixels are the same either way.
    bool gpuShortcuts = true;

    // Draws one frame (the layout must be up to date); the window presents it.
    void DrawFrame();
    // The same, unless the frame would show exactly what the window shows:
    // then nothing is drawn and false says there is nothing to present (an
    // idle screen costs no drawing, and a GPU's back buffer is left alone).
    bool DrawIfChanged();
    // The window's pixels were lost (uncovered, resized, shown again) or the
    // back buffer was drawn without being presented: the next frame is drawn
    // and presented, changed or not.
    void Invalidate() { invalid_ = true; }
    // After a frame is presented: the first one starts what it did not need.
    void Presented();
    // Starts decoding, on other threads, the pictures the tree as it stands
    // would draw and that are not loaded yet (the first frame calls it before
    // its update and layout, so the decoding overlaps them).
    void PrefetchSprites();
    // Before the window opens: starts decoding the pictures and rendering the
    // texts the tree as it stands would draw; the first frame takes them.
    void PrepareAhead();

    using Stats = RenderStats;
    const Stats& lastFrame() const { return stats_; }
    int cachedTextTextures() const { return texts_.cached(); }
    // Pictures with a texture kept for drawing (ones that failed to load are remembered apart).
    int cachedPictureTextures() const { return pictures_.cachedTextures(); }

    using PixelRect = engine::PixelRect;

private:
    void BuildFrame(const std::vector<UiNodeVisit>& visits);
    void BuildOps(const UiNodeVisit& v);
    void ImageOps(const Image& image, const UiNodeVisit& v);
    void FillOps(const Image& image, Rect& box, PixelRect& src) const;
    void SlicedOps(const DrawOp& whole, const Image& image, const PixelRect& tex, Vector2 scale);
    void TextOps(const Text& text, const UiNodeVisit& v);
    void AddOp(DrawOp op);
    void FinishRecord(const UiNodeVisit& v, std::size_t firstOp);
    // The runs the shown texts lack, as jobs for the text threads.
    SdlTextTextures::JobsByFont CollectTexts(const std::vector<UiNodeVisit>& visits);
    // Every size the scene's texts take, shown or not yet, to be warmed once the first frame is up.
    void WarmSceneFonts(const std::vector<UiNodeVisit>& visits);
    // Makes the textures of what is being decoded, while texts render on threads.
    void MakePending(const std::vector<UiNodeVisit>& visits);
    void Evict();
    bool Draw(bool always);

    SdlWindow& window_;
    int generation_ = 0;
    std::uint64_t frame_ = 0;
    Stats stats_;
    SdlPictures pictures_;
    SdlTextTextures texts_;
    SdlGpuDrawing gpu_;
    SdlPartialRedraw partial_;
    int warmedGeneration_ = -1;
    // This frame's and the last frame's drawing.
    DrawList now_, last_;
    // How the last frame drawn was drawn; a change draws again.
    struct Way {
        Color clear;
        bool partial = false, shortcuts = false;
        bool operator==(const Way&) const = default;
    } lastWay_;
    bool invalid_ = true;
    std::vector<TextLine> visibleLines_;  // a typing text's lines, cut this frame
    PixelRect visitClip_;                 // of the visit whose ops are being built
    bool visitClipped_ = false;
    std::future<void> ahead_;  // PrepareAhead's thread
};

}  // namespace engine
