// The game started in a real window (the test command provides a display)
// with each kind of preferences file: what is drawn must be laid out for the
// window the window system really gives it, clicks must land where things are
// drawn, F11 must go both ways and the settings must always bring the default
// window back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Screen.h"
#include "platform/io/TempFolder.h"
#include "platform/sdl/SdlApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "shell/Preferences.h"

using namespace engine;

namespace {

struct Start {
    const char* what;
    const char* preferences;  // the file's text; nullptr: no file
    bool fullScreen;          // expected after start-up
    int width, height;        // expected windowed size (0: at most the display's)
};

std::ostream& operator<<(std::ostream& os, const Start& s) {
    return os << s.what;
}

class WindowSettingsTest : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override {
        DataFolder::SetRoot(data.path());
        if (const char* text = GetParam().preferences) {
            ASSERT_TRUE(DataFolder::WriteText(Preferences::kFileName, text));
        }
        // As the game starts: the window of the default size, then the player's settings in force.
        AppOptions o;
        o.window.width = Preferences::kDefaultWindowWidth;
        o.window.height = Preferences::kDefaultWindowHeight;
        o.audio = false;
        o.useSdlDataFolder = false;
        const Status s = app.Init(o);
        ASSERT_TRUE(s) << s.error();
        world = std::make_unique<World>();
        Preferences::Current() = Preferences::Load();
        scenes::RegisterAll();
        ASSERT_TRUE(world->LoadSceneNow(scenes::kTitle));
        Preferences::Current().Apply();
        Settle();
        ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    }
    void TearDown() override {
        world.reset();
        Preferences::Current() = Preferences{};
    }

    // Frames until the window system has answered the last request.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(app.Frame(*world, 1.0f / 30.0f));
            SDL_Delay(10);
        }
    }

    Node* Find(std::string_view name) const {
        for (Node* root : {world->SceneRoot(), world->PersistentRoot()})
            if (Node* n = FindIn(root, name)) return n;
        return nullptr;
    }
    static Node* FindIn(Node* n, std::string_view name) {
        if (n->name == name && n->activeInHierarchy()) return n;
        for (const auto& c : n->children())
            if (Node* found = FindIn(c.get(), name)) return found;
        return nullptr;
    }

    // Pressed and released at the centre of the element as drawn, through SDL's own queue.
    void Click(std::string_view name) {
        Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        const Rect r = UiLayout::ScreenRect(n);
        // Drawn in pixels, pointed at in window points.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(app.window().window(), &ww, &wh);
        const float sx = static_cast<float>(ww) / static_cast<float>(app.window().width());
        const float sy = static_cast<float>(wh) / static_cast<float>(app.window().height());
        const auto x = static_cast<Sint32>((r.x + r.width / 2) * sx);
        const auto y = static_cast<Sint32>((r.y + r.height / 2) * sy);
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
        }
        Settle();
    }
    void PressF11() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
            ASSERT_TRUE(app.Frame(*world, 1.0f / 30.0f));
        }
        Settle();
    }

    // The window system's size, SDL's, the drawing's and the layout's are one, and the display shows all of it.
    void ExpectDrawnForTheRealWindow(const std::string& when) {
        SCOPED_TRACE(when);
        int realW = 0, realH = 0, sdlW = 0, sdlH = 0;
        app.window().SystemSize(&realW, &realH);
        SDL_GetWindowSize(app.window().window(), &sdlW, &sdlH);
        EXPECT_EQ(sdlW, realW);
        EXPECT_EQ(sdlH, realH);
        EXPECT_EQ(app.window().width(), realW);
        EXPECT_EQ(app.window().height(), realH);
        EXPECT_EQ(Canvas::ScreenSize().x, static_cast<float>(realW));
        EXPECT_EQ(Canvas::ScreenSize().y, static_cast<float>(realH));
        EXPECT_LE(realW, display.w);
        EXPECT_LE(realH, display.h);
    }
    void ExpectWindowed(int width, int height) {
        EXPECT_FALSE(Screen::fullScreen());
        int w = 0, h = 0;
        app.window().SystemSize(&w, &h);
        if (width > 0 && width <= display.w && height <= display.h) {
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        } else {
            EXPECT_GE(w, 320);
            EXPECT_GE(h, 180);
        }
    }
    void ExpectFullScreen() {
        EXPECT_TRUE(Screen::fullScreen());
        int w = 0, h = 0;
        app.window().SystemSize(&w, &h);
        EXPECT_EQ(w, display.w);
        EXPECT_EQ(h, display.h);
    }

    TempFolder data;
    SdlApp app;
    std::unique_ptr<World> world;
    SDL_Rect display{};
};

TEST_P(WindowSettingsTest, StartsLaidOutForItsWindowAndEveryWayBackWorks) {
    const Start& start = GetParam();
    ExpectDrawnForTheRealWindow("at start");
    if (start.fullScreen)
        ExpectFullScreen();
    else
        ExpectWindowed(start.width, start.height);

    // A click where the title's button is drawn opens the settings.
    Click("Settings");
    ASSERT_NE(Find("DefaultWindow"), nullptr) << "the settings did not open";

    // F11 both ways, and each time the drawing follows the window.
    PressF11();
    ExpectDrawnForTheRealWindow("after the first F11");
    EXPECT_EQ(Screen::fullScreen(), !start.fullScreen);
    PressF11();
    ExpectDrawnForTheRealWindow("after the second F11");
    EXPECT_EQ(Screen::fullScreen(), start.fullScreen);

    // Whatever came before, the settings bring back the default window, and it is what a new start opens.
    Click("DefaultWindow");
    ExpectDrawnForTheRealWindow("after the default window");
    ExpectWindowed(Preferences::kDefaultWindowWidth, Preferences::kDefaultWindowHeight);
    Node* label = Find("Resolution");
    ASSERT_NE(label, nullptr);
    int w = 0, h = 0;
    app.window().SystemSize(&w, &h);
    EXPECT_EQ(label->GetComponentInChildren<Text>()->text(), fmt::format("窗口大小：{0}×{1}", w, h));
    const Preferences saved = Preferences::Load();
    EXPECT_FALSE(saved.fullscreen);
    EXPECT_EQ(saved.resolutionWidth, Preferences::kDefaultWindowWidth);
    EXPECT_EQ(saved.resolutionHeight, Preferences::kDefaultWindowHeight);
}

INSTANTIATE_TEST_SUITE_P(
    PreferencesFiles, WindowSettingsTest,
    ::testing::Values(Start{"NoFile", nullptr, false, 1280, 720},
                      Start{"Windowed", R"({"fullscreen": false, "resolutionWidth": 1024, "resolutionHeight": 576})",
                            false, 1024, 576},
                      Start{"FullScreen", R"({"fullscreen": true})", true, 0, 0},
                      Start{"FullScreenWithASize",
                            R"({"fullscreen": true, "resolutionWidth": 1024, "resolutionHeight": 576})", true, 0, 0},
                      Start{"ASizeTheDisplayLacks", R"({"fullscreen": false, "resolutionWidth": 7680,
                            "resolutionHeight": 4320, "refreshRate": 240})",
                            false, 0, 0},
                      Start{"FullScreenAndASizeTheDisplayLacks",
                            R"({"fullscreen": true, "resolutionWidth": 7680, "resolutionHeight": 4320})", true, 0, 0},
                      Start{"CutShort", "{\"fullscreen\": true, \"resolutionWidth\": 16", true, 0, 0},
                      Start{"WrongTypes", R"({"fullscreen": "yes", "resolutionWidth": [1], "resolutionHeight": null})",
                            false, 1280, 720}),
    [](const ::testing::TestParamInfo<Start>& p) { return std::string(p.param.what); });

}  // namespace
