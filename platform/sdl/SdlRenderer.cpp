#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Sprite.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

using PixelRect = SdlRenderer::PixelRect;

constexpr std::uint64_t kUnusedFramesBeforeEviction = 120;
// Pieces a fill may be cut into around what is painted over it; past that the rest is drawn whole.
constexpr std::size_t kMaxPieces = 48;
// Pictures stretched ahead (see CanStretchAhead) from this many pixels; smaller ones are drawn whole.
constexpr std::int64_t kStretchAheadArea = std::int64_t{128} * 128;
// Pictures drawn at least this large (in pixels) may be made at their drawn size ahead.
constexpr double kScaleAheadArea = 512.0 * 384.0;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The software renderer turns a float rectangle into pixels by cutting each
// number towards zero; drawing from these gives the same pixels.
int Cut(float v) {
    return static_cast<int>(v);
}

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

// A layout rectangle snapped outwards to whole pixels.
PixelRect Outward(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// a without b, appended as up to four rectangles.
void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
    const PixelRect i = Intersect(a, b);
    if (Empty(i)) {
        out.push_back(a);
        return;
    }
    if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});
    if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});
    if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});
    if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});
}

// Adds a rectangle to a list of regions; overlapping or nearly touching ones
// merge, so the list stays short, unless their bound would take in much that
// neither holds (a strip down a window's edge and one across the top of a list).
void MergeInto(std::vector<PixelRect>& list, PixelRect add) {
    if (Empty(add)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PixelRect& d = list[i];
            if (add.x <= d.x + d.w + 8 && d.x <= add.x + add.w + 8 && add.y <= d.y + d.h + 8 &&
                d.y <= add.y + add.h + 8 && Area(Bound(add, d)) <= Area(add) + Area(d) + 4096) {
                add = Bound(add, d);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    list.push_back(add);
}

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

}  // namespace

namespace {

// SDL keeps one shared description per RGB pixel format, made by whichever
// thread first asks for it and found by the others under SDL's own spin lock,
// which a thread checker cannot see inside the library. Made here, on the
// main thread before any decoding or text thread starts, each is only looked
// up there; held for the program's life, none is ever freed under them.
void MakeSharedPixelFormats() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint32_t f :
             {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
              SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888,
              SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_RGB565})
            static_cast<void>(SDL_AllocFormat(f));
    });
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics)
    : window_(window), metrics_(std::move(metrics)), generation_(window.rendererGeneration()) {
    MakeSharedPixelFormats();
}

SdlRenderer::~SdlRenderer() {
    WaitForFonts();
    KnowFormats({});  // a decode waiting for them finishes
    FinishTexts(false);
    if (ahead_.valid()) ahead_.get();
    for (auto& [file, decoding] : pendingSprites_)
        if (SDL_Surface* done = decoding.get()) SDL_FreeSurface(done);
    DropScratch();
    DropTextures();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void SdlRenderer::DropTextures() {
    for (auto& [k, t] : textCache_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : spriteCache_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : stretched_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textCache_.clear();
    spriteCache_.clear();
    spriteFiles_.clear();
    stretched_.clear();
}

void SdlRenderer::DropScratch() {
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchRenderer_ = nullptr;
    scratch_ = nullptr;
    scratchFormat_ = 0;
    blends_.clear();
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
    if (collecting_) {
        requests_.push_back({keyBuffer_, utf8, fontSize, pixelSize, bold, italic, rgb});
        return nullptr;
    }
    int ascent = 0;
    SDL_Surface* s = RenderRun(utf8, pixelSize, bold, italic, rgb, &ascent);
    return MakeTextTexture(keyBuffer_, s, ascent, utf8, fontSize, bold, italic);
}

const SdlRenderer::CachedTexture* SdlRenderer::MakeTextTexture(const std::string& key, SDL_Surface* s, int ascent,
                                                               const std::string& utf8, float fontSize, bool bold,
                                                               bool italic) {
    if (!s) return nullptr;
    CachedTexture t;
    t.texture = SDL_CreateTextureFromSurface(window_.renderer(), s);
    t.id = nextTextureId_++;
    t.width = s->w;
    t.height = s->h;
    t.ascent = ascent;
    t.measured = TextMetrics::Current().Measure(Utf8::Decode(utf8), FontStyle{fontSize, bold, italic});
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    ++stats_.textTexturesMade;
    return &textCache_.emplace(key, t).first->second;
}

SdlRenderer::Pieces SdlRenderer::Split(const std::string& utf8, int pixelSize, bool bold, bool italic) {
    // Pieces of one font each; almost every run is a single piece in the main font.
    std::vector<std::pair<int, std::string>> pieces;
    Utf8::ForEachCodePoint(utf8, [&](char32_t cp) {
        const int font = metrics_->FontFor(cp);
        if (pieces.empty() || pieces.back().first != font) pieces.emplace_back(font, std::string());
        Utf8::Append(pieces.back().second, cp);
    });
    Pieces out;
    out.single = pieces.size() == 1 && pieces[0].first == 0;
    if (out.single) {
        out.parts.emplace_back(FontAt(pixelSize, bold, italic), utf8);
        return out;
    }
    for (auto& [font, text] : pieces) out.parts.emplace_back(FontAt(pixelSize, bold, italic, font), std::move(text));
    return out;
}

SDL_Surface* SdlRenderer::Compose(const Pieces& pieces, std::uint32_t rgb, int* ascent) {
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    if (pieces.single) {
        TTF_Font* f = pieces.parts[0].first;
        if (!f) return nullptr;
        *ascent = TTF_FontAscent(f);
        return TTF_RenderUTF8_Blended(f, pieces.parts[0].second.c_str(), ink);
    }
    std::vector<std::pair<SDL_Surface*, int>> parts;  // surface, its font's ascent
    int width = 0, top = 0, below = 0;
    for (const auto& [f, text] : pieces.parts) {
        SDL_Surface* part = f ? TTF_RenderUTF8_Blended(f, text.c_str(), ink) : nullptr;
        if (!part) continue;
        const int a = TTF_FontAscent(f);
        parts.emplace_back(part, a);
        width += part->w;
        top = std::max(top, a);
        below = std::max(below, part->h - a);
    }
    SDL_Surface* whole =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, top + below, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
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

SDL_Surface* SdlRenderer::RenderRun(const std::string& utf8, int pixelSize, bool bold, bool italic, std::uint32_t rgb,
                                    int* ascent) {
    return Compose(Split(utf8, pixelSize, bold, italic), rgb, ascent);
}

SDL_Texture* SdlRenderer::LoadSprite(const std::string& file, std::uint64_t revision, int* width, int* height,
                                     const std::string* scaledKey) {
    // A picture rewritten under the same name comes with a new revision and is read again.
    const std::string key = scaledKey ? *scaledKey : revision ? file + '\n' + std::to_string(revision) : file;
    auto it = spriteCache_.find(key);
    if (it == spriteCache_.end()) {
        SpriteTexture s;
        if (auto pending = pendingSprites_.find(scaledKey ? key : file); pending != pendingSprites_.end()) {
            // Decoded on another thread; the texture is made here as IMG_LoadTexture would.
            KnowFormats(TextureFormats());
            SDL_Surface* decoded = pending->second.get();
            pendingSprites_.erase(pending);
            if (decoded) {
                s.texture = SDL_CreateTextureFromSurface(window_.renderer(), decoded);
                SDL_FreeSurface(decoded);
            }
        } else {
            s.texture = IMG_LoadTexture(window_.renderer(), file.c_str());
        }
        if (!s.texture) {
            Log::Warning("Image cannot be drawn: {} ({})", file, IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
            SDL_QueryTexture(s.texture, nullptr, nullptr, &s.width, &s.height);
            spriteFiles_[s.texture] = file;
        }
        it = spriteCache_.emplace(key, s).first;  // a failure is remembered too: one line per file
    }
    it->second.lastUsed = frame_;
    *width = it->second.width;
    *height = it->second.height;
    return it->second.texture;
}

void SdlRenderer::KnowFormats(std::vector<std::uint32_t> formats) {
    if (formatsKnown_) return;
    formatsKnown_ = true;
    formatsPromise_.set_value(std::move(formats));
}

std::vector<std::uint32_t> SdlRenderer::TextureFormats() const {
    SDL_RendererInfo info{};
    if (!window_.renderer() || SDL_GetRendererInfo(window_.renderer(), &info) != 0) return {};
    return std::vector<std::uint32_t>(info.texture_formats, info.texture_formats + info.num_texture_formats);
}

SDL_Surface* SdlRenderer::ToTextureFormat(SDL_Surface* decoded, const std::vector<std::uint32_t>& formats) {
    // The format SDL_CreateTextureFromSurface would convert to, chosen the way
    // it chooses: the surface's own if the renderer takes it, else the first
    // plain one with or without alpha as the surface has it. Converting here,
    // off the main thread, leaves it only the upload; anything unusual
    // (palettes, colour keys) is left to it.
    if (!decoded || formats.empty() || decoded->format->palette || SDL_HasColorKey(decoded)) return decoded;
    const std::uint32_t own = decoded->format->format;
    if (std::find(formats.begin(), formats.end(), own) != formats.end()) return decoded;
    const bool alpha = decoded->format->Amask != 0;
    std::uint32_t target = formats.front();
    for (std::uint32_t f : formats)
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == alpha) {
            target = f;
            break;
        }
    if (SDL_ISPIXELFORMAT_FOURCC(target)) return decoded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, target, 0);
    if (!converted) return decoded;
    SDL_FreeSurface(decoded);
    return converted;
}

SDL_Surface* SdlRenderer::ScaledTo(SDL_Surface* picture, int width, int height) {
    // Filtered as a GPU draws a picture at another size. One the stretch cannot take stays as it is
    // and is drawn scaled.
    if (picture->format->BytesPerPixel != 4) return picture;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture->format->format);
    if (!out) return picture;
    if (SDL_SoftStretchLinear(picture, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return picture;
    }
    SDL_FreeSurface(picture);
    return out;
}

void SdlRenderer::PrefetchSprites() {
    PrefetchFrom(UiTraversal::DrawOrder());
}

bool SdlRenderer::Shown(const UiNodeVisit& v) {
    return v.alpha > 0 && (!v.clip || UiVisibility::Overlaps(v.screen.Bounds(), v.clip));
}

void SdlRenderer::ForEachPictureToDecode(const std::vector<UiNodeVisit>& visits,
                                         const std::function<void(const std::string&)>& start) {
    for (const UiNodeVisit& v : visits) {
        if (!Shown(v)) continue;
        v.node->ForEachComponent<const Image>([&](const Image* image) {
            if (!image->IsActiveAndEnabled() || !image->sprite || image->sprite->file.empty()) return;
            const std::string& file = image->sprite->file;
            if (scaledFiles_.count(file) && !ScaledCopy(*image, image->FitRect(v.screen.Bounds())).empty())
                return;  // its copy made ahead is drawn
            if (!spriteCache_.count(file) && !pendingSprites_.count(file)) start(file);
        });
    }
}

bool SdlRenderer::ScalesAhead(const Image& image, const Rect& box, int* width, int* height) {
    if (image.type != ImageType::Simple || !image.sprite || image.sprite->revision || image.sprite->file.empty())
        return false;
    if (box.width != std::floor(box.width) || box.height != std::floor(box.height)) return false;
    const double drawn = static_cast<double>(box.width) * static_cast<double>(box.height);
    const double file = static_cast<double>(image.sprite->width) * static_cast<double>(image.sprite->height);
    if (drawn < kScaleAheadArea || file < 2 * drawn) return false;
    *width = static_cast<int>(box.width);
    *height = static_cast<int>(box.height);
    return true;
}

std::string SdlRenderer::ScaledName(const std::string& file, int width, int height) {
    return file + "\n@" + std::to_string(width) + "x" + std::to_string(height);
}

std::string SdlRenderer::ScaledCopy(const Image& image, const Rect& box) const {
    int w = 0, h = 0;
    if (scaledFiles_.empty() || !image.sprite || !scaledFiles_.count(image.sprite->file) ||
        !ScalesAhead(image, box, &w, &h))
        return {};
    std::string key = ScaledName(image.sprite->file, w, h);
    return spriteCache_.count(key) || pendingSprites_.count(key) ? key : std::string();
}

SDL_Texture* SdlRenderer::SpriteFor(const Image& image, const Rect& box, int* width, int* height, bool* scaled) {
    *scaled = false;
    if (!image.sprite) return nullptr;
    if (const std::string key = ScaledCopy(image, box); !key.empty()) {
        if (SDL_Texture* t = LoadSprite(image.sprite->file, 0, width, height, &key)) {
            *scaled = true;
            return t;
        }
    }
    return LoadSprite(image.sprite->file, image.sprite->revision, width, height);
}

TTF_Font* SdlRenderer::FontToWarm(int px, bool bold, bool italic) {
    const int key = (px * 4 + (bold ? 1 : 0) + (italic ? 2 : 0)) * 2;
    if (warmedFonts_.count(key)) return nullptr;
    warmedFonts_[key] = true;
    return FontAt(px, bold, italic);
}

void SdlRenderer::PrefetchFrom(const std::vector<UiNodeVisit>& visits) {
    // Before the window opens the pictures decode all the same; converting
    // them waits until the renderer says which formats it takes.
    if (window_.renderer()) KnowFormats(TextureFormats());
    ForEachPictureToDecode(visits, [&](const std::string& file) {
        // IMG_Load reads and decodes one file on its own; nothing else is shared.
        pendingSprites_.emplace(file, std::async(std::launch::async, [file, formats = formats_] {
                                    SDL_Surface* decoded = IMG_Load(file.c_str());
                                    return ToTextureFormat(decoded, formats.get());
                                }));
    });
    for (const UiNodeVisit& v : visits) {
        if (!Shown(v)) continue;
        // A font at a new size gets its first look on another thread too. Fonts
        // are opened here, one at a time, as the font engine asks.
        v.node->ForEachComponent<const Text>([&](const Text* text) {
            if (!text->IsActiveAndEnabled() || text->text().empty()) return;
            const int px = std::max(1, static_cast<int>(std::lround(text->fontSize * v.screen.scale.y)));
            TTF_Font* f = FontToWarm(px, text->bold, text->italic);
            if (!f) return;
            warmingFonts_.push_back(std::async(std::launch::async, [f] {
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                TTF_GlyphMetrics32(f, U'中', &minx, &maxx, &miny, &maxy, &advance);
            }));
        });
    }
}

void SdlRenderer::Presented() {
    if (warmLater_.empty()) return;
    // The next frame waits for it only if it comes first (and draws nothing new, mostly).
    warmingFonts_.push_back(std::async(std::launch::async, [fonts = std::move(warmLater_)] {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        for (TTF_Font* f : fonts) TTF_GlyphMetrics32(f, U'中', &minx, &maxx, &miny, &maxy, &advance);
    }));
    warmLater_.clear();
}

void SdlRenderer::WaitForFonts() {
    for (std::future<void>& f : warmingFonts_) f.wait();
    warmingFonts_.clear();
}

void SdlRenderer::RenderTextsAhead(const std::vector<UiNodeVisit>& visits) {
    StartTexts(visits);
    FinishTexts(true);
}

std::unordered_map<int, std::vector<SdlRenderer::TextJob*>> SdlRenderer::CollectTextJobs(
    const std::vector<UiNodeVisit>& visits) {
    FinishTexts(true);
    // What the frame's texts lack, collected as drawing would ask for it.
    const std::size_t keep = ops_.size();
    const Stats before = stats_;
    requests_.clear();
    collecting_ = true;
    for (const UiNodeVisit& v : visits) {
        if (!Shown(v)) continue;
        visitClipped_ = v.clip.has_value();
        visitClip_ = v.clip ? Outward(*v.clip) : PixelRect{};
        v.node->ForEachComponent<const Text>([&](const Text* t) {
            if (t->IsActiveAndEnabled()) TextOps(*t, v);
        });
    }
    collecting_ = false;
    ops_.resize(keep);
    stats_ = before;
    // Fonts are opened (and characters sorted to fonts) here, before any thread starts.
    std::unordered_map<std::string, bool> seen;
    for (TextRequest& r : requests_)
        if (seen.emplace(r.key, true).second) textJobs_.emplace_back().request = std::move(r);
    requests_.clear();
    std::unordered_map<int, std::vector<TextJob*>> byFont;
    for (TextJob& j : textJobs_) {
        const TextRequest& r = j.request;
        j.pieces = Split(r.utf8, r.pixelSize, r.bold, r.italic);
        const int style = r.pixelSize * 4 + (r.bold ? 1 : 0) + (r.italic ? 2 : 0);
        warmedFonts_[style * 2] = true;  // its first use is where it is drawn
        byFont[style].push_back(&j);
    }
    return byFont;
}

void SdlRenderer::StartTexts(const std::vector<UiNodeVisit>& visits) {
    // Each size and style draws on its own thread: its fonts are its own.
    for (auto& [font, group] : CollectTextJobs(visits))
        textDrawing_.push_back(std::async(std::launch::async, [group = std::move(group)] {
            for (TextJob* j : group) j->surface = Compose(j->pieces, j->request.rgb, &j->ascent);
        }));
}

void SdlRenderer::PrepareAhead() {
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    std::vector<TextJob*> texts;
    for (auto& [font, group] : CollectTextJobs(visits)) texts.insert(texts.end(), group.begin(), group.end());
    // Every size the scene's texts take, shown or not yet: the font engine's
    // first look at each is costly, and most are shown soon after start. The
    // ones not shown get it once the first frame is on screen.
    std::unordered_map<const Node*, float> scaleOf;
    for (const UiNodeVisit& v : visits) scaleOf.emplace(v.node, v.screen.scale.y);
    std::vector<const Node*> stack;
    if (World* world = World::Current())
        for (const Node* root : {world->PersistentRoot(), world->SceneRoot()}) stack.push_back(root);
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (const auto& child : n->children()) stack.push_back(child.get());
        n->ForEachComponent<const Text>([&](const Text* text) {
            const Node* shown = n;
            while (shown && !scaleOf.count(shown)) shown = shown->parent();
            if (!shown) return;
            const int px = std::max(1, static_cast<int>(std::lround(text->fontSize * scaleOf[shown])));
            if (TTF_Font* f = FontToWarm(px, text->bold, text->italic)) warmLater_.push_back(f);
        });
    }
    // The pictures shown.
    struct Decode {
        std::string file;
        int width = 0, height = 0;  // the size to make it at; 0: its own
        std::promise<SDL_Surface*> done;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Decode> decodes;
    // A large picture drawn whole at a fixed size much smaller than its file
    // (the wallpaper in a window) is made at that size here: a quarter of the
    // bytes to upload, and the frame copies it as it is.
    for (const UiNodeVisit& v : visits) {
        if (!Shown(v)) continue;
        v.node->ForEachComponent<const Image>([&](const Image* image) {
            int w = 0, h = 0;
            if (!image->IsActiveAndEnabled() || !ScalesAhead(*image, image->FitRect(v.screen.Bounds()), &w, &h)) return;
            scaledFiles_.insert(image->sprite->file);
            const std::string key = ScaledName(image->sprite->file, w, h);
            if (spriteCache_.count(key) || pendingSprites_.count(key)) return;
            Decode& d = decodes.emplace_back();
            d.file = image->sprite->file;
            d.width = w;
            d.height = h;
            pendingSprites_.emplace(key, d.done.get_future());
        });
    }
    ForEachPictureToDecode(visits, [&](const std::string& file) {
        Decode& d = decodes.emplace_back();
        d.file = file;
        pendingSprites_.emplace(file, d.done.get_future());
    });
    // One thread for all of it: the window opening has the other core. The
    // texts are done first, so drawing may use their fonts while the pictures
    // decode. Those are converted to what a GPU renderer takes before it says
    // so (any other format is converted when the texture is made, as before).
    std::promise<void> fontsDone;
    aheadFonts_ = fontsDone.get_future();
    ahead_ = std::async(std::launch::async, [texts = std::move(texts), decodes = std::move(decodes),
                                             fontsDone = std::move(fontsDone)]() mutable {
        for (TextJob* j : texts) j->surface = Compose(j->pieces, j->request.rgb, &j->ascent);
        fontsDone.set_value();
        const std::vector<std::uint32_t> likely = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                                   SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888};
        for (Decode& d : decodes) {
            d.surface = ToTextureFormat(IMG_Load(d.file.c_str()), likely);
            if (d.surface && d.width > 0) d.surface = ScaledTo(d.surface, d.width, d.height);
        }
        for (Decode& d : decodes) d.done.set_value(d.surface);
    });
}

void SdlRenderer::FinishTexts(bool makeTextures) {
    if (aheadFonts_.valid()) aheadFonts_.get();
    for (std::future<void>& d : textDrawing_) d.wait();
    textDrawing_.clear();
    for (TextJob& j : textJobs_) {
        const TextRequest& r = j.request;
        if (makeTextures && window_.renderer() && !textCache_.count(r.key))
            MakeTextTexture(r.key, j.surface, j.ascent, r.utf8, r.fontSize, r.bold, r.italic);
        else if (j.surface)
            SDL_FreeSurface(j.surface);
    }
    textJobs_.clear();
}

void SdlRenderer::UploadPending(const std::vector<UiNodeVisit>& visits) {
    for (const UiNodeVisit& v : visits)
        v.node->ForEachComponent<const Image>([&](const Image* image) {
            if (!image->IsActiveAndEnabled() || !image->sprite) return;
            const Rect box = image->FitRect(v.screen.Bounds());
            const std::string key = ScaledCopy(*image, box);
            if (!pendingSprites_.count(image->sprite->file) && (key.empty() || !pendingSprites_.count(key))) return;
            int w = 0, h = 0;
            bool scaled = false;
            SpriteFor(*image, box, &w, &h, &scaled);
        });
}

void SdlRenderer::WarmPipeline() {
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

void SdlRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeEviction) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeEviction) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
    // Pictures go the same way (an advertisement's frames are a hundred of them, and a whole
    // evening opens every window once). Their stretched copies went above: a stretched copy is
    // used only in a frame its picture is, so none outlives its picture and none can be found
    // again under a reused texture address. A picture that failed to load stays remembered.
    for (auto it = spriteCache_.begin(); it != spriteCache_.end();) {
        if (it->second.texture && frame_ - it->second.lastUsed > kUnusedFramesBeforeEviction) {
            spriteFiles_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = spriteCache_.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlRenderer::cachedPictureTextures() const {
    return static_cast<int>(
        std::count_if(spriteCache_.begin(), spriteCache_.end(), [](const auto& e) { return e.second.texture; }));
}

// ---- What each element draws ----------------------------------------------

void SdlRenderer::AddOp(Op op) {
    // Kept when it covers no whole pixel: other renderers may still draw part of one.
    op.pixels = Intersect(op.dst, op.clipped ? Intersect(op.clip, screen_) : screen_);
    ops_.push_back(op);
}

void SdlRenderer::ImageOps(const Image& image, const UiNodeVisit& v) {
    const Color c = Graphic::Multiply(image.DrawColor(), Color{1, 1, 1, v.alpha});
    if (c.a <= 0) return;
    Rect box = image.FitRect(v.screen.Bounds());
    int texWidth = 0, texHeight = 0;
    bool scaledAhead = false;
    SDL_Texture* tex = SpriteFor(image, box, &texWidth, &texHeight, &scaledAhead);
    // A copy made at the drawn size is drawn whole; otherwise the sprite names its part of the file.
    PixelRect src{0, 0, image.sprite ? image.sprite->width : 0, image.sprite ? image.sprite->height : 0};
    if (scaledAhead) {
        src = {0, 0, texWidth, texHeight};
        ++stats_.scaledAhead;
    }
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
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) || !std::isfinite(box.height))
        return;
    Op op;
    op.placed = box;
    op.clipped = visitClipped_;
    op.clip = visitClip_;
    op.r = Byte(c.r);
    op.g = Byte(c.g);
    op.b = Byte(c.b);
    op.a = Byte(c.a);
    if (tex) {
        // The part of the texture drawn: the one named, or all of it.
        const PixelRect whole{0, 0, texWidth, texHeight};
        const bool part = src.w > 0 && src.h > 0;
        const PixelRect drawn = part ? Intersect(src, whole) : whole;
        if (Empty(drawn)) return;
        op.texture = tex;
        if (image.type == ImageType::Sliced && image.sliceBorder > 0 && image.slicePixelsPerUnit > 0) {
            SlicedOps(op, image, drawn, v.screen.scale);
            return;
        }
        op.src = part ? src : PixelRect{};
        op.dst = {Cut(box.x), Cut(box.y), Cut(box.width), Cut(box.height)};
        op.scaled = op.dst.w != drawn.w || op.dst.h != drawn.h;
    } else {
        // A fill is at least one pixel wide and high.
        op.dst = {Cut(box.x), Cut(box.y), std::max(Cut(box.width), 1), std::max(Cut(box.height), 1)};
    }
    AddOp(op);
}

void SdlRenderer::SlicedOps(const Op& whole, const Image& image, const PixelRect& tex, Vector2 scale) {
    // Three columns and three rows: corners copied at their size, edges stretched along, the middle both ways.
    const Rect box = whole.placed;
    const int bx = std::min(static_cast<int>(image.sliceBorder), tex.w / 2);
    const int by = std::min(static_cast<int>(image.sliceBorder), tex.h / 2);
    const float dx = std::min(static_cast<float>(bx) / image.slicePixelsPerUnit * scale.x, box.width / 2);
    const float dy = std::min(static_cast<float>(by) / image.slicePixelsPerUnit * scale.y, box.height / 2);
    const int srcX[4] = {tex.x, tex.x + bx, tex.x + tex.w - bx, tex.x + tex.w};
    const int srcY[4] = {tex.y, tex.y + by, tex.y + tex.h - by, tex.y + tex.h};
    const float dstX[4] = {box.x, box.x + dx, box.Right() - dx, box.Right()};
    const float dstY[4] = {box.y, box.y + dy, box.Bottom() - dy, box.Bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Op op = whole;
            op.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            // Cut at shared edges so neighbouring cells meet without a gap or an overlap; cutting each
            // cell's own position and size apart would leave a seam between them.
            op.dst = {Cut(dstX[col]), Cut(dstY[row]), Cut(dstX[col + 1]) - Cut(dstX[col]),
                      Cut(dstY[row + 1]) - Cut(dstY[row])};
            op.placed = {static_cast<float>(op.dst.x), static_cast<float>(op.dst.y), static_cast<float>(op.dst.w),
                         static_cast<float>(op.dst.h)};
            if (Empty(op.src) || Empty(op.dst)) continue;
            op.scaled = op.dst.w != op.src.w || op.dst.h != op.src.h;
            AddOp(op);
        }
    }
}

void SdlRenderer::TextOps(const Text& text, const UiNodeVisit& v) {
    const float alpha = text.DrawColor().a * v.alpha;
    if (alpha <= 0) return;
    const TextMetrics& m = TextMetrics::Current();
    const float sx = v.screen.scale.x, sy = v.screen.scale.y;
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * sy)));
    const Rect box = v.screen.Bounds();
    const float lineHeight = text.LineHeight() * sy;
    const float ascent = m.Ascent(text.fontSize) * sy;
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
            Op op;
            op.texture = t->texture;
            op.content = t->id;
            op.text = true;
            op.clipped = visitClipped_;
            op.clip = visitClip_;
            op.dst = {static_cast<int>(std::lround(x)),
                      static_cast<int>(std::lround(top + ascent - static_cast<float>(t->ascent))),
                      fits ? t->width : static_cast<int>(std::lround(width)), t->height};
            op.scaled = op.dst.w != t->width;
            op.a = Byte(c.a * text.stateTint.a * v.alpha);
            AddOp(op);
            x += width;
        }
    }
}

void SdlRenderer::BuildOps(const UiNodeVisit& v) {
    const Node* n = v.node;
    visitClipped_ = v.clip.has_value();
    visitClip_ = v.clip ? Outward(*v.clip) : PixelRect{};
    const Image* image = n->GetComponent<Image>();
    const Text* text = n->GetComponent<Text>();
    if (image && text) {
        // Both on one node: in the order they were added.
        for (const auto& c : n->components()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (auto* i = dynamic_cast<const Image*>(c.get()))
                ImageOps(*i, v);
            else if (auto* t = dynamic_cast<const Text*>(c.get()))
                TextOps(*t, v);
        }
    } else if (image) {
        n->ForEachComponent<const Image>([&](const Image* i) {
            if (i->IsActiveAndEnabled()) ImageOps(*i, v);
        });
    } else if (text) {
        n->ForEachComponent<const Text>([&](const Text* t) {
            if (t->IsActiveAndEnabled()) TextOps(*t, v);
        });
    }
}

void SdlRenderer::FinishRecord(const UiNodeVisit& v, std::size_t firstOp) {
    if (ops_.size() == firstOp) return;
    DrawRecord rec;
    rec.node = v.node;
    rec.firstOp = static_cast<std::uint32_t>(firstOp);
    rec.opCount = static_cast<std::uint32_t>(ops_.size() - firstOp);
    // Its place among its siblings: a window brought to the front changes how it overlaps the others.
    Hasher place;
    place.Mix(v.node->parent());
    place.Mix(static_cast<std::uint64_t>(v.node->GetSiblingIndex()));
    rec.place = place.h;
    Hasher sig = place;
    for (std::size_t i = firstOp; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        sig.Mix(op.texture);
        sig.Mix(op.content);
        sig.Mix(op.dst);
        sig.Mix(op.clipped ? op.clip : PixelRect{-1, -1, -1, -1});
        sig.Mix(op.src);
        sig.Mix(std::uint64_t{op.r} | std::uint64_t{op.g} << 8 | std::uint64_t{op.b} << 16 | std::uint64_t{op.a} << 24 |
                std::uint64_t{op.text} << 32 | std::uint64_t{op.scaled} << 33);
        rec.extent = Bound(rec.extent, op.pixels);
    }
    rec.signature = sig.h;
    records_.push_back(rec);
}

// ---- Drawing everything in order ------------------------------------------

bool SdlRenderer::OpaqueTexture(SDL_Texture* texture) {
    Uint32 format = 0;
    return SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(format);
}

PixelRect SdlRenderer::PlainReach(const Op& op) const {
    // A float quad reaches every pixel whose centre it holds; texts are drawn on whole pixels.
    PixelRect r = op.text ? op.dst : Outward(op.placed);
    if (op.clipped) r = Intersect(r, op.clip);
    return Intersect(r, screen_);
}

PixelRect SdlRenderer::PlainCover(const Op& op) const {
    if (op.a != 255 || op.text || (op.texture && !OpaqueTexture(op.texture))) return {};
    // The pixels wholly inside the quad: their centres are in it, whatever the rasteriser's rule.
    const int x0 = static_cast<int>(std::ceil(op.placed.x)), y0 = static_cast<int>(std::ceil(op.placed.y));
    const int x1 = static_cast<int>(std::floor(op.placed.Right()));
    const int y1 = static_cast<int>(std::floor(op.placed.Bottom()));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (op.clipped) r = Intersect(r, op.clip);
    return Intersect(r, screen_);
}

void SdlRenderer::PlanPlainParts() {
    // A GPU draws every pixel of every quad, even one a later opaque quad paints over (a fill under
    // the wallpaper, a window's shadow under its body): in software GL that is most of a frame. An
    // op wholly under a later opaque one is left out; a large one mostly under one is drawn only
    // around it. What is left out would have been painted over, so the pixels are the same.
    plainParts_.assign(ops_.size(), {});
    plainSkip_.assign(ops_.size(), 0);
    // The software renderer redraws by regions of its own.
    if (!gpuShortcuts || window_.retainsFrame()) return;
    std::vector<PixelRect> covers;
    const std::int64_t large = Area(screen_) / 32;
    for (std::size_t i = ops_.size(); i-- > 0;) {
        const PixelRect reach = PlainReach(ops_[i]);
        if (!Empty(reach)) {
            const PixelRect* best = nullptr;
            std::int64_t bestArea = 0;
            for (const PixelRect& c : covers) {
                if (Contains(c, reach)) {
                    plainSkip_[i] = 1;
                    break;
                }
                if (const std::int64_t a = Area(Intersect(c, reach)); a > bestArea) {
                    bestArea = a;
                    best = &c;
                }
            }
            if (!plainSkip_[i] && best && Area(reach) >= large && bestArea * 2 >= Area(reach))
                Subtract(reach, *best, plainParts_[i]);
        }
        if (plainSkip_[i]) continue;
        if (const PixelRect cover = PlainCover(ops_[i]); Area(cover) >= 64) covers.push_back(cover);
    }
}

void SdlRenderer::DrawPlain() {
    SDL_Renderer* r = window_.renderer();
    const float w = static_cast<float>(screen_.w), h = static_cast<float>(screen_.h);
    const bool gpu = !window_.retainsFrame();
    const bool shortcuts = gpu && gpuShortcuts;
    // The filter the quality setting chose; a copy drawn at its own size on whole pixels samples each
    // of its texels at the centre, where both filters give the texel, and the nearest one is far
    // cheaper for a GPU emulated in software. A texture has one filter for the whole frame (the
    // driver samples the frame's copies after they are all queued): the nearest one only when every
    // copy of it is drawn at its own size.
    if (gpu) {
        const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        const SDL_ScaleMode chosen = quality && (std::strcmp(quality, "0") == 0 || std::strcmp(quality, "nearest") == 0)
                                         ? SDL_ScaleModeNearest
                                         : SDL_ScaleModeLinear;
        filters_.clear();
        for (const Op& op : ops_) {
            if (!op.texture) continue;
            int tw = 0, th = 0;
            SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th);
            const bool part = !op.text && !Empty(op.src);
            const Rect& p = op.placed;
            const float x = op.text ? static_cast<float>(op.dst.x) : p.x,
                        y = op.text ? static_cast<float>(op.dst.y) : p.y;
            const float drawnW = op.text ? static_cast<float>(op.dst.w) : p.width;
            const float drawnH = op.text ? static_cast<float>(op.dst.h) : p.height;
            const bool own = static_cast<float>(part ? op.src.w : tw) == drawnW &&
                             static_cast<float>(part ? op.src.h : th) == drawnH && x == std::floor(x) &&
                             y == std::floor(y);
            auto [it, added] = filters_.emplace(op.texture, own);
            if (!added) it->second = it->second && own;
        }
        for (const auto& [texture, own] : filters_) {
            const SDL_ScaleMode want = shortcuts && own ? SDL_ScaleModeNearest : chosen;
            SDL_ScaleMode now = want;
            if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != want) SDL_SetTextureScaleMode(texture, want);
        }
    }
    PlanPlainParts();
    // A first opaque fill over the whole screen makes clearing pointless (and clearing is costly in software).
    bool covered = false;
    if (!ops_.empty()) {
        const Op& op = ops_.front();
        covered = !op.texture && op.a == 255 && !op.clipped && op.placed.x <= 0 && op.placed.y <= 0 &&
                  op.placed.Right() >= w && op.placed.Bottom() >= h && Contains(op.dst, screen_);
    }
    for (std::size_t i = 0; i < ops_.size() && !covered; ++i)
        covered = !plainSkip_[i] && Contains(PlainCover(ops_[i]), screen_);
    SDL_RenderSetClipRect(r, nullptr);
    if (!covered) {
        SDL_SetRenderDrawColor(r, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderClear(r);
    }
    bool clipSet = false;
    PixelRect clip;
    const auto setClip = [&](bool clipped, const PixelRect& c) {
        if (clipped != clipSet || (clipped && !(c == clip))) {
            const SDL_Rect rect = ToSdl(c);
            SDL_RenderSetClipRect(r, clipped ? &rect : nullptr);
            clipSet = clipped;
            clip = c;
        }
    };
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        if (plainSkip_[i]) {
            ++stats_.hidden;
            continue;
        }
        const Op& op = ops_[i];
        const SDL_FRect placed{op.placed.x, op.placed.y, op.placed.width, op.placed.height};
        // Drawn once, or once inside each part left around what covers it.
        const std::vector<PixelRect>& parts = plainParts_[i];
        for (std::size_t k = 0; k < std::max<std::size_t>(1, parts.size()); ++k) {
            if (parts.empty())
                setClip(op.clipped, op.clip);
            else
                setClip(true, parts[k]);
            if (!op.texture) {
                SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
                // Opaque fills need no blending, which keeps large panels cheap in software.
                SDL_SetRenderDrawBlendMode(r, op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderFillRectF(r, &placed);
            } else if (op.text) {
                const SDL_Rect dst = ToSdl(op.dst);
                SDL_SetTextureAlphaMod(op.texture, op.a);
                SDL_RenderCopy(r, op.texture, nullptr, &dst);
            } else {
                const SDL_Rect src = ToSdl(op.src);
                SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
                SDL_SetTextureAlphaMod(op.texture, op.a);
                // On a GPU a picture without alpha shown whole replaces what is under it: blending it only
                // costs. (The software renderer's regions draw with the blending a picture is loaded with.)
                if (gpu)
                    SDL_SetTextureBlendMode(op.texture, shortcuts && op.a == 255 && OpaqueTexture(op.texture)
                                                            ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(r, op.texture, Empty(op.src) ? nullptr : &src, &placed);
            }
        }
        if (!op.texture || !op.text)
            ++stats_.images;
        else
            ++stats_.texts;
    }
    SDL_RenderSetClipRect(r, nullptr);
}

// ---- Redrawing only what changed (software renderer) -----------------------

void SdlRenderer::AddDirty(const PixelRect& in) {
    MergeInto(dirty_, Intersect(in, screen_));
}

bool SdlRenderer::Translated(std::size_t now, std::size_t before, const PixelRect& view, int dx, int dy) const {
    const DrawRecord& a = records_[now];
    const DrawRecord& b = lastRecords_[before];
    if (a.place != b.place || a.opCount != b.opCount) return false;
    const PixelRect kept = Intersect(view, Moved(view, dx, dy));
    for (std::uint32_t k = 0; k < a.opCount; ++k) {
        const Op& p = ops_[a.firstOp + k];
        const Op& q = lastOps_[b.firstOp + k];
        if (p.texture != q.texture || p.content != q.content || p.text != q.text || p.scaled != q.scaled ||
            p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a || !(p.src == q.src) || p.dst.w != q.dst.w ||
            p.dst.h != q.dst.h || p.dst.x != q.dst.x + dx || p.dst.y != q.dst.y + dy)
            return false;
        // Only pixels inside the view move.
        if (!Contains(view, p.pixels) || !Contains(view, q.pixels)) return false;
        // Cut the same way where the moved pixels land: by the view itself, or by a clip moving along.
        const PixelRect cp = p.clipped ? Intersect(p.clip, screen_) : screen_;
        const PixelRect cq = q.clipped ? Intersect(q.clip, screen_) : screen_;
        if (!(Intersect(cp, kept) == Intersect(Moved(cq, dx, dy), kept))) return false;
        // A scaled copy samples by where it is cut: only whole ones stay the same.
        if (p.scaled && (!Contains(cp, p.dst) || !Contains(cq, q.dst))) return false;
    }
    return true;
}

// Whether a scroll view's content moved by whole pixels with nothing else in
// it changed; then its pixels are moved and only what is newly shown (and
// whatever did not move along) is redrawn.
void SdlRenderer::TryShift(const PixelRect& view) {
    // Its bottom cover: the last plain opaque fill over all of it; nothing drawn before shows.
    std::size_t coverRec = records_.size();
    std::uint32_t coverOp = 0;
    for (std::size_t i = records_.size(); i-- > 0 && coverRec == records_.size();) {
        const DrawRecord& rec = records_[i];
        if (!Contains(rec.extent, view)) continue;
        for (std::uint32_t k = rec.opCount; k-- > 0;) {
            const Op& op = ops_[rec.firstOp + k];
            if (!op.texture && op.a == 255 && Contains(op.pixels, view)) {
                coverRec = i;
                coverOp = k;
                break;
            }
        }
    }
    if (coverRec == records_.size()) return;
    const auto coverBefore = lastIndex_.find(records_[coverRec].node);
    if (coverBefore == lastIndex_.end() || lastRecords_[coverBefore->second].signature != records_[coverRec].signature)
        return;
    const std::size_t lastCover = coverBefore->second;

    // What is drawn over the view above the cover, this frame and the last.
    auto above = [&](const std::vector<DrawRecord>& recs, const std::vector<Op>& ops, std::size_t i,
                     std::size_t cover) {
        const DrawRecord& rec = recs[i];
        if (!Overlap(rec.extent, view)) return false;
        for (std::uint32_t k = i == cover ? coverOp + 1 : 0; k < rec.opCount; ++k)
            if (Overlap(ops[rec.firstOp + k].pixels, view)) return true;
        return false;
    };
    aboveNow_.clear();
    aboveLast_.clear();
    for (std::size_t i = coverRec; i < records_.size(); ++i)
        if (above(records_, ops_, i, coverRec)) aboveNow_.push_back(i);
    for (std::size_t i = lastCover; i < lastRecords_.size(); ++i)
        if (above(lastRecords_, lastOps_, i, lastCover)) aboveLast_.push_back(i);
    if (aboveNow_.empty()) return;

    // The movement most of it shares, weighted by area.
    struct Vote {
        int dx, dy;
        std::int64_t weight;
    };
    std::vector<Vote> votes;
    for (std::size_t i : aboveNow_) {
        const auto before = lastIndex_.find(records_[i].node);
        if (before == lastIndex_.end()) continue;
        const DrawRecord& a = records_[i];
        const DrawRecord& b = lastRecords_[before->second];
        if (a.opCount != b.opCount || a.place != b.place) continue;
        // Only what the view clips is its content: a window over it does not vote.
        const Op& first = ops_[a.firstOp];
        if (!first.clipped || !Contains(view, Intersect(first.clip, screen_))) continue;
        const int dx = ops_[a.firstOp].dst.x - lastOps_[b.firstOp].dst.x;
        const int dy = ops_[a.firstOp].dst.y - lastOps_[b.firstOp].dst.y;
        const std::int64_t weight = Area(Intersect(a.extent, view));
        auto vote = std::find_if(votes.begin(), votes.end(), [&](const Vote& x) { return x.dx == dx && x.dy == dy; });
        if (vote == votes.end())
            votes.push_back({dx, dy, weight});
        else
            vote->weight += weight;
    }
    if (votes.empty()) return;
    const Vote best =
        *std::max_element(votes.begin(), votes.end(), [](const Vote& x, const Vote& y) { return x.weight < y.weight; });
    const int dx = best.dx, dy = best.dy;
    if ((dx == 0 && dy == 0) || std::abs(dx) >= view.w || std::abs(dy) >= view.h) return;
    const PixelRect kept = Intersect(view, Moved(view, dx, dy));

    // What moves along, and what would still need redrawing.
    estimate_.clear();
    pieces_.clear();
    Subtract(view, kept, pieces_);
    for (const PixelRect& p : pieces_) MergeInto(estimate_, p);
    candidates_.clear();
    bool any = false;
    std::size_t lastOrder = 0;
    moves_.assign(aboveNow_.size(), 0);
    for (std::size_t k = 0; k < aboveNow_.size(); ++k) {
        const std::size_t i = aboveNow_[k];
        const auto before = lastIndex_.find(records_[i].node);
        if (before == lastIndex_.end() || before->second <= lastCover || !Translated(i, before->second, view, dx, dy))
            continue;
        // Drawn in another order than before: the moved pixels would stack differently.
        if (any && before->second <= lastOrder) return;
        any = true;
        lastOrder = before->second;
        candidates_.push_back(i);
        moves_[k] = 1;
    }
    if (!any) return;
    // What lies over all that moves and is drawn as it was (a window over the
    // list) stays where it is: its opaque fills keep their pixels, and only
    // the rest of it over the view is drawn again, with the strip next to its
    // fills that the moved pixels would have brought out from under them.
    Shift shift{view, dx, dy, {}, {}, {}};
    std::vector<PixelRect>& keep = shift.keep;
    std::vector<PixelRect> over;  // its other pixels over the view
    std::vector<std::size_t> stillRecs;
    for (std::size_t k = 0; k < aboveNow_.size(); ++k) {
        const std::size_t i = aboveNow_[k];
        if (moves_[k]) continue;
        const auto before = lastIndex_.find(records_[i].node);
        const bool still = before != lastIndex_.end() && i > candidates_.back() &&
                           lastRecords_[before->second].signature == records_[i].signature;
        if (still) {
            stillRecs.push_back(k);
            const DrawRecord& rec = records_[i];
            for (std::uint32_t o = 0; o < rec.opCount; ++o) {
                const Op& op = ops_[rec.firstOp + o];
                const PixelRect part = Intersect(op.pixels, view);
                if (Empty(part)) continue;
                if (!op.texture && op.a == 255)
                    keep.push_back(part);
                else
                    over.push_back(part);
            }
            continue;
        }
        MergeInto(estimate_, Intersect(records_[i].extent, view));
        if (before != lastIndex_.end()) {
            const PixelRect was = Intersect(lastRecords_[before->second].extent, view);
            MergeInto(estimate_, Intersect(Moved(was, dx, dy), view));
        }
    }
    // Everything cut out of the kept fills, in pieces; past a limit the shift is not worth it.
    const auto without = [&](std::vector<PixelRect> list, const std::vector<PixelRect>& cut) {
        for (const PixelRect& c : cut) {
            piecesNext_.clear();
            for (const PixelRect& p : list) Subtract(p, c, piecesNext_);
            list.swap(piecesNext_);
            if (list.size() > kMaxPieces) return std::optional<std::vector<PixelRect>>();
        }
        return std::optional<std::vector<PixelRect>>(std::move(list));
    };
    std::vector<PixelRect> uncovered;  // the kept records' pixels that show what is under them
    for (const PixelRect& o : over) {
        auto rest = without({o}, keep);
        if (!rest) return;
        uncovered.insert(uncovered.end(), rest->begin(), rest->end());
    }
    std::vector<PixelRect> edge;
    for (const PixelRect& f : keep) edge.push_back(Intersect(Moved(f, dx, dy), kept));
    for (const PixelRect& u : uncovered) edge.push_back(Intersect(Moved(u, dx, dy), view));
    auto edgeRest = without(edge, keep);
    auto moveTo = without({kept}, keep);
    if (!edgeRest || !moveTo) return;
    for (const PixelRect& u : uncovered) shift.redraw.push_back(u);
    for (const PixelRect& e : *edgeRest)
        if (!Empty(e)) shift.redraw.push_back(e);
    shift.moveTo = std::move(*moveTo);
    for (const PixelRect& r : shift.redraw) MergeInto(estimate_, r);
    std::int64_t redraw = 0;
    for (const PixelRect& p : estimate_) redraw += Area(p);
    if (redraw * 4 > Area(view) * 3) return;

    for (std::size_t i : candidates_) moved_[i] = 1;
    std::vector<std::uint8_t> still(aboveNow_.size(), 0);
    for (std::size_t k : stillRecs) still[k] = 1;
    for (std::size_t k = 0; k < aboveNow_.size(); ++k)
        if (!moves_[k] && !still[k]) touches_[aboveNow_[k]] = 1;
    std::vector<std::uint8_t> lastStill(lastRecords_.size(), 0);
    for (std::size_t k : stillRecs) lastStill[lastIndex_.find(records_[aboveNow_[k]].node)->second] = 1;
    for (std::size_t i : aboveLast_)
        if (!lastStill[i]) touched_[i] = 1;
    shifts_.push_back(std::move(shift));
}

void SdlRenderer::FindShifts() {
    shifts_.clear();
    moved_.assign(records_.size(), 0);
    touches_.assign(records_.size(), 0);
    touched_.assign(lastRecords_.size(), 0);
    for (const View& view : views_) {
        if (!view.seen || Empty(view.rect)) continue;
        const auto last =
            std::find_if(lastViews_.begin(), lastViews_.end(), [&](const View& v) { return v.node == view.node; });
        if (last == lastViews_.end() || !last->seen || !(last->rect == view.rect)) continue;
        // Views moved one after another must not share pixels.
        if (std::any_of(shifts_.begin(), shifts_.end(), [&](const Shift& s) { return Overlap(s.view, view.rect); }))
            continue;
        TryShift(view.rect);
    }
}

void SdlRenderer::CollectDirty() {
    dirty_.clear();
    // Where an element was: inside a moved view its old pixels have moved with the rest.
    auto addBefore = [this](const PixelRect& extent) {
        bool inside = false;
        for (const Shift& s : shifts_) {
            const PixelRect part = Intersect(extent, s.view);
            if (Empty(part)) continue;
            AddDirty(Intersect(Moved(part, s.dx, s.dy), s.view));
            inside = inside || Contains(s.view, extent);
        }
        if (!inside) AddDirty(extent);
    };
    seenBefore_.assign(lastRecords_.size(), 0);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const DrawRecord& rec = records_[i];
        const auto before = lastIndex_.find(rec.node);
        if (before == lastIndex_.end()) {
            AddDirty(rec.extent);
            continue;
        }
        seenBefore_[before->second] = 1;
        if (moved_[i]) continue;
        const DrawRecord& last = lastRecords_[before->second];
        if (last.signature != rec.signature || touches_[i] || touched_[before->second]) {
            AddDirty(rec.extent);
            addBefore(last.extent);
        }
    }
    for (std::size_t i = 0; i < lastRecords_.size(); ++i)
        if (!seenBefore_[i]) addBefore(lastRecords_[i].extent);
    // What scrolls into view, and what the moved pixels cannot give.
    for (const Shift& s : shifts_) {
        pieces_.clear();
        Subtract(s.view, Moved(s.view, s.dx, s.dy), pieces_);
        for (const PixelRect& p : pieces_) AddDirty(p);
        for (const PixelRect& p : s.redraw) AddDirty(p);
    }
}

void SdlRenderer::GrowForScaledCopies() {
    // A copy drawn at another size samples its texture by where it is cut, so a
    // region must hold all of one it touches to draw it as a full redraw does.
    // One wholly painted over inside the region by a later opaque fill (a
    // window's shadow under its body) shows nothing there, cut or not.
    const auto hiddenIn = [&](std::size_t k, const PixelRect& region) {
        const PixelRect seen = Intersect(ops_[k].pixels, region);
        for (std::size_t j = k + 1; j < ops_.size(); ++j) {
            const Op& later = ops_[j];
            if (!later.texture && later.a == 255 && Contains(later.pixels, seen)) return true;
        }
        return false;
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < dirty_.size() && !grown; ++i) {
            for (std::size_t k = 0; k < ops_.size(); ++k) {
                const Op& op = ops_[k];
                if (!op.scaled || !Overlap(op.pixels, dirty_[i]) || Contains(dirty_[i], op.pixels)) continue;
                if (CanStretchAhead(op)) continue;
                if (hiddenIn(k, dirty_[i])) continue;
                const PixelRect g = Bound(dirty_[i], op.pixels);
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
                AddDirty(g);
                grown = true;
                break;
            }
        }
    }
}

// The software renderer draws a picture at another size by stretching all of
// it into a picture of that size, then blending that in as it is. Done here
// once and kept, any part of it can be drawn alone with the same pixels;
// cut by a clip, the renderer would stretch only the part and sample it
// differently. Only for large pictures in linear filtering, whole on screen.
bool SdlRenderer::CanStretchAhead(const Op& op) const {
    if (op.text || !op.scaled || !op.texture || Area(op.dst) < kStretchAheadArea) return false;
    if (op.clipped && !Contains(Intersect(op.clip, screen_), op.dst)) return false;
    if (!Contains(screen_, op.dst) || !spriteFiles_.count(op.texture)) return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    return SDL_GetTextureScaleMode(op.texture, &mode) == 0 && mode == SDL_ScaleModeLinear;
}

SDL_Texture* SdlRenderer::Stretched(const Op& op) {
    if (!CanStretchAhead(op)) return nullptr;
    Hasher key;
    key.Mix(op.texture);
    key.Mix(op.src);
    key.Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.dst.w)) << 32 |
            static_cast<std::uint32_t>(op.dst.h));
    if (auto it = stretched_.find(key.h); it != stretched_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_QueryTexture(op.texture, &format, nullptr, &tw, &th);
    // The texture's pixels, made again from its file as the texture was made.
    SDL_Surface* loaded = IMG_Load(spriteFiles_[op.texture].c_str());
    SDL_Surface* source = loaded && !SDL_HasColorKey(loaded) && !loaded->format->palette
                              ? SDL_ConvertSurfaceFormat(loaded, format, 0)
                              : nullptr;
    SDL_Surface* out =
        source ? SDL_CreateRGBSurfaceWithFormat(0, op.dst.w, op.dst.h, source->format->BitsPerPixel, format) : nullptr;
    const PixelRect whole{0, 0, tw, th};
    SDL_Rect from = ToSdl(Empty(op.src) ? whole : Intersect(op.src, whole));
    SDL_Texture* texture = nullptr;
    if (out && source->w == tw && source->h == th && SDL_SoftStretchLinear(source, &from, out, nullptr) == 0) {
        texture = SDL_CreateTextureFromSurface(window_.renderer(), out);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    if (out) SDL_FreeSurface(out);
    if (source) SDL_FreeSurface(source);
    if (loaded) SDL_FreeSurface(loaded);
    stretched_[key.h] = {texture, frame_};  // a failure is remembered too: drawn the usual way
    return texture;
}

bool SdlRenderer::MovePixels(const Shift& s) {
    SDL_Renderer* r = window_.renderer();
    SDL_RenderFlush(r);  // what is queued lands before the pixels move
    SDL_Surface* surface = SDL_GetWindowSurface(window_.window());
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w != screen_.w || surface->h != screen_.h)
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

bool SdlRenderer::BlendOver(std::uint32_t under, const Op& fill, std::uint32_t* out) {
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
    if (!scratchRenderer_ || scratch_->format->BytesPerPixel != 4) return false;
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

// Draws what shows inside a region: from its last opaque cover up, filling
// only what is not filled over later, and translucent fills over a plain
// colour as that colour's blend.
void SdlRenderer::DrawRegion(const PixelRect& region) {
    SDL_Renderer* r = window_.renderer();
    SDL_Surface* target = SDL_GetWindowSurface(window_.window());
    if (!target) return;
    const SDL_PixelFormat* format = target->format;
    items_.clear();
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const PixelRect p = Intersect(ops_[i].pixels, region);
        if (!Empty(p)) items_.push_back({static_cast<std::uint32_t>(i), p});
    }
    std::size_t start = 0;
    bool covered = false;
    for (std::size_t k = items_.size(); k-- > 0;) {
        const Op& op = ops_[items_[k].op];
        if (!op.texture && op.a == 255 && items_[k].pixels == region) {
            start = k;
            covered = true;
            break;
        }
    }
    const std::uint32_t clearPixel =
        SDL_MapRGBA(format, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
    // Which fills leave one plain colour: opaque ones, and translucent ones over one.
    for (std::size_t k = start; k < items_.size(); ++k) {
        Item& it = items_[k];
        const Op& op = ops_[it.op];
        if (op.texture) continue;
        if (op.a == 255) {
            it.plain = true;
            it.raw = SDL_MapRGBA(format, op.r, op.g, op.b, 255);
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

    // A plain fill's pixels that no later plain fill paints over.
    auto fillPlain = [&](const PixelRect& area, std::size_t from, std::uint32_t pixel) {
        pieces_.assign(1, area);
        for (std::size_t j = from; j < items_.size() && !pieces_.empty(); ++j) {
            if (!items_[j].plain || !Overlap(items_[j].pixels, area)) continue;
            piecesNext_.clear();
            for (const PixelRect& p : pieces_) Subtract(p, items_[j].pixels, piecesNext_);
            if (piecesNext_.size() > kMaxPieces) break;
            std::swap(pieces_, piecesNext_);
        }
        Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
        SDL_GetRGBA(pixel, format, &cr, &cg, &cb, &ca);
        SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (const PixelRect& p : pieces_) {
            const SDL_Rect s = ToSdl(p);
            SDL_RenderFillRect(r, &s);
        }
    };
    const SDL_Rect whole = ToSdl(region);
    SDL_RenderSetClipRect(r, &whole);
    if (!covered) fillPlain(region, 0, clearPixel);
    for (std::size_t k = start; k < items_.size(); ++k) {
        const Item& it = items_[k];
        const Op& op = ops_[it.op];
        if (it.plain) {
            fillPlain(it.pixels, k + 1, it.raw);
            ++stats_.images;
            continue;
        }
        bool hidden = false;
        for (std::size_t j = k + 1; j < items_.size() && !hidden; ++j)
            hidden = items_[j].plain && Contains(items_[j].pixels, it.pixels);
        if (hidden) continue;
        if (!op.texture) {
            const SDL_Rect s = ToSdl(it.pixels);
            SDL_SetRenderDrawColor(r, op.r, op.g, op.b, op.a);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_RenderFillRect(r, &s);
            ++stats_.images;
            continue;
        }
        const SDL_Rect clip = ToSdl(Intersect(op.clipped ? op.clip : screen_, region));
        const SDL_Rect dst = ToSdl(op.dst);
        SDL_RenderSetClipRect(r, &clip);
        if (op.text) {
            SDL_SetTextureAlphaMod(op.texture, op.a);
            SDL_RenderCopy(r, op.texture, nullptr, &dst);
            ++stats_.texts;
        } else {
            // Part of a stretched picture: its stretched whole, copied as it is.
            SDL_Texture* stretched = Contains(region, op.pixels) ? nullptr : Stretched(op);
            SDL_Texture* t = stretched ? stretched : op.texture;
            const SDL_Rect src = ToSdl(op.src);
            SDL_SetTextureColorMod(t, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(t, op.a);
            SDL_RenderCopy(r, t, stretched || Empty(op.src) ? nullptr : &src, &dst);
            ++stats_.images;
        }
        SDL_RenderSetClipRect(r, &whole);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlRenderer::DrawFrame() {
    if (generation_ != window_.rendererGeneration()) {
        // A new renderer cannot use the old one's textures.
        DropTextures();
        generation_ = window_.rendererGeneration();
        lastRecords_.clear();
        lastOps_.clear();
        lastViews_.clear();
    }
    ++frame_;
    stats_ = {};
    const int w = window_.width(), h = window_.height();
    screen_ = {0, 0, w, h};
    if (window_.renderer()) KnowFormats(TextureFormats());
    FinishTexts(true);  // rendered ahead, before the window opened
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    PrefetchFrom(visits);
    WaitForFonts();
    if (!pendingSprites_.empty()) {
        // Texts render on threads while this one has the driver ready its
        // drawing states and makes the pictures' textures.
        StartTexts(visits);
        if (!window_.retainsFrame() && warmedGeneration_ != generation_) {
            warmedGeneration_ = generation_;
            WarmPipeline();
        }
        UploadPending(visits);
        FinishTexts(true);
    }

    // What each drawn node draws this frame, to compare with the last one.
    views_.clear();
    for (const ScrollView* s : ScrollView::EnabledViews())
        if (const Node* viewport = s->Viewport()) views_.push_back({viewport, {}, false});
    records_.clear();
    ops_.clear();
    for (const UiNodeVisit& v : visits) {
        for (View& view : views_)
            if (view.node == v.node && v.clip) {
                view.rect = Intersect(Outward(*v.clip), screen_);
                view.seen = true;
            }
        if (v.alpha <= 0) continue;
        if (v.clip && !UiVisibility::Overlaps(v.screen.Bounds(), v.clip)) {
            ++stats_.culled;
            continue;
        }
        const std::size_t first = ops_.size();
        BuildOps(v);
        FinishRecord(v, first);
    }

    SDL_Surface* target = window_.retainsFrame() ? SDL_GetWindowSurface(window_.window()) : nullptr;
    const bool partial = partialRedraw && target && target->format->BytesPerPixel == 4 && target->w == w &&
                         target->h == h && !SDL_GetRenderTarget(window_.renderer());
    if (!partial) {
        DrawPlain();
        stats_.redrawnArea = 1;
    } else {
        const double screenArea = static_cast<double>(w) * static_cast<double>(h);
        bool full = lastRecords_.empty() || w != lastWidth_ || h != lastHeight_;
        std::int64_t area = 0;
        if (!full) {
            lastIndex_.clear();
            for (std::size_t i = 0; i < lastRecords_.size(); ++i)
                lastIndex_.emplace(lastRecords_[i].node, static_cast<std::uint32_t>(i));
            FindShifts();
            CollectDirty();
            GrowForScaledCopies();
            for (const PixelRect& d : dirty_) area += Area(d);
            full = static_cast<double>(area) > 0.6 * screenArea;
        }
        if (full) {
            DrawRegion(screen_);
            stats_.redrawnArea = 1;
        } else {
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
                area = 0;
                for (const PixelRect& d : dirty_) area += Area(d);
            }
            for (const PixelRect& d : dirty_) DrawRegion(d);
            stats_.redrawnArea = static_cast<float>(static_cast<double>(area) / screenArea);
            stats_.movedArea = static_cast<float>(static_cast<double>(moved) / screenArea);
        }
    }
    std::swap(records_, lastRecords_);
    std::swap(ops_, lastOps_);
    std::swap(views_, lastViews_);
    lastWidth_ = w;
    lastHeight_ = h;
    Evict();
}

}  // namespace engine
