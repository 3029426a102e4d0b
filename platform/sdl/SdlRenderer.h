#pragma once
// Draws the element tree into the window: canvases by sorting order, nodes in
// tree order, images with tint and opacity, texts run by run, clipped to their
// scroll views. Only what is visible is drawn. Textures of rendered text and
// of images are cached until they change or go unused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextLayout.h"

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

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
    // the regions whose elements changed since the last frame.
    bool partialRedraw = true;

    // Draws one frame (the layout must be up to date); the window presents it.
    void DrawFrame();

    struct Stats {
        int images = 0;
        int texts = 0;
        int textTexturesMade = 0;
        int culled = 0;
        float redrawnArea = 0;  // share of the screen redrawn, 0..1
    };
    const Stats& lastFrame() const { return stats_; }
    int cachedTextTextures() const { return static_cast<int>(textCache_.size()); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int ascent = 0;           // of the font it was rendered with, pixels
        float measured = 0;       // the run's width as the layout measures it, canvas units
        std::uint64_t lastUsed = 0;
    };
    struct DrawRecord {
        const Node* node = nullptr;
        std::uint64_t signature = 0;
        Rect extent;  // screen pixels it may have touched
    };
    std::uint64_t Signature(const UiNodeVisit& v, Rect* extent) const;
    void AddDirty(const Rect& r);
    void DrawVisits(const std::vector<UiNodeVisit>& visits, const std::optional<Rect>& region);
    void DrawImage(const Image& image, const UiNodeVisit& v);
    void DrawText(const Text& text, const UiNodeVisit& v);
    SDL_Texture* SpriteTexture(const std::string& file);
    const CachedTexture* TextTexture(const std::string& utf8, float fontSize, int pixelSize, bool bold, bool italic,
                                     std::uint32_t rgb);
    TTF_Font* FontAt(int pixelSize, bool bold, bool italic, int font = 0);
    // A run drawn with the main font, and with the symbol font where the main one lacks a glyph.
    SDL_Surface* RenderRun(const std::string& utf8, int pixelSize, bool bold, bool italic, std::uint32_t rgb, int* ascent);
    void DropTextures();
    void Evict();

    SdlWindow& window_;
    std::shared_ptr<const SdlTextMetrics> metrics_;
    int generation_ = 0;
    std::uint64_t frame_ = 0;
    Stats stats_;
    std::unordered_map<std::string, CachedTexture> textCache_;
    std::string keyBuffer_;  // reused so a cache hit allocates nothing
    std::vector<TextLine> visibleLines_;  // a typing text's lines, cut this frame
    std::unordered_map<std::string, SDL_Texture*> spriteCache_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::vector<DrawRecord> records_;  // the last frame's
    std::vector<Rect> dirty_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace engine
