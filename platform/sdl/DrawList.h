#pragma once
// What one frame draws, as the renderer's parts share it: whole-pixel
// rectangles, the ops (a plain fill, a picture or a run of text) in drawing
// order, one record per drawn node to compare frames by, and the scroll views
// whose pixels may move. Pixels are given as the software renderer rounds
// them, so frames can be compared and parts of the screen redrawn exactly.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Node;

// Whole screen pixels; empty when w or h is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

namespace px {

bool Empty(const PixelRect& r);
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
bool Overlap(const PixelRect& a, const PixelRect& b);
bool Contains(const PixelRect& outer, const PixelRect& inner);
PixelRect Bound(const PixelRect& a, const PixelRect& b);
PixelRect Moved(const PixelRect& r, int dx, int dy);
std::int64_t Area(const PixelRect& r);
SDL_Rect ToSdl(const PixelRect& r);
// A layout rectangle snapped outwards to whole pixels.
PixelRect Outward(const Rect& r);
// a without b, appended as up to four rectangles.
void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out);
// Adds a rectangle to a list of regions; overlapping or nearly touching ones
// merge, so the list stays short, unless their bound would take in much that
// neither holds (a strip down a window's edge and one across the top of a list).
void MergeInto(std::vector<PixelRect>& list, PixelRect add);
// The software renderer turns a float rectangle into pixels by cutting each
// number towards zero; drawing from these gives the same pixels.
inline int Cut(float v) {
    return static_cast<int>(v);
}
std::uint8_t Byte(float v);  // 0..1 to 0..255

}  // namespace px

// FNV-1a over values mixed in one by one.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Mix(std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
    }
    void Mix(const PixelRect& r) {
        Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32 | static_cast<std::uint32_t>(r.y));
        Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32 | static_cast<std::uint32_t>(r.h));
    }
    void Mix(const void* p) { Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
};

// One thing drawn.
struct DrawOp {
    SDL_Texture* texture = nullptr;                   // none for a plain fill
    std::uint64_t content = 0;                        // what the texture shows
    Rect placed;                                      // fills and pictures as laid out (the plain path draws these)
    PixelRect dst;                                    // pixels drawn to before clipping
    PixelRect clip;                                   // when clipped
    PixelRect src;                                    // a picture's part of its texture; empty for all of it
    PixelRect pixels;                                 // dst within the clip and the screen
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // fill colour, or colour and opacity modulation
    bool clipped = false;
    bool text = false;
    bool scaled = false;  // a copy whose size differs from its source: how it samples depends on its clipping

    // The clip it is drawn with, on the screen.
    PixelRect ClipOn(const PixelRect& screen) const { return clipped ? px::Intersect(clip, screen) : screen; }
    bool OpaqueFill() const { return !texture && a == 255; }
};

// What one node drew.
struct DrawRecord {
    const Node* node = nullptr;
    std::uint64_t place = 0;      // its parent and sibling index
    std::uint64_t signature = 0;  // place and ops
    PixelRect extent;             // screen pixels its ops touched
    std::uint32_t firstOp = 0;
    std::uint32_t opCount = 0;
};

// A scroll view's viewport and its clip on screen.
struct ViewRect {
    const Node* node = nullptr;
    PixelRect rect;
    bool seen = false;
};

struct DrawList {
    std::vector<DrawRecord> records;
    std::vector<DrawOp> ops;
    std::vector<ViewRect> views;
    PixelRect screen;

    void Clear() {
        records.clear();
        ops.clear();
        views.clear();
    }
    // The same records, drawn the same way, on a screen of the same size.
    bool SameAs(const DrawList& other) const;
};

struct RenderStats {
    int images = 0;
    int texts = 0;
    int textTexturesMade = 0;
    int culled = 0;
    int hidden = 0;         // left out: wholly under a later opaque one (GPU drawing)
    int scaledAhead = 0;    // pictures drawn from a copy made at their size before the window opened
    float redrawnArea = 0;  // share of the screen redrawn, 0..1
    float movedArea = 0;    // share of the screen whose pixels were moved (scrolled) instead, 0..1
    bool drawn = false;     // false: nothing changed, nothing was drawn and nothing needs presenting
};

}  // namespace engine
