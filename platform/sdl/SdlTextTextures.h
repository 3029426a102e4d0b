#pragma once
// Texts made into textures: the fonts at each drawn size and style, runs
// rendered in their colour (with the symbol font where the main one lacks a
// glyph) and kept until unused, and the threads that render a frame's new
// runs, and give each new font size its first look, while the frame goes on.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
// SDL_ttf's own name for its font, declared here to keep its header out.
using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class SdlWindow;
class SdlTextMetrics;
class Node;
class Text;
struct UiNodeVisit;

class SdlTextTextures {
public:
    SdlTextTextures(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics);
    ~SdlTextTextures();
    SdlTextTextures(const SdlTextTextures&) = delete;
    SdlTextTextures& operator=(const SdlTextTextures&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;  // tells textures apart across frames (addresses are reused)
        int width = 0;
        int height = 0;
        int ascent = 0;      // of the font it was rendered with, pixels
        float measured = 0;  // the run's width as the layout measures it, canvas units
        std::uint64_t lastUsed = 0;
    };
    // The run's texture, made now if needed; null when it cannot be drawn, and
    // while collecting (the run is noted for the text threads instead).
    const Texture* Get(const std::string& utf8, float fontSize, int pixelSize, bool bold, bool italic,
                       std::uint32_t rgb);

    // One text job: a run asked for while collecting, rendered on a thread.
    struct Request {
        std::string key, utf8;
        float fontSize = 0;
        int pixelSize = 0;
        bool bold = false, italic = false;
        std::uint32_t rgb = 0;
    };
    struct Pieces {  // a run cut into pieces of one font each, with the fonts to draw them in
        std::vector<std::pair<TTF_Font*, std::string>> parts;
        bool single = false;  // one piece in the main font
    };
    struct Job {
        Request request;
        Pieces pieces;
        SDL_Surface* surface = nullptr;
        int ascent = 0;
    };
    using JobsByFont = std::unordered_map<int, std::vector<Job*>>;
    // The runs `drawTexts` asks for that are not made yet, as jobs by font size
    // and style, their fonts open (fonts are opened on this thread only).
    JobsByFont Collect(const std::function<void()>& drawTexts);
    // Each size and style draws on its own thread: its fonts are its own.
    void Start(const JobsByFont& jobs);
    // Waits for the jobs and makes their textures (or drops them when there
    // is no renderer, or the text is cached by then).
    void Finish(bool makeTextures);
    // Renders jobs on the calling thread (the thread that prepares the first frame).
    static void Render(const std::vector<Job*>& jobs);
    // Finish waits for this too: the prepared texts are done.
    void AwaitAhead(std::future<void> done) { ahead_ = std::move(done); }

    // The font of that size, the first time it is asked for; null after (it is warming or warm).
    TTF_Font* FontToWarm(int px, bool bold, bool italic);
    // Gives each font size the shown texts use its first look on another thread.
    void WarmShown(const std::vector<UiNodeVisit>& visits);
    // Sizes the scene has but its first frame does not show, warmed once it is on screen.
    void WarmLater(TTF_Font* font) { warmLater_.push_back(font); }
    void Presented();
    void WaitForFonts();

    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    // Textures made since the last call.
    int TakeMade() { return std::exchange(made_, 0); }
    int cached() const { return static_cast<int>(cache_.size()); }
    // Textures unused for that many frames given back; how many.
    int Evict(std::uint64_t unusedFrames);
    void DropTextures();

private:
    TTF_Font* FontAt(int pixelSize, bool bold, bool italic, int font = 0);
    Pieces Split(const std::string& utf8, int pixelSize, bool bold, bool italic);
    // Draws the pieces; touches nothing but their fonts, so runs whose fonts differ can be drawn at once.
    static SDL_Surface* Compose(const Pieces& pieces, std::uint32_t rgb, int* ascent);
    const Texture* Make(const std::string& key, SDL_Surface* s, int ascent, const std::string& utf8, float fontSize,
                        bool bold, bool italic);

    SdlWindow& window_;
    std::shared_ptr<const SdlTextMetrics> metrics_;
    std::uint64_t frame_ = 0;
    std::uint64_t nextId_ = 1;
    int made_ = 0;
    std::unordered_map<std::string, Texture> cache_;
    std::string keyBuffer_;  // reused so a cache hit allocates nothing
    std::unordered_map<int, TTF_Font*> fonts_;
    bool collecting_ = false;
    std::vector<Request> requests_;
    std::vector<Job> jobs_;  // not grown while its threads run
    std::vector<std::future<void>> drawing_;
    std::future<void> ahead_;
    // Fonts getting ready on other threads (see SdlTextMetrics::Warm); each is
    // used here only once it is.
    std::vector<std::future<void>> warming_;
    std::vector<TTF_Font*> warmLater_;
    std::unordered_map<int, bool> warmed_;
};

}  // namespace engine
