#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/io/Sprite.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

constexpr std::uint64_t kUnusedFramesBeforeEviction = 120;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect ToSdl(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_FRect ToSdlF(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

void SetClip(SDL_Renderer* r, const std::optional<Rect>& clip) {
    if (clip) {
        SDL_Rect c = ToSdl(*clip);
        SDL_RenderSetClipRect(r, &c);
    } else {
        SDL_RenderSetClipRect(r, nullptr);
    }
}

// Whether the first thing drawn is an opaque colour over the whole screen, so
// clearing first would only be painted over (a full-screen clear is costly in software).
bool CoversScreen(const std::vector<UiNodeVisit>& visits, int w, int h) {
    for (const UiNodeVisit& v : visits) {
        const Image* img = v.node->GetComponent<Image>();
        if (!img || !img->IsActiveAndEnabled()) continue;
        const Rect b = v.screen.Bounds();
        return !img->sprite && img->type == ImageType::Simple && v.alpha >= 1 && img->DrawColor().a >= 1 && !v.clip &&
               b.x <= 0 && b.y <= 0 && b.Right() >= static_cast<float>(w) && b.Bottom() >= static_cast<float>(h);
    }
    return false;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics)
    : window_(window), metrics_(std::move(metrics)), generation_(window.rendererGeneration()) {}

SdlRenderer::~SdlRenderer() {
    DropTextures();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void SdlRenderer::DropTextures() {
    for (auto& [k, t] : textCache_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : spriteCache_)
        if (t) SDL_DestroyTexture(t);
    textCache_.clear();
    spriteCache_.clear();
}

TTF_Font* SdlRenderer::FontAt(int pixelSize, bool bold, bool italic) {
    const int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(metrics_->file().c_str(), pixelSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    fonts_[key] = f;
    return f;
}

const SdlRenderer::CachedTexture* SdlRenderer::TextTexture(const std::string& utf8, float fontSize, int pixelSize,
                                                             bool bold, bool italic) {
    keyBuffer_.clear();
    keyBuffer_ += std::to_string(pixelSize);
    keyBuffer_ += bold ? 'b' : '-';
    keyBuffer_ += italic ? 'i' : '-';
    keyBuffer_ += std::to_string(fontSize);
    keyBuffer_ += '|';
    keyBuffer_ += utf8;
    if (auto it = textCache_.find(keyBuffer_); it != textCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = FontAt(pixelSize, bold, italic);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    CachedTexture t;
    t.texture = SDL_CreateTextureFromSurface(window_.renderer(), s);
    t.width = s->w;
    t.height = s->h;
    t.ascent = TTF_FontAscent(f);
    t.measured = TextMetrics::Current().Measure(Utf8::Decode(utf8), FontStyle{fontSize, bold, italic});
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    ++stats_.textTexturesMade;
    return &textCache_.emplace(keyBuffer_, t).first->second;
}

SDL_Texture* SdlRenderer::SpriteTexture(const std::string& file) {
    if (auto it = spriteCache_.find(file); it != spriteCache_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(window_.renderer(), file.c_str());
    if (!t) Log::Warning("Image cannot be drawn: {} ({})", file, IMG_GetError());
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    spriteCache_[file] = t;  // a failure is remembered too: one line per file
    return t;
}

void SdlRenderer::DrawImage(const Image& image, const UiNodeVisit& v) {
    const Color c = Graphic::Multiply(image.DrawColor(), Color{1, 1, 1, v.alpha});
    if (c.a <= 0) return;
    SDL_Renderer* r = window_.renderer();
    Rect box = image.FitRect(v.screen.Bounds());
    SDL_Texture* tex = image.sprite ? SpriteTexture(image.sprite->file) : nullptr;
    SDL_Rect src{0, 0, image.sprite ? image.sprite->width : 0, image.sprite ? image.sprite->height : 0};
    if (image.type == ImageType::Filled) {
        const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (image.fillMethod == FillMethod::Vertical) {
            const float h = box.height * f;
            if (image.fillFromEnd) box.y += box.height - h;
            box.height = h;
            src.h = static_cast<int>(static_cast<float>(src.h) * f);
        } else {
            const float w = box.width * f;
            if (image.fillFromEnd) box.x += box.width - w;
            box.width = w;
            src.w = static_cast<int>(static_cast<float>(src.w) * f);
        }
    }
    if (box.width <= 0 || box.height <= 0) return;
    const SDL_FRect dst = ToSdlF(box);
    if (tex) {
        SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(tex, Byte(c.a));
        SDL_RenderCopyF(r, tex, src.w > 0 && src.h > 0 ? &src : nullptr, &dst);
    } else {
        SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        // Opaque fills need no blending, which keeps large panels cheap in software.
        SDL_SetRenderDrawBlendMode(r, Byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(r, &dst);
    }
    ++stats_.images;
}

void SdlRenderer::DrawText(const Text& text, const UiNodeVisit& v) {
    const float alpha = text.DrawColor().a * v.alpha;
    if (alpha <= 0) return;
    const TextMetrics& m = TextMetrics::Current();
    const float sx = v.screen.scale.x, sy = v.screen.scale.y;
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * sy)));
    const Rect box = v.screen.Bounds();
    const float lineHeight = text.LineHeight() * sy;
    const float ascent = m.Ascent(text.fontSize) * sy;
    SDL_Renderer* r = window_.renderer();
    const std::vector<TextLine>& lines =
        text.visibleCharacterCount < 0 ? text.Lines() : (visibleLines_ = text.VisibleLines());
    for (const TextLine& line : lines) {
        float x = box.x + line.x * sx;
        const float top = box.y + line.y * sy;
        if (v.clip && (top > v.clip->Bottom() || top + lineHeight < v.clip->y)) continue;
        for (const TextRun& run : line.runs) {
            const CachedTexture* t =
                run.text.empty() ? nullptr : TextTexture(run.text, text.fontSize, px, run.bold, run.italic);
            if (!t) continue;
            const float width = t->measured * sx;
            // Drawn at its own width unless the font's hinting made it noticeably wider or
            // narrower than the layout measured: unscaled copies are much cheaper.
            const bool fits = std::fabs(static_cast<float>(t->width) - width) <= std::max(2.0f, width * 0.03f);
            const SDL_Rect dst{static_cast<int>(std::lround(x)),
                               static_cast<int>(std::lround(top + ascent - static_cast<float>(t->ascent))),
                               fits ? t->width : static_cast<int>(std::lround(width)), t->height};
            const Color c = run.color;
            SDL_SetTextureColorMod(t->texture, Byte(c.r * text.stateTint.r), Byte(c.g * text.stateTint.g),
                                   Byte(c.b * text.stateTint.b));
            SDL_SetTextureAlphaMod(t->texture, Byte(c.a * text.stateTint.a * v.alpha));
            SDL_RenderCopy(r, t->texture, nullptr, &dst);
            x += width;
        }
    }
    ++stats_.texts;
}

void SdlRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeEviction) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::DrawFrame() {
    if (generation_ != window_.rendererGeneration()) {
        // A new renderer cannot use the old one's textures.
        DropTextures();
        generation_ = window_.rendererGeneration();
    }
    ++frame_;
    stats_ = {};
    SDL_Renderer* r = window_.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    if (!CoversScreen(visits, window_.width(), window_.height())) {
        SDL_SetRenderDrawColor(r, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
        SDL_RenderClear(r);
    }
    for (const UiNodeVisit& v : visits) {
        if (v.alpha <= 0) continue;
        const Rect bounds = v.screen.Bounds();
        if (v.clip && !UiVisibility::Overlaps(bounds, v.clip)) {
            ++stats_.culled;
            continue;
        }
        bool clipSet = false;
        for (const auto& c : v.node->components()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                if (!clipSet) SetClip(r, v.clip), clipSet = true;
                DrawImage(*img, v);
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                if (!clipSet) SetClip(r, v.clip), clipSet = true;
                DrawText(*txt, v);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    Evict();
}

}  // namespace engine
