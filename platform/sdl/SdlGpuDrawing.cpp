#include "platform/sdl/SdlGpuDrawing.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/sdl/SdlWindow.h"

namespace engine {

using px::Area;
using px::Contains;
using px::Intersect;

bool SdlGpuDrawing::OpaqueTexture(SDL_Texture* texture) {
    Uint32 format = 0;
    return SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(format);
}

PixelRect SdlGpuDrawing::Reach(const DrawOp& op, const PixelRect& screen) {
    // A float quad reaches every pixel whose centre it holds; texts are drawn on whole pixels.
    PixelRect r = op.text ? op.dst : px::Outward(op.placed);
    if (op.clipped) r = Intersect(r, op.clip);
    return Intersect(r, screen);
}

PixelRect SdlGpuDrawing::Cover(const DrawOp& op, const PixelRect& screen) {
    if (op.a != 255 || op.text || (op.texture && !OpaqueTexture(op.texture))) return {};
    // The pixels wholly inside the quad: their centres are in it, whatever the rasteriser's rule.
    const int x0 = static_cast<int>(std::ceil(op.placed.x)), y0 = static_cast<int>(std::ceil(op.placed.y));
    const int x1 = static_cast<int>(std::floor(op.placed.Right()));
    const int y1 = static_cast<int>(std::floor(op.placed.Bottom()));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (op.clipped) r = Intersect(r, op.clip);
    return Intersect(r, screen);
}

void SdlGpuDrawing::PlanParts(const DrawList& frame) {
    // A GPU draws every pixel of every quad, even one a later opaque quad paints over (a fill under
    // the wallpaper, a window's shadow under its body): in software GL that is most of a frame. An
    // op wholly under a later opaque one is left out; a large one mostly under one is drawn only
    // around it. What is left out would have been painted over, so the pixels are the same.
    const std::vector<DrawOp>& ops = frame.ops;
    parts_.assign(ops.size(), {});
    skip_.assign(ops.size(), 0);
    // The software renderer redraws by regions of its own.
    if (!shortcuts || window_.retainsFrame()) return;
    std::vector<PixelRect> covers;
    const std::int64_t large = Area(frame.screen) / 32;
    for (std::size_t i = ops.size(); i-- > 0;) {
        const PixelRect reach = Reach(ops[i], frame.screen);
        if (!px::Empty(reach)) {
            const PixelRect* best = nullptr;
            std::int64_t bestArea = 0;
            for (const PixelRect& c : covers) {
                if (Contains(c, reach)) {
                    skip_[i] = 1;
                    break;
                }
                if (const std::int64_t a = Area(Intersect(c, reach)); a > bestArea) {
                    bestArea = a;
                    best = &c;
                }
            }
            if (!skip_[i] && best && Area(reach) >= large && bestArea * 2 >= Area(reach))
                px::Subtract(reach, *best, parts_[i]);
        }
        if (skip_[i]) continue;
        if (const PixelRect cover = Cover(ops[i], frame.screen); Area(cover) >= 64) covers.push_back(cover);
    }
}

void SdlGpuDrawing::ChooseFilters(const DrawList& frame) {
    // The filter the quality setting chose; a copy drawn at its own size on whole pixels samples each
    // of its texels at the centre, where both filters give the texel, and the nearest one is far
    // cheaper for a GPU emulated in software. A texture has one filter for the whole frame (the
    // driver samples the frame's copies after they are all queued): the nearest one only when every
    // copy of it is drawn at its own size.
    const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    const SDL_ScaleMode chosen = quality && (std::strcmp(quality, "0") == 0 || std::strcmp(quality, "nearest") == 0)
                                     ? SDL_ScaleModeNearest
                                     : SDL_ScaleModeLinear;
    filters_.clear();
    for (const DrawOp& op : frame.ops) {
        if (!op.texture) continue;
        int tw = 0, th = 0;
        SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th);
        const bool part = !op.text && !px::Empty(op.src);
        const Rect& p = op.placed;
        const float x = op.text ? static_cast<float>(op.dst.x) : p.x, y = op.text ? static_cast<float>(op.dst.y) : p.y;
        const float drawnW = op.text ? static_cast<float>(op.dst.w) : p.width;
        const float drawnH = op.text ? static_cast<float>(op.dst.h) : p.height;
        const bool own = static_cast<float>(part ? op.src.w : tw) == drawnW &&
                         static_cast<float>(part ? op.src.h : th) == drawnH && x == std::floor(x) && y == std::floor(y);
        auto [it, added] = filters_.emplace(op.texture, own);
        if (!added) it->second = it->second && own;
    }
    for (const auto& [texture, own] : filters_) {
        const SDL_ScaleMode want = shortcuts && own ? SDL_ScaleModeNearest : chosen;
        SDL_ScaleMode now = want;
        if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != want) SDL_SetTextureScaleMode(texture, want);
    }
}

bool SdlGpuDrawing::CoversScreen(const DrawList& frame) const {
    // A first opaque fill over the whole screen makes clearing pointless (and clearing is costly in software).
    const float w = static_cast<float>(frame.screen.w), h = static_cast<float>(frame.screen.h);
    if (!frame.ops.empty()) {
        const DrawOp& op = frame.ops.front();
        if (!op.texture && op.a == 255 && !op.clipped && op.placed.x <= 0 && op.placed.y <= 0 &&
            op.placed.Right() >= w && op.placed.Bottom() >= h && Contains(op.dst, frame.screen))
            return true;
    }
    for (std::size_t i = 0; i < frame.ops.size(); ++i)
        if (!skip_[i] && Contains(Cover(frame.ops[i], frame.screen), frame.screen)) return true;
    return false;
}

void SdlGpuDrawing::SetClip(bool clipped, const PixelRect& c) {
    if (clipped != clipSet_ || (clipped && !(c == clip_))) {
        const SDL_Rect rect = px::ToSdl(c);
        SDL_RenderSetClipRect(window_.renderer(), clipped ? &rect : nullptr);
        clipSet_ = clipped;
        clip_ = c;
    }
}

void SdlGpuDrawing::DrawOne(const DrawOp& op, const std::vector<PixelRect>& parts) {
    SDL_Renderer* r = window_.renderer();
    const SDL_FRect placed{op.placed.x, op.placed.y, op.placed.width, op.placed.height};
    // Drawn once, or once inside each part left around what covers it.
    for (std::size_t k = 0; k < std::max<std::size_t>(1, parts.size()); ++k) {
        if (parts.empty())
            SetClip(op.clipped, op.clip);
        else
            SetClip(true, parts[k]);
        if (!op.texture) {
            SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
            // Opaque fills need no blending, which keeps large panels cheap in software.
            SDL_SetRenderDrawBlendMode(r, op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderFillRectF(r, &placed);
        } else if (op.text) {
            const SDL_Rect dst = px::ToSdl(op.dst);
            SDL_SetTextureAlphaMod(op.texture, op.a);
            SDL_RenderCopy(r, op.texture, nullptr, &dst);
        } else {
            const SDL_Rect src = px::ToSdl(op.src);
            SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(op.texture, op.a);
            // On a GPU a picture without alpha shown whole replaces what is under it: blending it only
            // costs. (The software renderer's regions draw with the blending a picture is loaded with.)
            if (gpu_)
                SDL_SetTextureBlendMode(op.texture, shortcuts && op.a == 255 && OpaqueTexture(op.texture)
                                                        ? SDL_BLENDMODE_NONE
                                                        : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(r, op.texture, px::Empty(op.src) ? nullptr : &src, &placed);
        }
    }
}

void SdlGpuDrawing::Draw(const DrawList& frame, Color clearColor, RenderStats& stats) {
    SDL_Renderer* r = window_.renderer();
    gpu_ = !window_.retainsFrame();
    if (gpu_) ChooseFilters(frame);
    PlanParts(frame);
    SDL_RenderSetClipRect(r, nullptr);
    if (!CoversScreen(frame)) {
        SDL_SetRenderDrawColor(r, px::Byte(clearColor.r), px::Byte(clearColor.g), px::Byte(clearColor.b), 255);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderClear(r);
    }
    clipSet_ = false;
    clip_ = {};
    for (std::size_t i = 0; i < frame.ops.size(); ++i) {
        if (skip_[i]) {
            ++stats.hidden;
            continue;
        }
        const DrawOp& op = frame.ops[i];
        DrawOne(op, parts_[i]);
        if (!op.texture || !op.text)
            ++stats.images;
        else
            ++stats.texts;
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlGpuDrawing::WarmPipeline() {
    // A GPU driver may build its code for a drawing state when the state is
    // first drawn with. One pixel of each state the frames use, where the frame
    // paints over it, moves that here, while the texts render.
    SDL_Renderer* r = window_.renderer();
    const SDL_Rect one{0, 0, 1, 1};
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
        SDL_RenderFillRect(r, &one);
    }
    // Texts come with alpha; pictures without it are made in a format without.
    for (std::uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t) continue;
        const std::uint32_t pixel = 0;
        SDL_UpdateTexture(t, nullptr, &pixel, 4);
        // Pictures without alpha are drawn unblended when shown whole.
        for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
            if (mode == SDL_BLENDMODE_NONE && SDL_ISPIXELFORMAT_ALPHA(format)) continue;
            SDL_SetTextureBlendMode(t, mode);
            SDL_RenderCopy(r, t, nullptr, &one);
            SDL_RenderFlush(r);
        }
        SDL_DestroyTexture(t);
    }
    SDL_RenderFlush(r);
}

}  // namespace engine
