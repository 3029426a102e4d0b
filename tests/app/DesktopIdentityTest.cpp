// The game's window as the desktop sees it (the test command provides an X
// display): the class its desktop entry names, so a dock groups the window
// with its launcher, and an icon of its own rather than SDL's blank one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <string>

#include "app/Identity.h"
#include "platform/sdl/SdlApp.h"

// Last: Xlib's names (None, Status, ...) are macros that would rename the engine's.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A key of the desktop entry's [Desktop Entry] group.
std::string DesktopEntryKey(const std::string& key) {
    std::ifstream in(std::string(NIGHTJAM_SOURCE_DIR) + "/packaging/" + startup::kAppId + ".desktop");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return {};
}

TEST(DesktopIdentity, TheWindowCarriesTheDesktopEntrysClassAndTheGamesIcon) {
    EXPECT_EQ(DesktopEntryKey("StartupWMClass"), startup::kAppId);
    EXPECT_EQ(DesktopEntryKey("Icon"), startup::kAppId);

    engine::SdlApp app;
    engine::AppOptions o;
    o.useSdlDataFolder = false;
    o.audio = false;
    o.appId = startup::kAppId;
    o.window.iconFile = std::string(NIGHTJAM_SOURCE_DIR) + "/content/" + startup::kIconResource + ".png";
    ASSERT_TRUE(app.Init(o));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(app.window().window(), &info));
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 display";
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_STREQ(hint.res_class, startup::kAppId);
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL,
                                 &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 2u) << "no icon on the window";
    const auto* size = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(size[0], 128u);
    EXPECT_EQ(size[1], 128u);
    XFree(data);
}

}  // namespace
