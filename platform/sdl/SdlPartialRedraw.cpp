#include "platform/sdl/SdlPartialRedraw.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {
namespace {

using px::Area;
using px::Contains;
using px::Empty;
using px::Intersect;
using px::MergeInto;
using px::Moved;
using px::Overlap;
using px::Subtract;

// Pieces a fill may be cut into around what is painted over it; past that the rest is drawn whole.
constexpr std::size_t kMaxPieces = 48;

}  // namespace

SdlPartialRedraw::~SdlPartialRedraw() {
    DropScratch();
}

bool SdlPartialRedraw::Possible(int width, int height) const {
    SDL_Surface* target = window_.retainsFrame() ? SDL_GetWindowSurface(window_.window()) : nullptr;
    return target && target->format->BytesPerPixel == 4 && target->w == width && target->h == height &&
           !SDL_GetRenderTarget(window_.renderer());
}

void SdlPartialRedraw::Draw(const DrawList& now, const DrawList& last, Color clearColor, RenderStats& stats) {
    now_ = &now;
    last_ = &last;
    stats_ = &stats;
    clear_ = clearColor;
    const PixelRect& screen = now.screen;
    const double screenArea = static_cast<double>(screen.w) * static_cast<double>(screen.h);
    bool full = last.records.empty() || !(last.screen == screen);
    std::int64_t area = 0;
    if (!full) {
        lastIndex_.clear();
        for (std::size_t i = 0; i < last.records.size(); ++i)
            lastIndex_.emplace(last.records[i].node, static_cast<std::uint32_t>(i));
        FindShifts();
        CollectDirty();
        GrowForScaledCopies();
        area = DirtyArea();
        full = static_cast<double>(area) > 0.6 * screenArea;
    }
    if (full) {
        DrawRegion(screen);
        stats.redrawnArea = 1;
        return;
    }
    std::int64_t moved = 0;
    bool failed = false;
    for (const Shift& s : shifts_) {
        if (MovePixels(s)) {
            for (const PixelRect& p : s.moveTo) moved += Area(p);
        } else {
            AddDirty(s.view);  // its pixels stayed: all of it is drawn
            failed = true;
        }
    }
    if (failed) {
        GrowForScaledCopies();
        area = DirtyArea();
    }
    for (const PixelRect& d : dirty_) DrawRegion(d);
    stats.redrawnArea = static_cast<float>(static_cast<double>(area) / screenArea);
    stats.movedArea = static_cast<float>(static_cast<double>(moved) / screenArea);
}

std::int64_t SdlPartialRedraw::DirtyArea() const {
    std::int64_t area = 0;
    for (const PixelRect& d : dirty_) area += Area(d);
    return area;
}

void SdlPartialRedraw::AddDirty(const PixelRect& in) {
    MergeInto(dirty_, Intersect(in, now_->screen));
}

// ---- Scrolled lists: pixels moved instead of redrawn -----------------------

bool SdlPartialRedraw::Translated(std::size_t now, std::size_t before, const PixelRect& view, int dx, int dy) const {
    const DrawRecord& a = now_->records[now];
    const DrawRecord& b = last_->records[before];
    if (a.place != b.place || a.opCount != b.opCount) return false;
    const PixelRect kept = Intersect(view, Moved(view, dx, dy));
    for (std::uint32_t k = 0; k < a.opCount; ++k) {
        const DrawOp& p = now_->ops[a.firstOp + k];
        const DrawOp& q = last_->ops[b.firstOp + k];
        if (p.texture != q.texture || p.content != q.content || p.text != q.text || p.scaled != q.scaled ||
            p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a || !(p.src == q.src) || p.dst.w != q.dst.w ||
            p.dst.h != q.dst.h || p.dst.x != q.dst.x + dx || p.dst.y != q.dst.y + dy)
            return false;
        // Only pixels inside the view move.
        if (!Contains(view, p.pixels) || !Contains(view, q.pixels)) return false;
        // Cut the same way where the moved pixels land: by the view itself, or by a clip moving along.
        const PixelRect cp = p.ClipOn(now_->screen);
        const PixelRect cq = q.ClipOn(now_->screen);
        if (!(Intersect(cp, kept) == Intersect(Moved(cq, dx, dy), kept))) return false;
        // A scaled copy samples by where it is cut: only whole ones stay the same.
        if (p.scaled && (!Contains(cp, p.dst) || !Contains(cq, q.dst))) return false;
    }
    return true;
}

bool SdlPartialRedraw::FindCover(Try& t) const {
    // Its bottom cover: the last plain opaque fill over all of it; nothing drawn before shows.
    const std::vector<DrawRecord>& records = now_->records;
    std::size_t coverRec = records.size();
    for (std::size_t i = records.size(); i-- > 0 && coverRec == records.size();) {
        const DrawRecord& rec = records[i];
        if (!Contains(rec.extent, t.view)) continue;
        for (std::uint32_t k = rec.opCount; k-- > 0;) {
            const DrawOp& op = now_->ops[rec.firstOp + k];
            if (op.OpaqueFill() && Contains(op.pixels, t.view)) {
                coverRec = i;
                t.coverOp = k;
                break;
            }
        }
    }
    if (coverRec == records.size()) return false;
    const auto before = lastIndex_.find(records[coverRec].node);
    if (before == lastIndex_.end() || last_->records[before->second].signature != records[coverRec].signature)
        return false;
    t.cover = coverRec;
    t.lastCover = before->second;
    return true;
}

void SdlPartialRedraw::CollectAbove(const Try& t) {
    // What is drawn over the view above the cover, this frame and the last.
    const auto above = [&](const DrawList& list, std::size_t i, std::size_t cover) {
        const DrawRecord& rec = list.records[i];
        if (!Overlap(rec.extent, t.view)) return false;
        for (std::uint32_t k = i == cover ? t.coverOp + 1 : 0; k < rec.opCount; ++k)
            if (Overlap(list.ops[rec.firstOp + k].pixels, t.view)) return true;
        return false;
    };
    aboveNow_.clear();
    aboveLast_.clear();
    for (std::size_t i = t.cover; i < now_->records.size(); ++i)
        if (above(*now_, i, t.cover)) aboveNow_.push_back(i);
    for (std::size_t i = t.lastCover; i < last_->records.size(); ++i)
        if (above(*last_, i, t.lastCover)) aboveLast_.push_back(i);
}

bool SdlPartialRedraw::Vote(Try& t) const {
    // The movement most of it shares, weighted by area.
    struct Ballot {
        int dx, dy;
        std::int64_t weight;
    };
    std::vector<Ballot> votes;
    for (std::size_t i : aboveNow_) {
        const auto before = lastIndex_.find(now_->records[i].node);
        if (before == lastIndex_.end()) continue;
        const DrawRecord& a = now_->records[i];
        const DrawRecord& b = last_->records[before->second];
        if (a.opCount != b.opCount || a.place != b.place) continue;
        // Only what the view clips is its content: a window over it does not vote.
        const DrawOp& first = now_->ops[a.firstOp];
        if (!first.clipped || !Contains(t.view, Intersect(first.clip, now_->screen))) continue;
        const int dx = first.dst.x - last_->ops[b.firstOp].dst.x;
        const int dy = first.dst.y - last_->ops[b.firstOp].dst.y;
        const std::int64_t weight = Area(Intersect(a.extent, t.view));
        auto vote = std::find_if(votes.begin(), votes.end(), [&](const Ballot& x) { return x.dx == dx && x.dy == dy; });
        if (vote == votes.end())
            votes.push_back({dx, dy, weight});
        else
            vote->weight += weight;
    }
    if (votes.empty()) return false;
    const Ballot best = *std::max_element(votes.begin(), votes.end(),
                                          [](const Ballot& x, const Ballot& y) { return x.weight < y.weight; });
    t.dx = best.dx;
    t.dy = best.dy;
    if ((t.dx == 0 && t.dy == 0) || std::abs(t.dx) >= t.view.w || std::abs(t.dy) >= t.view.h) return false;
    t.kept = Intersect(t.view, Moved(t.view, t.dx, t.dy));
    return true;
}

bool SdlPartialRedraw::FindMoving(const Try& t) {
    // What moves along, and what would still need redrawing.
    estimate_.clear();
    pieces_.clear();
    Subtract(t.view, t.kept, pieces_);
    for (const PixelRect& p : pieces_) MergeInto(estimate_, p);
    candidates_.clear();
    bool any = false;
    std::size_t lastOrder = 0;
    moves_.assign(aboveNow_.size(), 0);
    for (std::size_t k = 0; k < aboveNow_.size(); ++k) {
        const std::size_t i = aboveNow_[k];
        const auto before = lastIndex_.find(now_->records[i].node);
        if (before == lastIndex_.end() || before->second <= t.lastCover ||
            !Translated(i, before->second, t.view, t.dx, t.dy))
            continue;
        // Drawn in another order than before: the moved pixels would stack differently.
        if (any && before->second <= lastOrder) return false;
        any = true;
        lastOrder = before->second;
        candidates_.push_back(i);
        moves_[k] = 1;
    }
    return any;
}

void SdlPartialRedraw::SplitStill(const Try& t, Shift& shift, std::vector<PixelRect>& over,
                                  std::vector<std::size_t>& stillRecs) {
    // What lies over all that moves and is drawn as it was (a window over the
    // list) stays where it is: its opaque fills keep their pixels, and only
    // the rest of it over the view is drawn again.
    for (std::size_t k = 0; k < aboveNow_.size(); ++k) {
        const std::size_t i = aboveNow_[k];
        if (moves_[k]) continue;
        const auto before = lastIndex_.find(now_->records[i].node);
        const bool still = before != lastIndex_.end() && i > candidates_.back() &&
                           last_->records[before->second].signature == now_->records[i].signature;
        if (still) {
            stillRecs.push_back(k);
            const DrawRecord& rec = now_->records[i];
            for (std::uint32_t o = 0; o < rec.opCount; ++o) {
                const DrawOp& op = now_->ops[rec.firstOp + o];
                const PixelRect part = Intersect(op.pixels, t.view);
                if (Empty(part)) continue;
                if (op.OpaqueFill())
                    shift.keep.push_back(part);
                else
                    over.push_back(part);
            }
            continue;
        }
        MergeInto(estimate_, Intersect(now_->records[i].extent, t.view));
        if (before != lastIndex_.end()) {
            const PixelRect was = Intersect(last_->records[before->second].extent, t.view);
            MergeInto(estimate_, Intersect(Moved(was, t.dx, t.dy), t.view));
        }
    }
}

std::optional<std::vector<PixelRect>> SdlPartialRedraw::Without(std::vector<PixelRect> list,
                                                                const std::vector<PixelRect>& cut) {
    // Everything cut out of the kept fills, in pieces; past a limit the shift is not worth it.
    for (const PixelRect& c : cut) {
        piecesNext_.clear();
        for (const PixelRect& p : list) Subtract(p, c, piecesNext_);
        list.swap(piecesNext_);
        if (list.size() > kMaxPieces) return std::nullopt;
    }
    return list;
}

bool SdlPartialRedraw::CutAroundKept(Shift& shift, const std::vector<PixelRect>& over) {
    // The rest of what stays over the view is drawn again, with the strip next
    // to its fills that the moved pixels would have brought out from under them.
    const std::vector<PixelRect>& keep = shift.keep;
    const PixelRect kept = Intersect(shift.view, Moved(shift.view, shift.dx, shift.dy));
    std::vector<PixelRect> uncovered;  // the kept records' pixels that show what is under them
    for (const PixelRect& o : over) {
        auto rest = Without({o}, keep);
        if (!rest) return false;
        uncovered.insert(uncovered.end(), rest->begin(), rest->end());
    }
    std::vector<PixelRect> edge;
    for (const PixelRect& f : keep) edge.push_back(Intersect(Moved(f, shift.dx, shift.dy), kept));
    for (const PixelRect& u : uncovered) edge.push_back(Intersect(Moved(u, shift.dx, shift.dy), shift.view));
    auto edgeRest = Without(edge, keep);
    auto moveTo = Without({kept}, keep);
    if (!edgeRest || !moveTo) return false;
    for (const PixelRect& u : uncovered) shift.redraw.push_back(u);
    for (const PixelRect& e : *edgeRest)
        if (!Empty(e)) shift.redraw.push_back(e);
    shift.moveTo = std::move(*moveTo);
    for (const PixelRect& r : shift.redraw) MergeInto(estimate_, r);
    std::int64_t redraw = 0;
    for (const PixelRect& p : estimate_) redraw += Area(p);
    return redraw * 4 <= Area(shift.view) * 3;
}

void SdlPartialRedraw::Commit(Shift shift, const std::vector<std::size_t>& stillRecs) {
    for (std::size_t i : candidates_) moved_[i] = 1;
    std::vector<std::uint8_t> still(aboveNow_.size(), 0);
    for (std::size_t k : stillRecs) still[k] = 1;
    for (std::size_t k = 0; k < aboveNow_.size(); ++k)
        if (!moves_[k] && !still[k]) touches_[aboveNow_[k]] = 1;
    std::vector<std::uint8_t> lastStill(last_->records.size(), 0);
    for (std::size_t k : stillRecs) lastStill[lastIndex_.find(now_->records[aboveNow_[k]].node)->second] = 1;
    for (std::size_t i : aboveLast_)
        if (!lastStill[i]) touched_[i] = 1;
    shifts_.push_back(std::move(shift));
}

// Whether a scroll view's content moved by whole pixels with nothing else in
// it changed; then its pixels are moved and only what is newly shown (and
// whatever did not move along) is redrawn.
void SdlPartialRedraw::TryShift(const PixelRect& view) {
    Try t;
    t.view = view;
    if (!FindCover(t)) return;
    CollectAbove(t);
    if (aboveNow_.empty() || !Vote(t) || !FindMoving(t)) return;
    Shift shift{view, t.dx, t.dy, {}, {}, {}};
    std::vector<PixelRect> over;  // its other pixels over the view
    std::vector<std::size_t> stillRecs;
    SplitStill(t, shift, over, stillRecs);
    if (!CutAroundKept(shift, over)) return;
    Commit(std::move(shift), stillRecs);
}

void SdlPartialRedraw::FindShifts() {
    shifts_.clear();
    moved_.assign(now_->records.size(), 0);
    touches_.assign(now_->records.size(), 0);
    touched_.assign(last_->records.size(), 0);
    for (const ViewRect& view : now_->views) {
        if (!view.seen || Empty(view.rect)) continue;
        const auto last = std::find_if(last_->views.begin(), last_->views.end(),
                                       [&](const ViewRect& v) { return v.node == view.node; });
        if (last == last_->views.end() || !last->seen || !(last->rect == view.rect)) continue;
        // Views moved one after another must not share pixels.
        if (std::any_of(shifts_.begin(), shifts_.end(), [&](const Shift& s) { return Overlap(s.view, view.rect); }))
            continue;
        TryShift(view.rect);
    }
}

bool SdlPartialRedraw::MovePixels(const Shift& s) {
    SDL_Renderer* r = window_.renderer();
    SDL_RenderFlush(r);  // what is queued lands before the pixels move
    SDL_Surface* surface = SDL_GetWindowSurface(window_.window());
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w != now_->screen.w || surface->h != now_->screen.h)
        return false;
    const PixelRect to = Intersect(s.view, Moved(s.view, s.dx, s.dy));
    if (Empty(to) || s.moveTo.empty()) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch);
    auto at = [&](int y, int x) {
        return pixels + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4;
    };
    // Rows are copied in the order that reads each before it is overwritten;
    // within a row (a sideways shift), pieces in the order that does the same.
    std::vector<PixelRect> pieces = s.moveTo;
    std::sort(pieces.begin(), pieces.end(),
              [&](const PixelRect& a, const PixelRect& b) { return s.dx > 0 ? a.x > b.x : a.x < b.x; });
    const auto copyRow = [&](int y) {
        for (const PixelRect& p : pieces)
            if (y >= p.y && y < p.y + p.h)
                std::memmove(at(y, p.x), at(y - s.dy, p.x - s.dx), static_cast<std::size_t>(p.w) * 4);
    };
    if (s.dy > 0) {
        for (int y = to.y + to.h; y-- > to.y;) copyRow(y);
    } else {
        for (int y = to.y; y < to.y + to.h; ++y) copyRow(y);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

// ---- Where the frame changed -----------------------------------------------

void SdlPartialRedraw::AddBefore(const PixelRect& extent) {
    // Where an element was: inside a moved view its old pixels have moved with the rest.
    bool inside = false;
    for (const Shift& s : shifts_) {
        const PixelRect part = Intersect(extent, s.view);
        if (Empty(part)) continue;
        AddDirty(Intersect(Moved(part, s.dx, s.dy), s.view));
        inside = inside || Contains(s.view, extent);
    }
    if (!inside) AddDirty(extent);
}

void SdlPartialRedraw::CollectDirty() {
    dirty_.clear();
    seenBefore_.assign(last_->records.size(), 0);
    for (std::size_t i = 0; i < now_->records.size(); ++i) {
        const DrawRecord& rec = now_->records[i];
        const auto before = lastIndex_.find(rec.node);
        if (before == lastIndex_.end()) {
            AddDirty(rec.extent);
            continue;
        }
        seenBefore_[before->second] = 1;
        if (moved_[i]) continue;
        const DrawRecord& last = last_->records[before->second];
        if (last.signature != rec.signature || touches_[i] || touched_[before->second]) {
            AddDirty(rec.extent);
            AddBefore(last.extent);
        }
    }
    for (std::size_t i = 0; i < last_->records.size(); ++i)
        if (!seenBefore_[i]) AddBefore(last_->records[i].extent);
    // What scrolls into view, and what the moved pixels cannot give.
    for (const Shift& s : shifts_) {
        pieces_.clear();
        Subtract(s.view, Moved(s.view, s.dx, s.dy), pieces_);
        for (const PixelRect& p : pieces_) AddDirty(p);
        for (const PixelRect& p : s.redraw) AddDirty(p);
    }
}

void SdlPartialRedraw::GrowForScaledCopies() {
    // A copy drawn at another size samples its texture by where it is cut, so a
    // region must hold all of one it touches to draw it as a full redraw does.
    // One wholly painted over inside the region by a later opaque fill (a
    // window's shadow under its body) shows nothing there, cut or not.
    const std::vector<DrawOp>& ops = now_->ops;
    const auto hiddenIn = [&](std::size_t k, const PixelRect& region) {
        const PixelRect seen = Intersect(ops[k].pixels, region);
        for (std::size_t j = k + 1; j < ops.size(); ++j)
            if (ops[j].OpaqueFill() && Contains(ops[j].pixels, seen)) return true;
        return false;
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < dirty_.size() && !grown; ++i) {
            for (std::size_t k = 0; k < ops.size(); ++k) {
                const DrawOp& op = ops[k];
                if (!op.scaled || !Overlap(op.pixels, dirty_[i]) || Contains(dirty_[i], op.pixels)) continue;
                if (pictures_.CanStretchAhead(op, now_->screen)) continue;
                if (hiddenIn(k, dirty_[i])) continue;
                const PixelRect g = px::Bound(dirty_[i], op.pixels);
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
                AddDirty(g);
                grown = true;
                break;
            }
        }
    }
}

// ---- Drawing a region ------------------------------------------------------

void SdlPartialRedraw::DropScratch() {
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchRenderer_ = nullptr;
    scratch_ = nullptr;
    scratchFormat_ = 0;
    blends_.clear();
}

bool SdlPartialRedraw::BlendOver(std::uint32_t under, const DrawOp& fill, std::uint32_t* out) {
    SDL_Surface* target = SDL_GetWindowSurface(window_.window());
    if (!target || target->format->BytesPerPixel != 4) return false;
    const std::uint32_t format = target->format->format;
    const std::uint64_t key = std::uint64_t{under} << 32 | std::uint64_t{fill.r} << 24 | std::uint64_t{fill.g} << 16 |
                              std::uint64_t{fill.b} << 8 | fill.a;
    if (scratchFormat_ == format) {
        if (auto it = blends_.find(key); it != blends_.end()) {
            *out = it->second;
            return true;
        }
    } else {
        DropScratch();
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
        if (scratch_) scratchRenderer_ = SDL_CreateSoftwareRenderer(scratch_);
        scratchFormat_ = format;
    }
    if (!scratch_ || !scratchRenderer_ || scratch_->format->BytesPerPixel != 4) return false;
    // The same blending code as the window's renderer, on one pixel.
    SDL_FillRect(scratch_, nullptr, under);
    SDL_SetRenderDrawColor(scratchRenderer_, fill.r, fill.g, fill.b, fill.a);
    SDL_SetRenderDrawBlendMode(scratchRenderer_, SDL_BLENDMODE_BLEND);
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderFillRect(scratchRenderer_, &one);
    SDL_RenderFlush(scratchRenderer_);
    std::uint32_t px = 0;
    std::memcpy(&px, scratch_->pixels, sizeof px);
    // Drawn as a plain fill only when its colour gives back exactly that pixel.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(px, target->format, &r, &g, &b, &a);
    if (SDL_MapRGBA(target->format, r, g, b, a) != px) return false;
    if (blends_.size() > 1024) blends_.clear();
    blends_.emplace(key, px);
    *out = px;
    return true;
}

bool SdlPartialRedraw::CollectItems(const PixelRect& region, std::size_t* start) {
    items_.clear();
    for (std::size_t i = 0; i < now_->ops.size(); ++i) {
        const PixelRect p = Intersect(now_->ops[i].pixels, region);
        if (!Empty(p)) items_.push_back({static_cast<std::uint32_t>(i), p});
    }
    *start = 0;
    for (std::size_t k = items_.size(); k-- > 0;) {
        if (now_->ops[items_[k].op].OpaqueFill() && items_[k].pixels == region) {
            *start = k;
            return true;
        }
    }
    return false;
}

void SdlPartialRedraw::PlanPlainFills(std::size_t start, bool covered, std::uint32_t clearPixel) {
    // Which fills leave one plain colour: opaque ones, and translucent ones over one.
    for (std::size_t k = start; k < items_.size(); ++k) {
        Item& it = items_[k];
        const DrawOp& op = now_->ops[it.op];
        if (op.texture) continue;
        if (op.a == 255) {
            it.plain = true;
            it.raw = SDL_MapRGBA(format_, op.r, op.g, op.b, 255);
            continue;
        }
        std::size_t j = k;
        while (j > start && !Overlap(items_[j - 1].pixels, it.pixels)) --j;
        std::uint32_t under = clearPixel;
        if (j > start) {
            const Item& below = items_[j - 1];  // the last thing drawn before it where it is
            if (!below.plain || !Contains(below.pixels, it.pixels)) continue;
            under = below.raw;
        } else if (covered) {
            under = items_[start].raw;
        }
        it.plain = BlendOver(under, op, &it.raw);
    }
}

void SdlPartialRedraw::FillPlain(const PixelRect& area, std::size_t from, std::uint32_t pixel) {
    SDL_Renderer* r = window_.renderer();
    pieces_.assign(1, area);
    for (std::size_t j = from; j < items_.size() && !pieces_.empty(); ++j) {
        if (!items_[j].plain || !Overlap(items_[j].pixels, area)) continue;
        piecesNext_.clear();
        for (const PixelRect& p : pieces_) Subtract(p, items_[j].pixels, piecesNext_);
        if (piecesNext_.size() > kMaxPieces) break;
        std::swap(pieces_, piecesNext_);
    }
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRGBA(pixel, format_, &cr, &cg, &cb, &ca);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (const PixelRect& p : pieces_) {
        const SDL_Rect s = px::ToSdl(p);
        SDL_RenderFillRect(r, &s);
    }
}

void SdlPartialRedraw::DrawItem(std::size_t k, const PixelRect& region) {
    SDL_Renderer* r = window_.renderer();
    const Item& it = items_[k];
    const DrawOp& op = now_->ops[it.op];
    if (it.plain) {
        FillPlain(it.pixels, k + 1, it.raw);
        ++stats_->images;
        return;
    }
    for (std::size_t j = k + 1; j < items_.size(); ++j)
        if (items_[j].plain && Contains(items_[j].pixels, it.pixels)) return;  // painted over
    if (!op.texture) {
        const SDL_Rect s = px::ToSdl(it.pixels);
        SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(r, &s);
        ++stats_->images;
        return;
    }
    const SDL_Rect whole = px::ToSdl(region);
    const SDL_Rect clip = px::ToSdl(Intersect(op.ClipOn(now_->screen), region));
    const SDL_Rect dst = px::ToSdl(op.dst);
    SDL_RenderSetClipRect(r, &clip);
    if (op.text) {
        SDL_SetTextureAlphaMod(op.texture, op.a);
        SDL_RenderCopy(r, op.texture, nullptr, &dst);
        ++stats_->texts;
    } else {
        // Part of a stretched picture: its stretched whole, copied as it is.
        SDL_Texture* stretched = Contains(region, op.pixels) ? nullptr : pictures_.Stretched(op, now_->screen);
        SDL_Texture* t = stretched ? stretched : op.texture;
        const SDL_Rect src = px::ToSdl(op.src);
        SDL_SetTextureColorMod(t, op.r, op.g, op.b);
        SDL_SetTextureAlphaMod(t, op.a);
        SDL_RenderCopy(r, t, stretched || Empty(op.src) ? nullptr : &src, &dst);
        ++stats_->images;
    }
    SDL_RenderSetClipRect(r, &whole);
}

// Draws what shows inside a region: from its last opaque cover up, filling
// only what is not filled over later, and translucent fills over a plain
// colour as that colour's blend.
void SdlPartialRedraw::DrawRegion(const PixelRect& region) {
    SDL_Renderer* r = window_.renderer();
    SDL_Surface* target = SDL_GetWindowSurface(window_.window());
    if (!target) return;
    format_ = target->format;
    std::size_t start = 0;
    const bool covered = CollectItems(region, &start);
    const std::uint32_t clearPixel =
        SDL_MapRGBA(target->format, px::Byte(clear_.r), px::Byte(clear_.g), px::Byte(clear_.b), 255);
    PlanPlainFills(start, covered, clearPixel);
    const SDL_Rect whole = px::ToSdl(region);
    SDL_RenderSetClipRect(r, &whole);
    if (!covered) FillPlain(region, 0, clearPixel);
    for (std::size_t k = start; k < items_.size(); ++k) DrawItem(k, region);
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
