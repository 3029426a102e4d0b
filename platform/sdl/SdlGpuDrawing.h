#pragma once
// Draws a whole frame in order, as a renderer that keeps no frame (a GPU) has
// to every frame: each texture's filter chosen for the frame, pictures without
// alpha drawn unblended, what a later opaque op paints over left out and a
// mostly covered op drawn only around its cover, and the driver's drawing
// states made before the first frame needs them. With partial redraw off the
// software renderer draws this way too, without the shortcuts.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/DrawList.h"

struct SDL_Texture;

namespace engine {

class SdlWindow;

class SdlGpuDrawing {
public:
    explicit SdlGpuDrawing(SdlWindow& window) : window_(window) {}

    // Leave out what a later opaque op paints over, draw pictures without
    // alpha unblended and copies at their own size with the nearest filter.
    // The pixels are the same either way.
    bool shortcuts = true;

    void Draw(const DrawList& frame, Color clearColor, RenderStats& stats);
    // Has the driver build its code for each drawing state the frames use.
    void WarmPipeline();

private:
    void ChooseFilters(const DrawList& frame);
    // What is left out (wholly hidden ops) and where a mostly hidden one is drawn.
    void PlanParts(const DrawList& frame);
    bool CoversScreen(const DrawList& frame) const;
    void DrawOne(const DrawOp& op, const std::vector<PixelRect>& parts);
    void SetClip(bool clipped, const PixelRect& clip);
    static PixelRect Reach(const DrawOp& op, const PixelRect& screen);
    static PixelRect Cover(const DrawOp& op, const PixelRect& screen);
    static bool OpaqueTexture(SDL_Texture* texture);

    SdlWindow& window_;
    bool gpu_ = false;
    bool clipSet_ = false;
    PixelRect clip_;
    std::vector<std::vector<PixelRect>> parts_;
    std::vector<std::uint8_t> skip_;
    std::unordered_map<SDL_Texture*, bool> filters_;  // this frame's textures: all drawn at their own size
};

}  // namespace engine
