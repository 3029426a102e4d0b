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

// A region snapped outwards to whole pixels.
Rect ToSdlRect(const Rect& r) {
    const SDL_Rect s = ToSdl(r);
    return {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.w), static_cast<float>(s.h)};
}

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

TTF_Font* SdlRenderer::FontAt(int pixelSize, bool bold, bool italic, int font) {
    const int key = (pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0)) * 2 + font;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(metrics_->fileOf(font).c_str(), pixelSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    fonts_[key] = f;
    return f;
}

// Texts are rendered in their colour: copies without colour modulation take the
// software blitter's fast path.
const SdlRenderer::CachedTexture* SdlRenderer::TextTexture(const std::string& utf8, float fontSize, int pixelSize,
                                                             bool bold, bool italic, std::uint32_t rgb) {
    keyBuffer_.clear();
    keyBuffer_ += std::to_string(rgb);
    keyBuffer_ += ':';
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
    int ascent = 0;
    SDL_Surface* s = RenderRun(utf8, pixelSize, bold, italic, rgb, &ascent);
    if (!s) return nullptr;
    CachedTexture t;
    t.texture = SDL_CreateTextureFromSurface(window_.renderer(), s);
    t.width = s->w;
    t.height = s->h;
    t.ascent = ascent;
    t.measured = TextMetrics::Current().Measure(Utf8::Decode(utf8), FontStyle{fontSize, bold, italic});
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    ++stats_.textTexturesMade;
    return &textCache_.emplace(keyBuffer_, t).first->second;
}

SDL_Surface* SdlRenderer::RenderRun(const std::string& utf8, int pixelSize, bool bold, bool italic, std::uint32_t rgb,
                                    int* ascent) {
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    // Pieces of one font each; almost every run is a single piece in the main font.
    std::vector<std::pair<int, std::string>> pieces;
    Utf8::ForEachCodePoint(utf8, [&](char32_t cp) {
        const int font = metrics_->FontFor(cp);
        if (pieces.empty() || pieces.back().first != font) pieces.emplace_back(font, std::string());
        Utf8::Append(pieces.back().second, cp);
    });
    if (pieces.size() == 1 && pieces[0].first == 0) {
        TTF_Font* f = FontAt(pixelSize, bold, italic);
        if (!f) return nullptr;
        *ascent = TTF_FontAscent(f);
        return TTF_RenderUTF8_Blended(f, utf8.c_str(), ink);
    }
    std::vector<std::pair<SDL_Surface*, int>> parts;  // surface, its font's ascent
    int width = 0, top = 0, below = 0;
    for (const auto& [font, text] : pieces) {
        TTF_Font* f = FontAt(pixelSize, bold, italic, font);
        SDL_Surface* part = f ? TTF_RenderUTF8_Blended(f, text.c_str(), ink) : nullptr;
        if (!part) continue;
        const int a = TTF_FontAscent(f);
        parts.emplace_back(part, a);
        width += part->w;
        top = std::max(top, a);
        below = std::max(below, part->h - a);
    }
    SDL_Surface* whole = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, top + below, 32, SDL_PIXELFORMAT_ARGB8888)
                                   : nullptr;
    int x = 0;
    for (auto& [part, a] : parts) {
        if (whole) {
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, top - a, part->w, part->h};
            SDL_BlitSurface(part, nullptr, whole, &dst);
            x += part->w;
        }
        SDL_FreeSurface(part);
    }
    *ascent = top;
    return whole;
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
            const Color c = run.color;
            const std::uint32_t rgb = (std::uint32_t{Byte(c.r * text.stateTint.r)} << 16) |
                                      (std::uint32_t{Byte(c.g * text.stateTint.g)} << 8) |
                                      std::uint32_t{Byte(c.b * text.stateTint.b)};
            const CachedTexture* t =
                run.text.empty() ? nullptr : TextTexture(run.text, text.fontSize, px, run.bold, run.italic, rgb);
            if (!t) continue;
            const float width = t->measured * sx;
            // Drawn at its own width unless the font's hinting made it noticeably wider or
            // narrower than the layout measured: unscaled copies are much cheaper.
            const bool fits = std::fabs(static_cast<float>(t->width) - width) <= std::max(2.0f, width * 0.03f);
            const SDL_Rect dst{static_cast<int>(std::lround(x)),
                               static_cast<int>(std::lround(top + ascent - static_cast<float>(t->ascent))),
                               fits ? t->width : static_cast<int>(std::lround(width)), t->height};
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

std::uint64_t SdlRenderer::Signature(const UiNodeVisit& v, Rect* extent) const {
    // FNV-1a over everything that changes how the node looks.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixValue = [&mix](const auto& x) { mix(&x, sizeof x); };
    const Rect bounds = v.screen.Bounds();
    *extent = bounds;
    mixValue(bounds);
    mixValue(v.alpha);
    // Its place among its siblings: a window brought to the front changes how it overlaps the others.
    const Node* parent = v.node->parent();
    const int sibling = v.node->GetSiblingIndex();
    mixValue(parent);
    mixValue(sibling);
    if (v.clip) mixValue(*v.clip);
    for (const auto& c : v.node->components()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            const Color col = img->DrawColor();
            const Sprite* sprite = img->sprite.get();
            mixValue(col);
            mixValue(sprite);
            mixValue(img->type);
            mixValue(img->fillAmount);
            mixValue(img->preserveAspect);
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
            mix(txt->text().data(), txt->text().size());
            mixValue(txt->DrawColor());
            mixValue(txt->fontSize);
            mixValue(txt->alignment);
            mixValue(txt->visibleCharacterCount);
            // Lines may reach past the rectangle (overflowing text, glyphs wider than measured).
            const float sx = v.screen.scale.x, sy = v.screen.scale.y, lh = txt->LineHeight() * sy;
            for (const TextLine& line : txt->Lines()) {
                const Rect lr{bounds.x + line.x * sx - 2, bounds.y + line.y * sy - 2, line.width * sx + 6, lh + 4};
                const float l = std::min(extent->x, lr.x), t = std::min(extent->y, lr.y);
                const float rr = std::max(extent->Right(), lr.Right()), b = std::max(extent->Bottom(), lr.Bottom());
                *extent = {l, t, rr - l, b - t};
            }
        }
    }
    if (v.clip) *extent = extent->Intersect(*v.clip);
    return h;
}

void SdlRenderer::AddDirty(const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    Rect add = r;
    // Overlapping or touching regions merge, so the list stays short.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            const Rect& d = dirty_[i];
            if (add.x <= d.Right() + 8 && d.x <= add.Right() + 8 && add.y <= d.Bottom() + 8 && d.y <= add.Bottom() + 8) {
                const float l = std::min(add.x, d.x), t = std::min(add.y, d.y);
                const float rr = std::max(add.Right(), d.Right()), b = std::max(add.Bottom(), d.Bottom());
                add = {l, t, rr - l, b - t};
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(add);
}

namespace {

// Index of the last element drawn as an opaque plain colour over the whole
// region: nothing before it can show there. 0 when there is none.
std::size_t FirstVisible(const std::vector<UiNodeVisit>& visits, const Rect& region) {
    for (std::size_t i = visits.size(); i-- > 0;) {
        const UiNodeVisit& v = visits[i];
        if (v.alpha < 1) continue;
        const Image* img = v.node->GetComponent<Image>();
        if (!img || !img->IsActiveAndEnabled() || img->sprite || img->type != ImageType::Simple ||
            img->DrawColor().a < 1)
            continue;
        Rect drawn = v.screen.Bounds();
        if (v.clip) drawn = drawn.Intersect(*v.clip);
        if (drawn.x <= region.x && drawn.y <= region.y && drawn.Right() >= region.Right() &&
            drawn.Bottom() >= region.Bottom())
            return i;
    }
    return 0;
}

}  // namespace

void SdlRenderer::DrawVisits(const std::vector<UiNodeVisit>& visits, const std::optional<Rect>& region) {
    SDL_Renderer* r = window_.renderer();
    const std::size_t first = region ? FirstVisible(visits, *region) : 0;
    if (first == 0 && !CoversScreen(visits, window_.width(), window_.height())) {
        SDL_SetRenderDrawColor(r, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        if (region) {
            SetClip(r, region);
            const SDL_Rect full{0, 0, window_.width(), window_.height()};
            SDL_RenderFillRect(r, &full);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderClear(r);
        }
    }
    for (std::size_t i = first; i < visits.size(); ++i) {
        const UiNodeVisit& v = visits[i];
        if (v.alpha <= 0) continue;
        const Rect bounds = v.screen.Bounds();
        if (v.clip && !UiVisibility::Overlaps(bounds, v.clip)) {
            ++stats_.culled;
            continue;
        }
        std::optional<Rect> clip = v.clip;
        if (region) {
            clip = clip ? clip->Intersect(*region) : *region;
            if (clip->width <= 0 || clip->height <= 0) continue;
            // Texts may overflow their rectangle, so only images are skipped by their bounds here.
            if (!UiVisibility::Overlaps(bounds, region) && !v.node->GetComponent<Text>()) continue;
        }
        bool clipSet = false;
        UiNodeVisit clipped = v;
        clipped.clip = clip;
        for (const auto& c : v.node->components()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                if (!clipSet) SetClip(r, clip), clipSet = true;
                DrawImage(*img, clipped);
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                if (!clipSet) SetClip(r, clip), clipSet = true;
                DrawText(*txt, clipped);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlRenderer::DrawFrame() {
    if (generation_ != window_.rendererGeneration()) {
        // A new renderer cannot use the old one's textures.
        DropTextures();
        generation_ = window_.rendererGeneration();
        records_.clear();
    }
    ++frame_;
    stats_ = {};
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();

    // What each drawn node looks like this frame, to compare with the last one.
    std::vector<DrawRecord> now;
    now.reserve(visits.size());
    for (const UiNodeVisit& v : visits) {
        if (v.alpha <= 0 || (v.clip && !UiVisibility::Overlaps(v.screen.Bounds(), v.clip))) continue;
        DrawRecord rec;
        rec.node = v.node;
        rec.signature = Signature(v, &rec.extent);
        now.push_back(rec);
    }

    const int w = window_.width(), h = window_.height();
    const bool full = !partialRedraw || !window_.retainsFrame() || records_.empty() || w != lastWidth_ ||
                      h != lastHeight_;
    dirty_.clear();
    if (!full) {
        std::unordered_map<const Node*, const DrawRecord*> before;
        before.reserve(records_.size());
        for (const DrawRecord& rec : records_) before.emplace(rec.node, &rec);
        for (const DrawRecord& rec : now) {
            auto it = before.find(rec.node);
            if (it == before.end()) {
                AddDirty(rec.extent);
                continue;
            }
            if (it->second->signature != rec.signature) {
                AddDirty(rec.extent);
                AddDirty(it->second->extent);
            }
            before.erase(it);
        }
        for (const auto& [node, rec] : before) AddDirty(rec->extent);
    }
    float area = 0;
    for (const Rect& d : dirty_) area += d.width * d.height;
    if (full || area > 0.6f * static_cast<float>(w) * static_cast<float>(h)) {
        DrawVisits(visits, std::nullopt);
        stats_.redrawnArea = 1;
    } else {
        const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
        for (const Rect& d : dirty_) DrawVisits(visits, ToSdlRect(d.Intersect(screen)));
        stats_.redrawnArea = area / (static_cast<float>(w) * static_cast<float>(h));
    }
    records_ = std::move(now);
    lastWidth_ = w;
    lastHeight_ = h;
    Evict();
}

}  // namespace engine
