#pragma once
// Draws the element tree into the window: canvases by sorting order, nodes in
// tree order, images with tint and opacity, texts run by run, clipped to their
// scroll views. Only what is visible is drawn. Textures of rendered text and
// of images are cached until they change or go unused.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextLayout.h"

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;
// SDL_ttf's own name for its font, declared here to keep its header out.
using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class SdlWindow;
class SdlTextMetrics;
class Image;
class Node;
class Text;
struct UiNodeVisit;

class SdlRenderer {
public:
    SdlRenderer(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Color clearColor = Color::FromBytes(24, 26, 32);
    // With a renderer that keeps the last frame (the software one), redraw only
    // the regions whose elements changed since the last frame, move a scrolled
    // list's pixels instead of redrawing them, and paint nothing that is painted
    // over. Off: every element is drawn in order, as with other renderers.
    bool partialRedraw = true;
    // With a renderer that draws everything each frame (a GPU), leave out what a
    // later opaque element paints over, draw a mostly covered one only around
    // what covers it, draw pictures without alpha unblended and copies at their
    // own size with the nearest filter. The pixels are the same either way.
    bool gpuShortcuts = true;

    // Draws one frame (the layout must be up to date); the window presents it.
    void DrawFrame();
    // After a frame is presented: the first one starts what it did not need.
    void Presented();
    // Starts decoding, on other threads, the pictures the tree as it stands
    // would draw and that are not loaded yet (the first frame calls it before
    // its update and layout, so the decoding overlaps them).
    void PrefetchSprites();
    // Before the window opens: starts decoding the pictures and rendering the
    // texts the tree as it stands would draw; the first frame takes them.
    void PrepareAhead();

    struct Stats {
        int images = 0;
        int texts = 0;
        int textTexturesMade = 0;
        int culled = 0;
        int hidden = 0;         // left out: wholly under a later opaque one (GPU drawing)
        int scaledAhead = 0;    // pictures drawn from a copy made at their size before the window opened
        float redrawnArea = 0;  // share of the screen redrawn, 0..1
        float movedArea = 0;    // share of the screen whose pixels were moved (scrolled) instead, 0..1
    };
    const Stats& lastFrame() const { return stats_; }
    int cachedTextTextures() const { return static_cast<int>(textCache_.size()); }
    // Pictures with a texture kept for drawing (ones that failed to load are remembered apart).
    int cachedPictureTextures() const;

    // Whole screen pixels; empty when w or h is not positive.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;  // tells textures apart across frames (addresses are reused)
        int width = 0;
        int height = 0;
        int ascent = 0;      // of the font it was rendered with, pixels
        float measured = 0;  // the run's width as the layout measures it, canvas units
        std::uint64_t lastUsed = 0;
    };
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // One thing drawn: a plain fill, a picture or a run of text. Pixels are
    // given as the software renderer rounds them, so frames can be compared
    // and parts of the screen redrawn exactly.
    struct Op {
        SDL_Texture* texture = nullptr;                   // none for a plain fill
        std::uint64_t content = 0;                        // what the texture shows
        Rect placed;                                      // fills and pictures as laid out (the plain path draws these)
        PixelRect dst;                                    // pixels drawn to before clipping
        PixelRect clip;                                   // when clipped
        PixelRect src;                                    // a picture's part of its texture; empty for all of it
        PixelRect pixels;                                 // dst within the clip and the screen
        std::uint8_t r = 255, g = 255, b = 255, a = 255;  // fill colour, or colour and opacity modulation
        bool clipped = false;
        bool text = false;
        bool scaled = false;  // a copy whose size differs from its source: how it samples depends on its clipping
    };
    struct DrawRecord {
        const Node* node = nullptr;
        std::uint64_t place = 0;      // its parent and sibling index
        std::uint64_t signature = 0;  // place and ops
        PixelRect extent;             // screen pixels its ops touched
        std::uint32_t firstOp = 0;
        std::uint32_t opCount = 0;
    };
    struct View {
        const Node* node = nullptr;
        PixelRect rect;  // its clip on screen
        bool seen = false;
    };
    // A scroll view's pixels moved instead of redrawn.
    struct Shift {
        PixelRect view;
        int dx = 0, dy = 0;
        std::vector<PixelRect> keep;    // opaque fills over it that keep their pixels
        std::vector<PixelRect> redraw;  // drawn again beside what scrolled in
        std::vector<PixelRect> moveTo;  // where pixels move to: its part still shown, less what is kept
    };

    void BuildOps(const UiNodeVisit& v);
    void ImageOps(const Image& image, const UiNodeVisit& v);
    void SlicedOps(const Op& whole, const Image& image, const PixelRect& tex, Vector2 scale);
    void TextOps(const Text& text, const UiNodeVisit& v);
    void AddOp(Op op);
    void FinishRecord(const UiNodeVisit& v, std::size_t firstOp);

    void DrawPlain();
    // What the plain path leaves out (wholly hidden ops) and where it draws a mostly hidden one.
    void PlanPlainParts();
    PixelRect PlainReach(const Op& op) const;
    PixelRect PlainCover(const Op& op) const;
    static bool OpaqueTexture(SDL_Texture* texture);
    void FindShifts();
    void TryShift(const PixelRect& view);
    bool Translated(std::size_t now, std::size_t before, const PixelRect& view, int dx, int dy) const;
    void CollectDirty();
    void AddDirty(const PixelRect& r);
    void GrowForScaledCopies();
    bool MovePixels(const Shift& s);
    void DrawRegion(const PixelRect& region);
    bool CanStretchAhead(const Op& op) const;
    SDL_Texture* Stretched(const Op& op);
    struct StretchedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, StretchedTexture> stretched_;  // by picture, part and size
    std::unordered_map<SDL_Texture*, std::string> spriteFiles_;
    // The colour a translucent fill gives over a plain one, as the software
    // renderer blends it; false when it cannot be drawn as a plain fill.
    bool BlendOver(std::uint32_t under, const Op& fill, std::uint32_t* out);

    SDL_Texture* LoadSprite(const std::string& file, std::uint64_t revision, int* width, int* height,
                            const std::string* scaledKey = nullptr);
    // A picture drawn whole at a fixed size much smaller than its file may get
    // a copy of that size made ahead; these find and draw it.
    static bool ScalesAhead(const Image& image, const Rect& box, int* width, int* height);
    static std::string ScaledName(const std::string& file, int width, int height);  // its cache key
    std::string ScaledCopy(const Image& image,
                           const Rect& box) const;  // the key of a copy made or on its way; empty: none
    SDL_Texture* SpriteFor(const Image& image, const Rect& box, int* width, int* height, bool* scaled);
    static SDL_Surface* ScaledTo(SDL_Surface* picture, int width, int height);
    const CachedTexture* TextTexture(const std::string& utf8, float fontSize, int pixelSize, bool bold, bool italic,
                                     std::uint32_t rgb);
    TTF_Font* FontAt(int pixelSize, bool bold, bool italic, int font = 0);
    // A run drawn with the main font, and with the symbol font where the main one lacks a glyph.
    // A run cut into pieces of one font each, with the fonts to draw them in.
    struct Pieces {
        std::vector<std::pair<TTF_Font*, std::string>> parts;
        bool single = false;  // one piece in the main font
    };
    Pieces Split(const std::string& utf8, int pixelSize, bool bold, bool italic);
    // Draws the pieces; touches nothing but their fonts, so runs whose fonts differ can be drawn at once.
    static SDL_Surface* Compose(const Pieces& pieces, std::uint32_t rgb, int* ascent);
    // A text texture asked for while collecting (see RenderTextsAhead).
    struct TextRequest {
        std::string key, utf8;
        float fontSize = 0;
        int pixelSize = 0;
        bool bold = false, italic = false;
        std::uint32_t rgb = 0;
    };
    bool collecting_ = false;
    std::vector<TextRequest> requests_;
    const CachedTexture* MakeTextTexture(const std::string& key, SDL_Surface* s, int ascent, const std::string& utf8,
                                         float fontSize, bool bold, bool italic);
    SDL_Surface* RenderRun(const std::string& utf8, int pixelSize, bool bold, bool italic, std::uint32_t rgb,
                           int* ascent);
    void DropTextures();
    void DropScratch();
    void Evict();

    SdlWindow& window_;
    std::shared_ptr<const SdlTextMetrics> metrics_;
    int generation_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t nextTextureId_ = 1;
    Stats stats_;
    std::unordered_map<std::string, CachedTexture> textCache_;
    std::string keyBuffer_;               // reused so a cache hit allocates nothing
    std::vector<TextLine> visibleLines_;  // a typing text's lines, cut this frame
    std::unordered_map<std::string, SpriteTexture> spriteCache_;
    std::unordered_set<std::string> scaledFiles_;  // pictures with a copy made at a drawn size
    // Pictures being decoded, by file; LoadSprite takes them when they are drawn.
    std::unordered_map<std::string, std::future<SDL_Surface*>> pendingSprites_;
    // Fonts getting ready on other threads (see SdlTextMetrics::Warm); each is
    // used here only once it is.
    std::vector<std::future<void>> warmingFonts_;
    std::vector<TTF_Font*> warmLater_;  // sizes the scene has but its first frame does not show
    std::unordered_map<int, bool> warmedFonts_;
    void PrefetchFrom(const std::vector<UiNodeVisit>& visits);
    // Drawn this frame: not fully transparent and not clipped away.
    static bool Shown(const UiNodeVisit& v);
    // Calls `start` once for each shown picture's file that is neither made nor being decoded.
    void ForEachPictureToDecode(const std::vector<UiNodeVisit>& visits,
                                const std::function<void(const std::string&)>& start);
    // The font of that size, the first time it is asked for; null after (it is warming or warm).
    TTF_Font* FontToWarm(int px, bool bold, bool italic);
    std::vector<std::uint32_t> TextureFormats() const;
    static SDL_Surface* ToTextureFormat(SDL_Surface* decoded, const std::vector<std::uint32_t>& formats);
    void WaitForFonts();
    // Renders the texts of the frame while pictures decode, so both happen at once.
    void RenderTextsAhead(const std::vector<UiNodeVisit>& visits);
    // The same in two halves: threads started, then their results made textures
    // (or dropped when there is no renderer, or the text is cached by then).
    void StartTexts(const std::vector<UiNodeVisit>& visits);
    void FinishTexts(bool makeTextures);
    struct TextJob;
    // The jobs by font size and style, their fonts open.
    std::unordered_map<int, std::vector<TextJob*>> CollectTextJobs(const std::vector<UiNodeVisit>& visits);
    std::future<void> ahead_;       // PrepareAhead's thread
    std::future<void> aheadFonts_;  // its texts rendered and fonts warmed
    // Makes the textures of the shown pictures that are being decoded.
    void UploadPending(const std::vector<UiNodeVisit>& visits);
    void WarmPipeline();
    int warmedGeneration_ = -1;
    struct TextJob {
        TextRequest request;
        Pieces pieces;
        SDL_Surface* surface = nullptr;
        int ascent = 0;
    };
    std::vector<TextJob> textJobs_;  // not grown while its threads run
    std::vector<std::future<void>> textDrawing_;
    // The texture formats of the window's renderer, which decoding threads wait for.
    void KnowFormats(std::vector<std::uint32_t> formats);
    std::promise<std::vector<std::uint32_t>> formatsPromise_;
    std::shared_future<std::vector<std::uint32_t>> formats_ = formatsPromise_.get_future().share();
    bool formatsKnown_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;

    // This frame's and the last frame's drawing, in drawing order.
    std::vector<DrawRecord> records_, lastRecords_;
    std::vector<Op> ops_, lastOps_;
    std::vector<std::vector<PixelRect>> plainParts_;
    std::vector<std::uint8_t> plainSkip_;
    std::unordered_map<SDL_Texture*, bool> filters_;  // this frame's textures: all drawn at their own size
    std::vector<View> views_, lastViews_;
    std::unordered_map<const Node*, std::uint32_t> lastIndex_;  // node -> index in lastRecords_
    PixelRect screen_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;

    std::vector<Shift> shifts_;
    std::vector<std::uint8_t> moved_;    // per record: its pixels move with a shift
    std::vector<std::uint8_t> touches_;  // per record: draws over a shifted view above its cover
    std::vector<std::uint8_t> touched_;  // the same per last frame's record
    std::vector<PixelRect> dirty_;
    std::vector<std::size_t> aboveNow_, aboveLast_, candidates_;
    std::vector<std::uint8_t> moves_;  // per aboveNow_ entry
    std::vector<PixelRect> estimate_;
    std::vector<std::uint8_t> seenBefore_;
    PixelRect visitClip_;  // of the visit whose ops are being built
    bool visitClipped_ = false;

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
