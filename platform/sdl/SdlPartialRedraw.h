#pragma once
// With a renderer that keeps the last frame (the software one): redraws only
// the regions whose elements changed since the last frame, moves a scrolled
// list's pixels instead of redrawing them, and paints nothing that is painted
// over. The pixels are those a full redraw in order gives.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/sdl/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_PixelFormat;

namespace engine {

class SdlWindow;
class SdlPictures;

class SdlPartialRedraw {
public:
    SdlPartialRedraw(SdlWindow& window, SdlPictures& pictures) : window_(window), pictures_(pictures) {}
    ~SdlPartialRedraw();
    SdlPartialRedraw(const SdlPartialRedraw&) = delete;
    SdlPartialRedraw& operator=(const SdlPartialRedraw&) = delete;

    // Draws `now` over the window's pixels, which show `last`.
    void Draw(const DrawList& now, const DrawList& last, Color clearColor, RenderStats& stats);
    // Whether the window's surface can be drawn in parts at this size.
    bool Possible(int width, int height) const;

private:
    // A scroll view's pixels moved instead of redrawn.
    struct Shift {
        PixelRect view;
        int dx = 0, dy = 0;
        std::vector<PixelRect> keep;    // opaque fills over it that keep their pixels
        std::vector<PixelRect> redraw;  // drawn again beside what scrolled in
        std::vector<PixelRect> moveTo;  // where pixels move to: its part still shown, less what is kept
    };
    // A scroll view being looked at for a shift.
    struct Try {
        PixelRect view;
        std::size_t cover = 0, lastCover = 0;  // the records of its bottom cover, now and before
        std::uint32_t coverOp = 0;
        int dx = 0, dy = 0;
        PixelRect kept;  // the part of it that shows moved pixels
    };

    void FindShifts();
    void TryShift(const PixelRect& view);
    bool FindCover(Try& t) const;
    void CollectAbove(const Try& t);
    bool Vote(Try& t) const;
    bool FindMoving(const Try& t);
    // What lies over the moving records and stays as it was: kept where opaque, listed in `over` else.
    void SplitStill(const Try& t, Shift& shift, std::vector<PixelRect>& over, std::vector<std::size_t>& stillRecs);
    bool CutAroundKept(Shift& shift, const std::vector<PixelRect>& over);
    void Commit(Shift shift, const std::vector<std::size_t>& stillRecs);
    std::optional<std::vector<PixelRect>> Without(std::vector<PixelRect> list, const std::vector<PixelRect>& cut);
    bool Translated(std::size_t now, std::size_t before, const PixelRect& view, int dx, int dy) const;

    void CollectDirty();
    void AddDirty(const PixelRect& r);
    void AddBefore(const PixelRect& extent);
    void GrowForScaledCopies();
    std::int64_t DirtyArea() const;
    bool MovePixels(const Shift& s);

    void DrawRegion(const PixelRect& region);
    // The ops in the region from its last opaque cover up; whether there is one.
    bool CollectItems(const PixelRect& region, std::size_t* start);
    void PlanPlainFills(std::size_t start, bool covered, std::uint32_t clearPixel);
    // A plain fill's pixels that no later plain fill paints over.
    void FillPlain(const PixelRect& area, std::size_t from, std::uint32_t pixel);
    void DrawItem(std::size_t k, const PixelRect& region);
    // The colour a translucent fill gives over a plain one, as the software
    // renderer blends it; false when it cannot be drawn as a plain fill.
    bool BlendOver(std::uint32_t under, const DrawOp& fill, std::uint32_t* out);
    void DropScratch();

    SdlWindow& window_;
    SdlPictures& pictures_;
    const DrawList* now_ = nullptr;
    const DrawList* last_ = nullptr;
    RenderStats* stats_ = nullptr;
    Color clear_;
    const SDL_PixelFormat* format_ = nullptr;  // the window surface's, while a region is drawn

    std::unordered_map<const Node*, std::uint32_t> lastIndex_;  // node -> index in last_->records
    std::vector<Shift> shifts_;
    std::vector<std::uint8_t> moved_;    // per record: its pixels move with a shift
    std::vector<std::uint8_t> touches_;  // per record: draws over a shifted view above its cover
    std::vector<std::uint8_t> touched_;  // the same per last frame's record
    std::vector<PixelRect> dirty_;
    std::vector<std::size_t> aboveNow_, aboveLast_, candidates_;
    std::vector<std::uint8_t> moves_;  // per aboveNow_ entry
    std::vector<PixelRect> estimate_;
    std::vector<std::uint8_t> seenBefore_;

    // Per region being drawn.
    struct Item {
        std::uint32_t op = 0;
        PixelRect pixels;       // the op's pixels inside the region
        std::uint32_t raw = 0;  // for fills drawn plain: the pixel value they leave
        bool plain = false;     // a fill drawn as one opaque colour
    };
    std::vector<Item> items_;
    std::vector<PixelRect> pieces_, piecesNext_;

    // A one-pixel software renderer that blends a translucent fill over a
    // known colour, so the result can be drawn as a plain fill.
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* scratchRenderer_ = nullptr;
    std::uint32_t scratchFormat_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> blends_;
};

}  // namespace engine
