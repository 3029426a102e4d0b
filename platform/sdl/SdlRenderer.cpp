#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <mutex>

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

namespace engine {
namespace {

using px::Byte;
using px::Cut;

constexpr std::uint64_t kUnusedFramesBeforeEviction = 120;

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

// Drawn this frame: not fully transparent and not clipped away.
bool Shown(const UiNodeVisit& v) {
    return v.alpha > 0 && (!v.clip || UiVisibility::Overlaps(v.screen.Bounds(), v.clip));
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics)
    : window_(window),
      generation_(window.rendererGeneration()),
      pictures_(window),
      texts_(window, std::move(metrics)),
      gpu_(window),
      partial_(window, pictures_) {
    MakeSharedPixelFormats();
}

SdlRenderer::~SdlRenderer() {
    texts_.WaitForFonts();
    pictures_.KnowFormats({});  // a decode waiting for them finishes
    texts_.Finish(false);
    if (ahead_.valid()) ahead_.get();
}

void SdlRenderer::PrefetchSprites() {
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    pictures_.Prefetch(visits);
    texts_.WarmShown(visits);
}

void SdlRenderer::Presented() {
    texts_.Presented();
}

SdlTextTextures::JobsByFont SdlRenderer::CollectTexts(const std::vector<UiNodeVisit>& visits) {
    // Collected as drawing would ask for them; what drawing adds meanwhile is dropped.
    const std::size_t keep = now_.ops.size();
    const Stats before = stats_;
    auto jobs = texts_.Collect([&] {
        for (const UiNodeVisit& v : visits) {
            if (!Shown(v)) continue;
            visitClipped_ = v.clip.has_value();
            visitClip_ = v.clip ? px::Outward(*v.clip) : PixelRect{};
            v.node->ForEachComponent<const Text>([&](const Text* t) {
                if (t->IsActiveAndEnabled()) TextOps(*t, v);
            });
        }
    });
    now_.ops.resize(keep);
    stats_ = before;
    return jobs;
}

void SdlRenderer::WarmSceneFonts(const std::vector<UiNodeVisit>& visits) {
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
            if (TTF_Font* f = texts_.FontToWarm(px, text->bold, text->italic)) texts_.WarmLater(f);
        });
    }
}

void SdlRenderer::PrepareAhead() {
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    std::vector<SdlTextTextures::Job*> texts;
    for (auto& [font, group] : CollectTexts(visits)) texts.insert(texts.end(), group.begin(), group.end());
    WarmSceneFonts(visits);
    std::vector<SdlPictures::Decode> decodes = pictures_.PlanAhead(visits);
    // One thread for all of it: the window opening has the other core. The
    // texts are done first, so drawing may use their fonts while the pictures
    // decode.
    std::promise<void> fontsDone;
    texts_.AwaitAhead(fontsDone.get_future());
    ahead_ = std::async(std::launch::async, [texts = std::move(texts), decodes = std::move(decodes),
                                             fontsDone = std::move(fontsDone)]() mutable {
        SdlTextTextures::Render(texts);
        fontsDone.set_value();
        SdlPictures::DecodeAll(decodes);
    });
}

void SdlRenderer::MakePending(const std::vector<UiNodeVisit>& visits) {
    // Texts render on threads while this one has the driver ready its
    // drawing states and makes the pictures' textures.
    texts_.Start(CollectTexts(visits));
    if (!window_.retainsFrame() && warmedGeneration_ != generation_) {
        warmedGeneration_ = generation_;
        gpu_.WarmPipeline();
    }
    pictures_.UploadPending(visits);
    texts_.Finish(true);
}

void SdlRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    const int freed = pictures_.Evict(kUnusedFramesBeforeEviction) + texts_.Evict(kUnusedFramesBeforeEviction);
#if defined(__GLIBC__)
    // Pixels freed here were mostly allocated on the decoding and text threads, whose heaps
    // keep freed memory for themselves: it goes back to the system, or the program keeps the
    // largest screen it ever showed.
    if (freed > 0) malloc_trim(0);
#else
    static_cast<void>(freed);
#endif
}

// ---- What each element draws ----------------------------------------------

void SdlRenderer::AddOp(DrawOp op) {
    // Kept when it covers no whole pixel: other renderers may still draw part of one.
    op.pixels = px::Intersect(op.dst, op.clipped ? px::Intersect(op.clip, now_.screen) : now_.screen);
    now_.ops.push_back(op);
}

void SdlRenderer::FillOps(const Image& image, Rect& box, PixelRect& src) const {
    // A filled image shows its part of the box and of the picture.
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

void SdlRenderer::ImageOps(const Image& image, const UiNodeVisit& v) {
    const Color c = Graphic::Multiply(image.DrawColor(), Color{1, 1, 1, v.alpha});
    if (c.a <= 0) return;
    Rect box = image.FitRect(v.screen.Bounds());
    int texWidth = 0, texHeight = 0;
    bool scaledAhead = false;
    SDL_Texture* tex = pictures_.SpriteFor(image, box, &texWidth, &texHeight, &scaledAhead);
    // A copy made at the drawn size is drawn whole; otherwise the sprite names its part of the file.
    PixelRect src{0, 0, image.sprite ? image.sprite->width : 0, image.sprite ? image.sprite->height : 0};
    if (scaledAhead) {
        src = {0, 0, texWidth, texHeight};
        ++stats_.scaledAhead;
    }
    if (image.type == ImageType::Filled) FillOps(image, box, src);
    if (box.width <= 0 || box.height <= 0) return;
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) || !std::isfinite(box.height))
        return;
    DrawOp op;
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
        const PixelRect drawn = part ? px::Intersect(src, whole) : whole;
        if (px::Empty(drawn)) return;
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

void SdlRenderer::SlicedOps(const DrawOp& whole, const Image& image, const PixelRect& tex, Vector2 scale) {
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
            DrawOp op = whole;
            op.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            // Cut at shared edges so neighbouring cells meet without a gap or an overlap; cutting each
            // cell's own position and size apart would leave a seam between them.
            op.dst = {Cut(dstX[col]), Cut(dstY[row]), Cut(dstX[col + 1]) - Cut(dstX[col]),
                      Cut(dstY[row + 1]) - Cut(dstY[row])};
            op.placed = {static_cast<float>(op.dst.x), static_cast<float>(op.dst.y), static_cast<float>(op.dst.w),
                         static_cast<float>(op.dst.h)};
            if (px::Empty(op.src) || px::Empty(op.dst)) continue;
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
            const SdlTextTextures::Texture* t =
                run.text.empty() ? nullptr : texts_.Get(run.text, text.fontSize, px, run.bold, run.italic, rgb);
            if (!t) continue;
            const float width = t->measured * sx;
            // Drawn at its own width unless the font's hinting made it noticeably wider or
            // narrower than the layout measured: unscaled copies are much cheaper.
            const bool fits = std::fabs(static_cast<float>(t->width) - width) <= std::max(2.0f, width * 0.03f);
            DrawOp op;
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
    visitClip_ = v.clip ? px::Outward(*v.clip) : PixelRect{};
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
    const std::vector<DrawOp>& ops = now_.ops;
    if (ops.size() == firstOp) return;
    DrawRecord rec;
    rec.node = v.node;
    rec.firstOp = static_cast<std::uint32_t>(firstOp);
    rec.opCount = static_cast<std::uint32_t>(ops.size() - firstOp);
    // Its place among its siblings: a window brought to the front changes how it overlaps the others.
    Hasher place;
    place.Mix(v.node->parent());
    place.Mix(static_cast<std::uint64_t>(v.node->GetSiblingIndex()));
    rec.place = place.h;
    Hasher sig = place;
    for (std::size_t i = firstOp; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        sig.Mix(op.texture);
        sig.Mix(op.content);
        sig.Mix(op.dst);
        sig.Mix(op.clipped ? op.clip : PixelRect{-1, -1, -1, -1});
        sig.Mix(op.src);
        sig.Mix(std::uint64_t{op.r} | std::uint64_t{op.g} << 8 | std::uint64_t{op.b} << 16 | std::uint64_t{op.a} << 24 |
                std::uint64_t{op.text} << 32 | std::uint64_t{op.scaled} << 33);
        rec.extent = px::Bound(rec.extent, op.pixels);
    }
    rec.signature = sig.h;
    now_.records.push_back(rec);
}

void SdlRenderer::BuildFrame(const std::vector<UiNodeVisit>& visits) {
    // What each drawn node draws this frame, to compare with the last one.
    now_.Clear();
    now_.screen = {0, 0, window_.width(), window_.height()};
    for (const ScrollView* s : ScrollView::EnabledViews())
        if (const Node* viewport = s->Viewport()) now_.views.push_back({viewport, {}, false});
    for (const UiNodeVisit& v : visits) {
        for (ViewRect& view : now_.views)
            if (view.node == v.node && v.clip) {
                view.rect = px::Intersect(px::Outward(*v.clip), now_.screen);
                view.seen = true;
            }
        if (v.alpha <= 0) continue;
        if (v.clip && !UiVisibility::Overlaps(v.screen.Bounds(), v.clip)) {
            ++stats_.culled;
            continue;
        }
        const std::size_t first = now_.ops.size();
        BuildOps(v);
        FinishRecord(v, first);
    }
}

void SdlRenderer::DrawFrame() {
    Draw(true);
}

bool SdlRenderer::DrawIfChanged() {
    return Draw(false);
}

bool SdlRenderer::Draw(bool always) {
    if (generation_ != window_.rendererGeneration()) {
        // A new renderer cannot use the old one's textures.
        texts_.DropTextures();
        pictures_.DropTextures();
        generation_ = window_.rendererGeneration();
        last_.Clear();
        invalid_ = true;
    }
    ++frame_;
    texts_.SetFrame(frame_);
    pictures_.SetFrame(frame_);
    stats_ = {};
    texts_.TakeMade();
    pictures_.KnowWindowFormats();
    texts_.Finish(true);  // rendered ahead, before the window opened
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    pictures_.Prefetch(visits);
    texts_.WarmShown(visits);
    texts_.WaitForFonts();
    if (pictures_.AnyPending()) MakePending(visits);
    BuildFrame(visits);
    const Way way{clearColor, partialRedraw, gpuShortcuts};
    if (!always && !invalid_ && way == lastWay_ && now_.SameAs(last_)) {
        // The records are those of the frame on screen: the pixels would be too.
        Evict();
        return false;
    }
    // A GPU frame is drawn whole anyway; the software renderer's surface kept its pixels, and
    // presenting it gives the window all of them again.
    invalid_ = false;
    lastWay_ = way;
    if (partialRedraw && partial_.Possible(now_.screen.w, now_.screen.h)) {
        partial_.Draw(now_, last_, clearColor, stats_);
    } else {
        gpu_.shortcuts = gpuShortcuts;
        gpu_.Draw(now_, clearColor, stats_);
        stats_.redrawnArea = 1;
    }
    stats_.drawn = true;
    stats_.textTexturesMade = texts_.TakeMade();
    std::swap(now_, last_);
    Evict();
    return true;
}

}  // namespace engine
