#include "platform/sdl/SdlPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/io/Sprite.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"

namespace engine {
namespace {

// Pictures stretched ahead (see CanStretchAhead) from this many pixels; smaller ones are drawn whole.
constexpr std::int64_t kStretchAheadArea = std::int64_t{128} * 128;
// Pictures drawn at least this large (in pixels) may be made at their drawn size ahead.
constexpr double kScaleAheadArea = 512.0 * 384.0;

bool Shown(const UiNodeVisit& v) {
    return v.alpha > 0 && (!v.clip || UiVisibility::Overlaps(v.screen.Bounds(), v.clip));
}

}  // namespace

SdlPictures::SdlPictures(SdlWindow& window) : window_(window) {}

SdlPictures::~SdlPictures() {
    KnowFormats({});  // a decode waiting for them finishes
    for (auto& [file, decoding] : pending_)
        if (SDL_Surface* done = decoding.get()) SDL_FreeSurface(done);
    DropTextures();
}

void SdlPictures::DropTextures() {
    for (auto& [k, t] : cache_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : stretched_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    cache_.clear();
    files_.clear();
    stretched_.clear();
}

int SdlPictures::Evict(std::uint64_t unusedFrames) {
    const std::size_t before = cache_.size() + stretched_.size();
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (frame_ - it->second.lastUsed > unusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    // An advertisement's frames are a hundred pictures, and a whole evening opens every window
    // once. The stretched copies went above: one is used only in a frame its picture is, so none
    // outlives its picture and none can be found again under a reused texture address. A
    // picture that failed to load stays remembered.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.texture && frame_ - it->second.lastUsed > unusedFrames) {
            files_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    return static_cast<int>(before - cache_.size() - stretched_.size());
}

int SdlPictures::cachedTextures() const {
    return static_cast<int>(
        std::count_if(cache_.begin(), cache_.end(), [](const auto& e) { return e.second.texture; }));
}

SDL_Texture* SdlPictures::Load(const std::string& file, std::uint64_t revision, int* width, int* height,
                               const std::string* scaledKey) {
    // A picture rewritten under the same name comes with a new revision and is read again.
    const std::string key = scaledKey ? *scaledKey : revision ? file + '\n' + std::to_string(revision) : file;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Texture s;
        if (auto pending = pending_.find(scaledKey ? key : file); pending != pending_.end()) {
            // Decoded on another thread; the texture is made here as IMG_LoadTexture would.
            KnowWindowFormats();
            SDL_Surface* decoded = pending->second.get();
            pending_.erase(pending);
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
            files_[s.texture] = file;
        }
        it = cache_.emplace(key, s).first;  // a failure is remembered too: one line per file
    }
    it->second.lastUsed = frame_;
    *width = it->second.width;
    *height = it->second.height;
    return it->second.texture;
}

void SdlPictures::KnowFormats(std::vector<std::uint32_t> formats) {
    if (formatsKnown_) return;
    formatsKnown_ = true;
    formatsPromise_.set_value(std::move(formats));
}

void SdlPictures::KnowWindowFormats() {
    if (window_.renderer()) KnowFormats(TextureFormats());
}

std::vector<std::uint32_t> SdlPictures::TextureFormats() const {
    SDL_RendererInfo info{};
    if (!window_.renderer() || SDL_GetRendererInfo(window_.renderer(), &info) != 0) return {};
    return std::vector<std::uint32_t>(info.texture_formats, info.texture_formats + info.num_texture_formats);
}

SDL_Surface* SdlPictures::ToTextureFormat(SDL_Surface* decoded, const std::vector<std::uint32_t>& formats) {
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

SDL_Surface* SdlPictures::ScaledTo(SDL_Surface* picture, int width, int height) {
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

void SdlPictures::ForEachToDecode(const std::vector<UiNodeVisit>& visits,
                                  const std::function<void(const std::string&)>& start) {
    for (const UiNodeVisit& v : visits) {
        if (!Shown(v)) continue;
        v.node->ForEachComponent<const Image>([&](const Image* image) {
            if (!image->IsActiveAndEnabled() || !image->sprite || image->sprite->file.empty()) return;
            const std::string& file = image->sprite->file;
            if (scaledFiles_.count(file) && !ScaledCopy(*image, image->FitRect(v.screen.Bounds())).empty())
                return;  // its copy made ahead is drawn
            if (!cache_.count(file) && !pending_.count(file)) start(file);
        });
    }
}

bool SdlPictures::ScalesAhead(const Image& image, const Rect& box, int* width, int* height) {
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

std::string SdlPictures::ScaledName(const std::string& file, int width, int height) {
    return file + "\n@" + std::to_string(width) + "x" + std::to_string(height);
}

std::string SdlPictures::ScaledCopy(const Image& image, const Rect& box) const {
    int w = 0, h = 0;
    if (scaledFiles_.empty() || !image.sprite || !scaledFiles_.count(image.sprite->file) ||
        !ScalesAhead(image, box, &w, &h))
        return {};
    std::string key = ScaledName(image.sprite->file, w, h);
    return cache_.count(key) || pending_.count(key) ? key : std::string();
}

SDL_Texture* SdlPictures::SpriteFor(const Image& image, const Rect& box, int* width, int* height, bool* scaled) {
    *scaled = false;
    if (!image.sprite) return nullptr;
    if (const std::string key = ScaledCopy(image, box); !key.empty()) {
        if (SDL_Texture* t = Load(image.sprite->file, 0, width, height, &key)) {
            *scaled = true;
            return t;
        }
    }
    return Load(image.sprite->file, image.sprite->revision, width, height);
}

void SdlPictures::Prefetch(const std::vector<UiNodeVisit>& visits) {
    // Before the window opens the pictures decode all the same; converting
    // them waits until the renderer says which formats it takes.
    KnowWindowFormats();
    ForEachToDecode(visits, [&](const std::string& file) {
        // IMG_Load reads and decodes one file on its own; nothing else is shared.
        pending_.emplace(file, std::async(std::launch::async, [file, formats = formats_] {
                             SDL_Surface* decoded = IMG_Load(file.c_str());
                             return ToTextureFormat(decoded, formats.get());
                         }));
    });
}

std::vector<SdlPictures::Decode> SdlPictures::PlanAhead(const std::vector<UiNodeVisit>& visits) {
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
            if (cache_.count(key) || pending_.count(key)) return;
            Decode& d = decodes.emplace_back();
            d.file = image->sprite->file;
            d.width = w;
            d.height = h;
            pending_.emplace(key, d.done.get_future());
        });
    }
    ForEachToDecode(visits, [&](const std::string& file) {
        Decode& d = decodes.emplace_back();
        d.file = file;
        pending_.emplace(file, d.done.get_future());
    });
    return decodes;
}

void SdlPictures::DecodeAll(std::vector<Decode>& decodes) {
    // Converted to what a GPU renderer takes before it says so (any other
    // format is converted when the texture is made).
    const std::vector<std::uint32_t> likely = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                               SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888};
    for (Decode& d : decodes) {
        d.surface = ToTextureFormat(IMG_Load(d.file.c_str()), likely);
        if (d.surface && d.width > 0) d.surface = ScaledTo(d.surface, d.width, d.height);
    }
    for (Decode& d : decodes) d.done.set_value(d.surface);
}

void SdlPictures::UploadPending(const std::vector<UiNodeVisit>& visits) {
    for (const UiNodeVisit& v : visits)
        v.node->ForEachComponent<const Image>([&](const Image* image) {
            if (!image->IsActiveAndEnabled() || !image->sprite) return;
            const Rect box = image->FitRect(v.screen.Bounds());
            const std::string key = ScaledCopy(*image, box);
            if (!pending_.count(image->sprite->file) && (key.empty() || !pending_.count(key))) return;
            int w = 0, h = 0;
            bool scaled = false;
            SpriteFor(*image, box, &w, &h, &scaled);
        });
}

bool SdlPictures::CanStretchAhead(const DrawOp& op, const PixelRect& screen) const {
    if (op.text || !op.scaled || !op.texture || px::Area(op.dst) < kStretchAheadArea) return false;
    if (op.clipped && !px::Contains(px::Intersect(op.clip, screen), op.dst)) return false;
    if (!px::Contains(screen, op.dst) || !files_.count(op.texture)) return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    return SDL_GetTextureScaleMode(op.texture, &mode) == 0 && mode == SDL_ScaleModeLinear;
}

SDL_Texture* SdlPictures::Stretched(const DrawOp& op, const PixelRect& screen) {
    if (!CanStretchAhead(op, screen)) return nullptr;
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
    SDL_Surface* loaded = IMG_Load(files_[op.texture].c_str());
    SDL_Surface* source = loaded && !SDL_HasColorKey(loaded) && !loaded->format->palette
                              ? SDL_ConvertSurfaceFormat(loaded, format, 0)
                              : nullptr;
    SDL_Surface* out =
        source ? SDL_CreateRGBSurfaceWithFormat(0, op.dst.w, op.dst.h, source->format->BitsPerPixel, format) : nullptr;
    const PixelRect whole{0, 0, tw, th};
    SDL_Rect from = px::ToSdl(px::Empty(op.src) ? whole : px::Intersect(op.src, whole));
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

}  // namespace engine
