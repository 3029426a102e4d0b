// Renders the gallery in a real window (the test command provides a display)
// and looks at the pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "tools/ui_gallery/Gallery.h"

using namespace engine;

namespace {

struct Frame {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    // Pixels of a screen rectangle, row by row.
    std::vector<std::uint32_t> Region(const Rect& r) const {
        std::vector<std::uint32_t> out;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) out.push_back(at(x, y));
        return out;
    }
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.window.width = 960;  // half the reference size: scale factor 0.5
        o.window.height = 540;
        o.window.vSync = false;
        o.window.software = software;
        o.audio = false;
        o.useSdlDataFolder = false;
        Status s = app.Init(o);
        ASSERT_TRUE(s) << s.error();
        world = std::make_unique<World>();
        g = gallery::Build(500);
        Run(2);
    }
    void TearDown() override { world.reset(); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app.Frame(*world, 1.0f / 60.0f));
    }
    Frame Grab() {
        app.renderer().DrawFrame();
        auto px = app.window().ReadPixels();
        EXPECT_TRUE(px) << px.error();
        return {px.value(), app.window().width(), app.window().height()};
    }
    static void Push(Uint32 type, Vector2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        SDL_PushEvent(&e);
    }
    static Vector2 Center(const Node* n) {
        Rect r = UiLayout::ScreenRect(n);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Frames with nothing changed are neither drawn nor presented; a changed
    // label, another window covering this one and going, and a resize each
    // present a frame again. Other programs' windows on the display may
    // uncover this one at any time: a run of idle frames that had an expose
    // is taken again.
    static int CountExposes(void* exposes, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED) ++*static_cast<int*>(exposes);
        return 0;
    }
    void CheckIdleFramesPresentNothingUntilUncovered() {
        int presented = 0, exposes = 0;
        app.afterPresent = [&presented] { ++presented; };
        SDL_AddEventWatch(CountExposes, &exposes);
        const auto runUntilPresented = [&] {
            for (int i = 0; i < 100 && presented == 0; ++i) {
                SDL_Delay(10);  // the window system's answer comes in its own time
                Run(1);
            }
        };
        // Presents in a few frames without an expose.
        const auto idlePresents = [&] {
            for (int attempt = 0; attempt < 10; ++attempt) {
                presented = exposes = 0;
                Run(5);
                if (exposes == 0) return presented;
                Run(2);
            }
            return -1;
        };
        g.fade->node()->SetActive(false);  // it pulses: a change every frame
        Run(3);
        EXPECT_EQ(idlePresents(), 0) << "an unchanged frame was presented";
        EXPECT_FALSE(app.renderer().lastFrame().drawn);

        presented = 0;
        g.clickCount->SetText("改过了");
        Run(1);
        EXPECT_GE(presented, 1) << "a changed label was not presented";
        EXPECT_EQ(idlePresents(), 0);

        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(app.window().window(), &x, &y);
        SDL_GetWindowSize(app.window().window(), &w, &h);
        exposes = 0;
        SDL_Window* cover = SDL_CreateWindow("cover", x, y, w, h, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        ASSERT_NE(cover, nullptr) << SDL_GetError();
        SDL_RaiseWindow(cover);
        for (int i = 0; i < 100 && exposes == 0; ++i) {  // until it is on screen
            SDL_Delay(10);
            Run(1);
        }
        Run(3);
        presented = exposes = 0;
        SDL_DestroyWindow(cover);
        runUntilPresented();
        if (presented == 0) {
            // Still covered, by a window of another program on the display: the window system
            // said nothing, so it is told as it would be.
            EXPECT_EQ(exposes, 0) << "an expose that drew nothing";
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            e.window.windowID = SDL_GetWindowID(app.window().window());
            SDL_PushEvent(&e);
            Run(1);
        }
        EXPECT_GT(presented, 0) << "the uncovered window was not drawn again";

        EXPECT_EQ(idlePresents(), 0);
        presented = 0;
        SDL_SetWindowSize(app.window().window(), w / 2, h / 2);
        runUntilPresented();
        EXPECT_GT(presented, 0) << "the resized window was not drawn again";
        SDL_DelEventWatch(CountExposes, &exposes);
        app.afterPresent = nullptr;
    }

    bool software = false;
    SdlApp app;
    std::unique_ptr<World> world;
    gallery::Gallery g;
};

// The software renderer keeps its last frame and redraws only what changed.
class SdlSoftwareTest : public SdlBackendTest {
protected:
    SdlSoftwareTest() { software = true; }

    // Pixels that differ between the frame as drawn and every element drawn in order.
    std::size_t DifferFromFullRedraw() {
        Frame partial = Grab();
        app.renderer().partialRedraw = false;
        Frame full = Grab();
        app.renderer().partialRedraw = true;
        EXPECT_EQ(partial.px.size(), full.px.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < full.px.size() && i < partial.px.size(); ++i) differ += partial.px[i] != full.px[i];
        return differ;
    }

    // Entries with translucent badges (one reaching into the gap below its entry)
    // and pictures drawn at another size than their file, partly over the badges;
    // a translucent veil over the title and the list's corner, above everything.
    struct Extras {
        Image* badge = nullptr;  // the last entry's
        Node* veil = nullptr;
    };
    Extras AddExtras() {
        Extras x;
        const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-badge.png";
        SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_NE(pattern, nullptr);
        if (!pattern) return x;
        for (int i = 0; i < 64; ++i)
            static_cast<std::uint32_t*>(pattern->pixels)[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507);
        EXPECT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(pattern);
        auto sprite = std::make_shared<Sprite>();
        sprite->file = png;
        sprite->width = sprite->height = 8;
        Node* content = g.list->content.get();
        for (int i : {1, 3, 6, 9, 14}) {
            Node* b = Node::Create("Badge", content->child(i));
            b->rect = RectTransform::TopLeft(380, i == 3 ? 30 : 6, 60, 30);
            x.badge = b->AddComponent<Image>();
            x.badge->color = Color{1, 1, 0.5f, 0.5f};
            Node* picture = Node::Create("Picture", content->child(i));
            picture->rect = RectTransform::TopLeft(420, 4, 37, 37);
            picture->AddComponent<Image>()->sprite = sprite;
        }
        x.veil = Node::Create("Veil", g.canvas);
        x.veil->rect = RectTransform::TopLeft(20, 40, 300, 200);
        x.veil->AddComponent<Image>()->color = Color{0.2f, 0.4f, 1, 0.3f};
        return x;
    }
};

TEST_F(SdlBackendTest, ChineseGlyphsAreDrawnAndDistinct) {
    // Two labels with different characters: real glyphs differ, boxes for missing glyphs would not.
    Node* a = Node::Create("A", g.canvas);
    a->rect = RectTransform::TopLeft(40, 960, 100, 100);
    a->AddComponent<Text>("中")->fontSize = 80;
    Node* b = Node::Create("B", g.canvas);
    b->rect = RectTransform::TopLeft(200, 960, 100, 100);
    b->AddComponent<Text>("游")->fontSize = 80;
    Run(1);
    Frame f = Grab();
    auto ra = f.Region(UiLayout::ScreenRect(a)), rb = f.Region(UiLayout::ScreenRect(b));
    const std::uint32_t bg =
        f.at(static_cast<int>(UiLayout::ScreenRect(a).x) - 2, static_cast<int>(UiLayout::ScreenRect(a).y) + 2);
    int inkA = 0, inkB = 0, differ = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        inkA += ra[i] != bg;
        inkB += rb[i] != bg;
        differ += ra[i] != rb[i];
    }
    EXPECT_GT(inkA, 50);
    EXPECT_GT(inkB, 50);
    EXPECT_GT(differ, 50) << "both glyphs look the same: the font lacks them";
}

TEST(SdlFontsTest, SymbolsTheChineseFontLacksComeFromTheSymbolFont) {
    // The work log marks wrong answers with ✗, which the Chinese font has no glyph for.
    auto cjk = FontLocator::FindCjkFont();
    ASSERT_TRUE(cjk) << cjk.error();
    const std::string symbols = FontLocator::FindSymbolFont();
    ASSERT_FALSE(symbols.empty()) << "the scripts install a font with symbols (fonts-dejavu-core)";
    auto m = SdlTextMetrics::Open(cjk.value(), symbols);
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m.value()->FontFor(U'✗'), 1);
    EXPECT_EQ(m.value()->FontFor(U'中'), 0);
    EXPECT_EQ(m.value()->FontFor(U'✓'), 0) << "the main font has it";
    EXPECT_GT(m.value()->Advance(U'✗', FontStyle{40}), 0);
}

TEST_F(SdlBackendTest, HiddenElementsAndScrolledOutEntriesAreNotDrawn) {
    Frame f = Grab();
    g.hidden->SetActive(true);
    const Rect hiddenRect = UiLayout::ScreenRect(g.hidden);
    g.hidden->SetActive(false);
    for (std::uint32_t p : f.Region(hiddenRect))
        ASSERT_NE(p & 0xFFFFFFu, 0xFF0000u) << "the hidden red panel was drawn";

    // The list's content runs far below its viewport; just below it only the background shows.
    const Rect view = UiLayout::ScreenRect(g.list->node());
    const Rect below{view.x + 4, view.Bottom() + 2, view.width - 8, 20};
    const std::uint32_t bg = f.at(static_cast<int>(below.x), static_cast<int>(below.Bottom()));
    for (std::uint32_t p : f.Region(below)) ASSERT_EQ(p, bg) << "a list entry leaked out of its scroll view";
    EXPECT_GT(app.renderer().lastFrame().culled, 400) << "entries out of view should be skipped";
}

TEST_F(SdlBackendTest, ClickAtAButtonsPixelReachesIt) {
    const Vector2 c = Center(g.button->node());
    Push(SDL_MOUSEMOTION, c);
    Push(SDL_MOUSEBUTTONDOWN, c);
    Push(SDL_MOUSEBUTTONUP, c);
    Run(1);
    EXPECT_EQ(g.clickCount->text(), "点击次数：1");
}

TEST_F(SdlBackendTest, DragOfHundredScreenPixelsAtHalfScaleMovesTwoHundredUnits) {
    ASSERT_FLOAT_EQ(UiLayout::ScaleFactor(g.window), 0.5f);
    const float before = g.window->rect.anchoredPosition.x;
    const Vector2 c = Center(g.titleBar);
    Push(SDL_MOUSEMOTION, c);
    Push(SDL_MOUSEBUTTONDOWN, c);
    Run(1);
    for (int i = 1; i <= 4; ++i) {
        Push(SDL_MOUSEMOTION, {c.x + 25.0f * static_cast<float>(i), c.y});
        Run(1);
    }
    Push(SDL_MOUSEBUTTONUP, {c.x + 100, c.y});
    Run(1);
    EXPECT_FLOAT_EQ(g.window->rect.anchoredPosition.x - before, 200.0f);
}

// A picture file of w x h pixels in a pattern; with alpha or without.
std::shared_ptr<Sprite> PatternPicture(const std::string& name, int w, int h, bool alpha) {
    const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-" + name + ".png";
    SDL_Surface* pattern =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    EXPECT_NE(pattern, nullptr);
    if (!pattern) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = alpha ? static_cast<std::uint32_t>(40 + (x * 200) / w) : 255u;
            static_cast<std::uint32_t*>(pattern->pixels)[y * w + x] =
                a << 24 | static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                static_cast<std::uint32_t>((y * 53) & 0xFF) << 8 | static_cast<std::uint32_t>((x * y) & 0xFF);
        }
    if (!alpha) SDL_SetSurfaceBlendMode(pattern, SDL_BLENDMODE_NONE);
    EXPECT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pattern);
    auto sprite = std::make_shared<Sprite>();
    sprite->file = png;
    sprite->width = w;
    sprite->height = h;
    return sprite;
}

Image* AddPicture(Node* parent, const char* name, const Rect& r, std::shared_ptr<Sprite> sprite) {
    Node* n = Node::Create(name, parent);
    n->rect = RectTransform::TopLeft(r.x, r.y, r.width, r.height);
    Image* image = n->AddComponent<Image>();
    image->sprite = std::move(sprite);
    return image;
}

TEST_F(SdlBackendTest, LeavingOutWhatIsPaintedOverKeepsEveryPixel) {
    ASSERT_FALSE(app.window().retainsFrame()) << "this checks the GPU path";
    // Canvas units are half pixels here: odd units land between pixels.
    const auto wall = PatternPicture("wall", 64, 36, false);
    const auto shadow = PatternPicture("shadow", 16, 16, true);
    const auto badge = PatternPicture("badge", 20, 20, true);
    const auto tile = PatternPicture("tile", 24, 24, false);
    // Over the gallery's window and list: an opaque wallpaper drawn larger than its file.
    AddPicture(g.canvas, "Wall", {100, 60, 1281, 721}, wall);
    // A window: its shadow reaches past its opaque body, which covers most of it.
    AddPicture(g.canvas, "Shadow", {300, 200, 900, 600}, shadow)->color = Color{1, 1, 1, 0.9f};
    Node* body = Node::Create("Body", g.canvas);
    body->rect = RectTransform::TopLeft(321, 219, 857, 561);
    body->AddComponent<Image>()->color = Color{0.9f, 0.92f, 0.95f, 1};
    // On the body: pictures at their own size on whole pixels, one with alpha and one without, one
    // tinted and one between pixels; a text; a clipped list of opaque tiles over a translucent fill.
    AddPicture(body, "Badge", {41, 41, 40, 40}, badge);
    AddPicture(body, "Tile", {101, 41, 48, 48}, tile)->color = Color{1, 0.5f, 0.5f, 1};
    AddPicture(body, "Between", {160, 40, 48, 48}, tile);
    AddPicture(body, "OnlyBetween", {221, 40, 40, 40}, PatternPicture("between", 20, 20, true));
    Node* label = Node::Create("Label", body);
    label->rect = RectTransform::TopLeft(40, 120, 400, 60);
    label->AddComponent<Text>("盖住的不画，像素不变")->fontSize = 40;
    Node* clip = Node::Create("Clip", body);
    clip->rect = RectTransform::TopLeft(40, 200, 300, 151);
    clip->AddComponent<RectMask>();
    clip->AddComponent<Image>()->color = Color{0.2f, 0.6f, 0.3f, 0.5f};
    for (int i = 0; i < 6; ++i) AddPicture(clip, "Tile", {-20.0f + 70.0f * static_cast<float>(i), 101, 64, 64}, tile);
    // Half over the wallpaper's edge: an opaque fill that covers only part of a translucent one.
    AddPicture(g.canvas, "Veil", {40, 30, 200, 200}, shadow)->color = Color{1, 1, 1, 0.6f};
    Node* patch = Node::Create("Patch", g.canvas);
    patch->rect = RectTransform::TopLeft(60, 50, 101, 101);
    patch->AddComponent<Image>()->color = Color{0.3f, 0.1f, 0.5f, 1};
    // The same picture again at its own size, drawn last: a filter set for one copy must not reach
    // the others.
    AddPicture(g.canvas, "LastTile", {1000, 60, 48, 48}, tile);
    Run(2);

    const Frame fast = Grab();
    const int hidden = app.renderer().lastFrame().hidden;
    app.renderer().gpuShortcuts = false;
    const Frame plain = Grab();
    app.renderer().gpuShortcuts = true;
    EXPECT_GT(hidden, 10) << "the gallery under the wallpaper should be left out";
    ASSERT_EQ(fast.px.size(), plain.px.size());
    std::size_t differ = 0;
    int firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < plain.px.size(); ++i)
        if (fast.px[i] != plain.px[i] && differ++ == 0) {
            firstX = static_cast<int>(i % static_cast<std::size_t>(plain.w));
            firstY = static_cast<int>(i / static_cast<std::size_t>(plain.w));
        }
    EXPECT_EQ(differ, 0u) << "first at " << firstX << "," << firstY;
    // The frame after, drawn from the same textures with their filters set back, is the same too.
    const Frame again = Grab();
    EXPECT_EQ(again.px, fast.px);
}

// Mean and largest difference of one channel between two frames' pixels in a screen rectangle.
std::pair<double, int> ChannelDifference(const Frame& a, const Frame& b, const Rect& r) {
    const auto pa = a.Region(r), pb = b.Region(r);
    double sum = 0;
    int most = 0;
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int d =
                std::abs(static_cast<int>((pa[i] >> shift) & 0xFF) - static_cast<int>((pb[i] >> shift) & 0xFF));
            sum += d;
            most = std::max(most, d);
        }
    return {sum / static_cast<double>(3 * std::max<std::size_t>(1, pa.size())), most};
}

TEST(SdlStartTest, APictureDrawnSmallerThanItsFileIsMadeAtItsSizeBeforeTheWindowOpensAndLooksTheSame) {
    SdlApp app;
    AppOptions o;
    o.window.width = 1920;  // the reference size: canvas units are pixels
    o.window.height = 1080;
    o.window.vSync = false;
    o.audio = false;
    o.useSdlDataFolder = false;
    ASSERT_TRUE(app.Start(o));
    World world;
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // A smooth picture four times the area it is drawn at, and the same picture under another name,
    // added once the window is open, which the GPU draws scaled.
    auto big = PatternPicture("big", 1600, 1000, false);
    const std::string again = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-big-again.png";
    std::filesystem::copy_file(big->file, again, std::filesystem::copy_options::overwrite_existing);
    Image* ahead = AddPicture(canvas, "Ahead", {0, 0, 800, 500}, big);
    app.PrepareFirstFrame(world);
    ASSERT_TRUE(app.OpenWindow());
    ASSERT_TRUE(app.Frame(world, 1.0f / 60.0f));
    EXPECT_EQ(app.renderer().lastFrame().scaledAhead, 1);
    auto sameAgain = std::make_shared<Sprite>(*big);
    sameAgain->file = again;
    AddPicture(canvas, "Scaled", {900, 0, 800, 500}, sameAgain);
    ASSERT_TRUE(app.Frame(world, 1.0f / 60.0f));
    app.renderer().DrawFrame();
    auto px = app.window().ReadPixels();
    ASSERT_TRUE(px) << px.error();
    const Frame f{px.value(), app.window().width(), app.window().height()};
    ASSERT_EQ(f.w, 1920) << "the window should have the size asked for";
    Frame shifted = f;  // the scaled copy moved onto the first one's place
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x)
            shifted.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.w) + static_cast<std::size_t>(x)] =
                f.at(x + 900, y);
    const auto [mean, most] = ChannelDifference(f, shifted, {0, 0, 800, 500});
    EXPECT_LT(mean, 1.5) << "the copy made ahead should look as the GPU draws the picture";
    EXPECT_LE(most, 4);
    // At another size the picture is drawn from its file.
    ahead->node()->rect = RectTransform::TopLeft(0, 0, 640, 400);
    ASSERT_TRUE(app.Frame(world, 1.0f / 60.0f));
    EXPECT_EQ(app.renderer().lastFrame().scaledAhead, 0);
}

}  // namespace

namespace {

TEST_F(SdlBackendTest, AnIdleFrameIsNotPresentedUntilTheWindowIsUncoveredOrResized) {
    CheckIdleFramesPresentNothingUntilUncovered();
}

TEST_F(SdlSoftwareTest, AnIdleFrameIsNotPresentedUntilTheWindowIsUncoveredOrResized) {
    CheckIdleFramesPresentNothingUntilUncovered();
}

TEST_F(SdlSoftwareTest, RedrawingOnlyWhatChangedGivesTheSamePixelsAsAFullRedraw) {
    ASSERT_TRUE(app.window().retainsFrame());
    Run(2);
    g.clickCount->SetText("点击次数：99");
    g.window->rect.anchoredPosition.x -= 300;  // a window moves over others
    g.list->SetVerticalNormalizedPosition(0.5f);
    g.hidden->SetActive(true);
    Run(1);
    g.hidden->SetActive(false);  // and goes again: what it covered must come back
    Run(1);
    EXPECT_LT(app.renderer().lastFrame().redrawnArea, 0.6f) << "only part of the screen should be redrawn";
    EXPECT_EQ(DifferFromFullRedraw(), 0u);
}

TEST_F(SdlSoftwareTest, TranslucentFillsAndResizedPicturesMatchAFullRedraw) {
    const Extras x = AddExtras();
    Run(1);
    EXPECT_EQ(DifferFromFullRedraw(), 0u);
    // A change under part of a picture drawn at another size than its file.
    x.badge->color = Color{0.5f, 1, 1, 0.6f};
    Run(1);
    EXPECT_LT(app.renderer().lastFrame().redrawnArea, 0.1f);
    EXPECT_EQ(DifferFromFullRedraw(), 0u);
}

TEST_F(SdlSoftwareTest, ScrollingMovesTheListsPixelsAndStillMatchesAFullRedraw) {
    const Extras x = AddExtras();
    Node* content = g.list->content.get();
    // A clip inside an entry that widens while the list scrolls.
    Node* clipper = Node::Create("Clipper", content->child(2));
    clipper->rect = RectTransform::TopLeft(300, 0, 40, 44);
    clipper->AddComponent<RectMask>();
    Node* wide = Node::Create("Wide", clipper);
    wide->rect = RectTransform::TopLeft(0, 10, 300, 20);
    wide->AddComponent<Image>()->color = Color::FromBytes(200, 120, 40);
    // Something in an entry that also moves sideways.
    Node* marquee = Node::Create("Marquee", content->child(8));
    marquee->rect = RectTransform::TopLeft(200, 30, 50, 10);
    marquee->AddComponent<Image>()->color = Color::FromBytes(90, 200, 90);
    Run(1);
    ASSERT_EQ(DifferFromFullRedraw(), 0u);

    int moved = 0;
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 2) {
            // Not a whole number of pixels.
            g.list->SetVerticalNormalizedPosition(g.list->verticalNormalizedPosition() - 0.0013f);
        } else {
            const float before = g.list->content->rect.anchoredPosition.y;
            g.list->OnScroll({}, frame < 22 ? -0.5f : 0.5f);  // half a wheel step: whole pixels
            // The veil moves with the list for a while, though it is not in it.
            if (frame < 8) x.veil->rect.anchoredPosition.y += g.list->content->rect.anchoredPosition.y - before;
        }
        clipper->rect.sizeDelta.x += 3;
        marquee->rect.anchoredPosition.x += 4;
        if (frame == 5) content->child(4)->FindChild("Label")->GetComponent<Text>()->SetText("改过的一行，变长了不少");
        if (frame == 8) Destroy(content->child(5));
        if (frame == 11) content->child(7)->SetActive(false);
        if (frame == 14) g.window->rect.anchoredPosition.x -= 1000;  // the window now lies over the list
        if (frame == 24) g.window->rect.anchoredPosition.x += 1000;  // and goes back
        Run(1);
        if (app.renderer().lastFrame().movedArea > 0) ++moved;
        ASSERT_EQ(DifferFromFullRedraw(), 0u) << "frame " << frame;
    }
    EXPECT_GE(moved, 15) << "scrolling should move the list's pixels rather than redraw them";
}

TEST_F(SdlSoftwareTest, AScaledShadowUnderAnOpaqueListDoesNotWidenWhatScrollingRedraws) {
    // A picture stretched behind the list, as a window's shadow is: the list's
    // own opaque panel paints over all of it but its rim.
    const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-shadow.png";
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pattern, nullptr);
    for (int i = 0; i < 64; ++i)
        static_cast<std::uint32_t*>(pattern->pixels)[i] = 0x80000000u | static_cast<std::uint32_t>(i);
    ASSERT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pattern);
    auto sprite = std::make_shared<Sprite>();
    sprite->file = png;
    sprite->width = sprite->height = 8;
    Node* view = g.list->node();
    Node* shadow = Node::Create("Shadow", g.canvas);
    shadow->rect = RectTransform::TopLeft(24, 94, 672, 932);
    shadow->AddComponent<Image>()->sprite = sprite;
    shadow->SetSiblingIndex(view->GetSiblingIndex());
    Run(1);
    ASSERT_EQ(DifferFromFullRedraw(), 0u);
    for (int frame = 0; frame < 10; ++frame) {
        g.list->OnScroll({}, -0.5f);
        Run(1);
        EXPECT_LT(app.renderer().lastFrame().redrawnArea, 0.1f)
            << "frame " << frame << ": the strip scrolled in, not the shadow";
        ASSERT_EQ(DifferFromFullRedraw(), 0u) << "frame " << frame;
    }
}

TEST_F(SdlSoftwareTest, ASlicedPictureKeepsItsCornersAtTheirSizeOnAWideBox) {
    // 12x12: red 4x4 corners, green edges, a blue middle.
    const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-sliced.png";
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pattern, nullptr);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const int outer = (x < 4 || x >= 8) + (y < 4 || y >= 8);
            static_cast<std::uint32_t*>(pattern->pixels)[y * 12 + x] = outer == 2   ? 0xFFFF0000u
                                                                       : outer == 1 ? 0xFF00FF00u
                                                                                    : 0xFF0000FFu;
        }
    }
    ASSERT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pattern);
    auto sprite = std::make_shared<Sprite>();
    sprite->file = png;
    sprite->width = sprite->height = 12;
    Node* face = Node::Create("Face", g.canvas);
    face->rect = RectTransform::TopLeft(100, 900, 400, 80);  // 200x40 screen pixels at half scale
    auto* image = face->AddComponent<Image>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    image->sliceBorder = 4;
    image->slicePixelsPerUnit = 0.5f;  // the 4-pixel edge is 8 units: 4 screen pixels, copied unscaled
    Run(1);
    const Frame f = Grab();
    const int x0 = 50, y0 = 450;
    struct Probe {
        int dx, dy;
        std::uint32_t rgb;
    };
    for (const Probe& p : {Probe{0, 0, 0xFF0000u}, Probe{3, 3, 0xFF0000u}, Probe{196, 36, 0xFF0000u},
                           Probe{199, 39, 0xFF0000u}, Probe{5, 1, 0x00FF00u}, Probe{100, 2, 0x00FF00u},
                           Probe{1, 20, 0x00FF00u}, Probe{198, 20, 0x00FF00u}, Probe{100, 20, 0x0000FFu}})
        EXPECT_EQ(f.at(x0 + p.dx, y0 + p.dy) & 0xFFFFFFu, p.rgb) << "at " << p.dx << "," << p.dy;
    EXPECT_EQ(DifferFromFullRedraw(), 0u);

    // At a fractional place, size and edge the cells still meet: no seam shows what lies behind.
    face->SetActive(false);
    Run(1);
    const Frame behind = Grab();
    face->SetActive(true);
    face->rect = RectTransform::TopLeft(101.3f, 900.7f, 401.5f, 80.9f);
    image->slicePixelsPerUnit = 0.37f;
    Run(1);
    const Frame seams = Grab();
    for (int x = 52; x < 250; ++x) EXPECT_NE(seams.at(x, 470), behind.at(x, 470)) << "seam at x " << x;
    for (int y = 452; y < 490; ++y) EXPECT_NE(seams.at(150, y), behind.at(150, y)) << "seam at y " << y;
    EXPECT_EQ(DifferFromFullRedraw(), 0u);
}

}  // namespace

namespace {

TEST_F(SdlSoftwareTest, ScrollingUnderAWindowRedrawsOnlyAroundItAndMatchesAFullRedraw) {
    // A window in front over the right half of the list: an opaque body with a
    // label, and a stretched translucent shadow around it that reaches over the list.
    const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-overlap-shadow.png";
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pattern, nullptr);
    for (int i = 0; i < 256; ++i)
        static_cast<std::uint32_t*>(pattern->pixels)[i] =
            static_cast<std::uint32_t>(0x30 + i / 2) << 24 | static_cast<std::uint32_t>(i * 0x010203);
    ASSERT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pattern);
    auto sprite = std::make_shared<Sprite>();
    sprite->file = png;
    sprite->width = sprite->height = 16;
    const float k = UiLayout::ScaleFactor(g.canvas);
    const Rect view = UiLayout::ScreenRect(g.list->node());
    Node* over = Node::Create("Over", g.canvas);
    over->rect = RectTransform::TopLeft((view.x + view.width / 2) / k, (view.y + 60) / k, 700, 500);
    Node* shadow = Node::Create("Shadow", over);
    shadow->rect = RectTransform::TopLeft(-20, -12, 740, 544);
    Image* shade = shadow->AddComponent<Image>();
    shade->sprite = sprite;
    shade->color = Color{1, 0.9f, 0.8f, 0.9f};  // tinted and faded, as the desktop's shadows are
    Node* body = Node::Create("Body", over);
    body->rect = RectTransform::TopLeft(0, 0, 700, 500);
    body->AddComponent<Image>()->color = Color::FromBytes(236, 238, 244);
    Node* label = Node::Create("Label", body);
    label->rect = RectTransform::TopLeft(20, 20, 600, 60);
    Text* text = label->AddComponent<Text>("窗口压在列表上");
    text->fontSize = 36;
    Run(2);
    ASSERT_EQ(DifferFromFullRedraw(), 0u);

    int cheap = 0;
    for (int frame = 0; frame < 24; ++frame) {
        if (frame % 5 == 4)
            g.list->SetVerticalNormalizedPosition(g.list->verticalNormalizedPosition() - 0.0013f);
        else
            g.list->OnScroll({}, frame < 16 ? -0.5f : 0.5f);
        if (frame == 9) text->SetText("窗口上的字变了");
        if (frame == 12) over->rect.anchoredPosition.x -= 30;  // the window moves, then stays again
        if (frame == 18) over->SetSiblingIndex(0);             // and goes behind the list
        Run(1);
        const SdlRenderer::Stats& s = app.renderer().lastFrame();
        if (s.movedArea > 0 && s.redrawnArea < 0.1f) ++cheap;
        ASSERT_EQ(DifferFromFullRedraw(), 0u) << "frame " << frame;
    }
    EXPECT_GE(cheap, 14) << "the list should move around the window, not be drawn again under it";
}

}  // namespace

TEST_F(SdlSoftwareTest, APictureNotDrawnForTwoSecondsGivesBackItsTextureAndDrawsTheSameWhenShownAgain) {
    // An advertisement is a hundred pictures shown once each; kept for ever they held ~60 MB.
    const std::string png = ::testing::TempDir() + "/nightjam-sdl-" + std::to_string(getpid()) + "-evicted.png";
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pattern, nullptr);
    for (int i = 0; i < 64; ++i)
        static_cast<std::uint32_t*>(pattern->pixels)[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x040302);
    ASSERT_EQ(IMG_SavePNG(pattern, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pattern);
    auto sprite = std::make_shared<Sprite>();
    sprite->file = png;
    sprite->width = sprite->height = 8;
    Node* picture = Node::Create("Picture", g.canvas);
    picture->rect = RectTransform::TopLeft(1200, 100, 64, 64);
    picture->AddComponent<Image>()->sprite = sprite;
    Run(1);
    const int withPicture = app.renderer().cachedPictureTextures();
    const Frame shown = Grab();

    picture->SetActive(false);
    Run(200);
    EXPECT_EQ(app.renderer().cachedPictureTextures(), withPicture - 1) << "the hidden picture's texture is kept";

    picture->SetActive(true);
    Run(1);
    EXPECT_EQ(app.renderer().cachedPictureTextures(), withPicture);
    const Rect at = UiLayout::ScreenRect(picture);
    EXPECT_EQ(Grab().Region(at), shown.Region(at));
    EXPECT_EQ(DifferFromFullRedraw(), 0u);
}
