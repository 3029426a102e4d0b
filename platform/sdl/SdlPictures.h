#pragma once
// Pictures made into textures: decoded on other threads ahead of the frame
// that draws them, converted there to a format the renderer takes, a large
// one drawn much smaller made at its drawn size before the window opens, and
// kept until unused. Also the whole stretched copies the software renderer's
// partial redraw draws parts of.
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/DrawList.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlWindow;
class Image;
struct UiNodeVisit;

class SdlPictures {
public:
    explicit SdlPictures(SdlWindow& window);
    ~SdlPictures();
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures& operator=(const SdlPictures&) = delete;

    // The texture an image draws in that box (a copy made at that size when
    // there is one: `scaled`), its size; null when it has none or it failed.
    SDL_Texture* SpriteFor(const Image& image, const Rect& box, int* width, int* height, bool* scaled);
    // Starts decoding the shown pictures that are neither made nor on their way.
    void Prefetch(const std::vector<UiNodeVisit>& visits);
    // Makes the textures of the shown pictures that are being decoded.
    void UploadPending(const std::vector<UiNodeVisit>& visits);
    bool AnyPending() const { return !pending_.empty(); }

    // Decodes planned before the window opens and done on the thread that
    // prepares the first frame.
    struct Decode {
        std::string file;
        int width = 0, height = 0;  // the size to make it at; 0: its own
        std::promise<SDL_Surface*> done;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Decode> PlanAhead(const std::vector<UiNodeVisit>& visits);
    static void DecodeAll(std::vector<Decode>& decodes);

    // The texture formats of the window's renderer, which decoding threads wait for.
    void KnowFormats(std::vector<std::uint32_t> formats);
    void KnowWindowFormats();

    // The software renderer draws a picture at another size by stretching all
    // of it, then blending that in; a stretched whole kept here lets a part of
    // it be drawn alone with the same pixels (large pictures, linear filter).
    bool CanStretchAhead(const DrawOp& op, const PixelRect& screen) const;
    SDL_Texture* Stretched(const DrawOp& op, const PixelRect& screen);

    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    int cachedTextures() const;
    // Textures given back: those unused for that many frames. Returns how many.
    int Evict(std::uint64_t unusedFrames);
    void DropTextures();

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* Load(const std::string& file, std::uint64_t revision, int* width, int* height,
                      const std::string* scaledKey = nullptr);
    // A picture drawn whole at a fixed size much smaller than its file may get
    // a copy of that size made ahead; these find and draw it.
    static bool ScalesAhead(const Image& image, const Rect& box, int* width, int* height);
    static std::string ScaledName(const std::string& file, int width, int height);  // its cache key
    std::string ScaledCopy(const Image& image, const Rect& box) const;  // the key of a copy made or on its way
    static SDL_Surface* ScaledTo(SDL_Surface* picture, int width, int height);
    std::vector<std::uint32_t> TextureFormats() const;
    static SDL_Surface* ToTextureFormat(SDL_Surface* decoded, const std::vector<std::uint32_t>& formats);
    // Calls `start` once for each shown picture's file that is neither made nor being decoded.
    void ForEachToDecode(const std::vector<UiNodeVisit>& visits, const std::function<void(const std::string&)>& start);

    SdlWindow& window_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Texture> cache_;
    std::unordered_map<SDL_Texture*, std::string> files_;
    std::unordered_set<std::string> scaledFiles_;  // pictures with a copy made at a drawn size
    // Pictures being decoded, by file; Load takes them when they are drawn.
    std::unordered_map<std::string, std::future<SDL_Surface*>> pending_;
    std::promise<std::vector<std::uint32_t>> formatsPromise_;
    std::shared_future<std::vector<std::uint32_t>> formats_ = formatsPromise_.get_future().share();
    bool formatsKnown_ = false;
    struct StretchedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, StretchedTexture> stretched_;  // by picture, part and size
};

}  // namespace engine
