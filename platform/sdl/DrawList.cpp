/*
 * Rectangle arithmetic on whole pixels, and the test for two frames drawing the same. The px
 * functions keep no state and build on one another: Subtract cuts around what Intersect finds,
 * MergeInto weighs Bound against Area. Right and bottom edges are exclusive, so rectangles that
 * only touch share no pixel.
 */
#include "platform/sdl/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace px {

bool Empty(const PixelRect& r) {
    return r.w <= 0 || r.h <= 0;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0 || Empty(a) || Empty(b)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return !Empty(Intersect(a, b));
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return Empty(inner) || (!Empty(outer) && inner.x >= outer.x && inner.y >= outer.y &&
                            inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h);
}

PixelRect Bound(const PixelRect& a, const PixelRect& b) {
    // Left out, as the position of an empty rectangle would stretch the bound.
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Moved(const PixelRect& r, int dx, int dy) {
    return {r.x + dx, r.y + dy, r.w, r.h};
}

std::int64_t Area(const PixelRect& r) {
    return Empty(r) ? 0 : std::int64_t{r.w} * r.h;
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

PixelRect Outward(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    // The far edge is rounded up, not the width: x 1.5 with width 2 covers 1 to 4.
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
    const PixelRect i = Intersect(a, b);
    if (Empty(i)) {
        out.push_back(a);
        return;
    }
    // Top and bottom strips take a's full width, the sides only the cut's height, so none overlap:
    // 10x10 at 0,0 less 4x4 at 2,3 leaves 10x3, 10x3, 2x4 and 4x4.
    if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});
    if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});
    if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});
    if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});
}

void MergeInto(std::vector<PixelRect>& list, PixelRect add) {
    if (Empty(add)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PixelRect& d = list[i];
            // Strips of 10x600 and 600x10 from one corner stay apart: their bound of 360000
            // exceeds 12000 + 4096.
            if (add.x <= d.x + d.w + 8 && d.x <= add.x + add.w + 8 && add.y <= d.y + d.h + 8 &&
                d.y <= add.y + add.h + 8 && Area(Bound(add, d)) <= Area(add) + Area(d) + 4096) {
                add = Bound(add, d);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // The grown rectangle may reach entries already passed, so the scan restarts; each
                // merge drops one entry, so it ends.
                merged = true;
                break;
            }
        }
    }
    list.push_back(add);
}

std::uint8_t Byte(float v) {
    // Clamped before the cast, so 1.2 gives 255 and does not wrap; 0.5 gives 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace px

bool DrawList::SameAs(const DrawList& other) const {
    if (!(screen == other.screen) || records.size() != other.records.size()) return false;
    // Ops are not compared one by one: each record's signature stands for them.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].node != other.records[i].node || records[i].signature != other.records[i].signature)
            return false;
    return true;
}

}  // namespace engine
