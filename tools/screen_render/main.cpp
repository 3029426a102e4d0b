// screen_render: renders every screen of both acts to PNG files with the
// software renderer, without a display, at the sizes the game is made for.
//
//     screen_render [output folder] [WIDTHxHEIGHT ...]
//
// Without sizes: 1920x1080 (desktop), 2400x1080 (20:9 phone), 2048x1536 (4:3 tablet).
// Files are named <width>x<height>/<screen>.png; what does not fit is listed on
// standard output, and the exit code is 1 when anything was found.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tools/screen_render/ScreenWalk.h"

namespace {

struct Size {
    int width, height;
};

bool ParseSize(const std::string& s, Size& out) {
    // "WxH" with nothing else: a typo must be refused, not read as a smaller size.
    const std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const char* end = s.data() + s.size();
    const auto w = std::from_chars(s.data(), s.data() + x, out.width);
    const auto h = std::from_chars(s.data() + x + 1, end, out.height);
    return w.ec == std::errc{} && w.ptr == s.data() + x && h.ec == std::errc{} && h.ptr == end && out.width > 0 &&
           out.height > 0;
}

int RenderAt(const std::filesystem::path& folder, Size size) {
    engine::TestHost host(engine::HostOptions{
        .frameTime = 0.05f, .screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)}});
    engine::SdlApp app;
    engine::AppOptions options;
    options.window.width = size.width;
    options.window.height = size.height;
    options.window.software = true;
    options.window.hidden = true;
    options.window.vSync = false;
    options.audio = false;
    options.useSdlDataFolder = false;
    if (engine::Status s = app.Init(options); !s) {
        std::fprintf(stderr, "screen_render: %s\n", s.error().c_str());
        return 2;
    }
    app.renderer().partialRedraw = false;
    const std::filesystem::path out = folder / (std::to_string(size.width) + "x" + std::to_string(size.height));
    std::filesystem::create_directories(out);
    int findings = 0;
    std::string error;
    const bool walked = screen_walk::Walk(
        host,
        [&](const std::string& name) {
            engine::UiSystem::LayoutAll(host.world());
            app.renderer().DrawFrame();
            const std::string file = (out / (name + ".png")).string();
            if (engine::Status s = app.window().Screenshot(file); !s)
                std::fprintf(stderr, "screen_render: %s\n", s.error().c_str());
            for (const std::string& f : screen_walk::CheckFit(host)) {
                std::printf("%dx%d %s: %s\n", size.width, size.height, name.c_str(), f.c_str());
                ++findings;
            }
        },
        &error);
    if (!walked) {
        std::fprintf(stderr, "screen_render: the walk stopped: %s\n", error.c_str());
        return 2;
    }
    std::printf("%dx%d: screens in %s\n", size.width, size.height, out.string().c_str());
    return findings > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // No window is shown: the offscreen driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const std::filesystem::path folder = argc > 1 ? argv[1] : "screens";
    std::vector<Size> sizes;
    for (int i = 2; i < argc; ++i) {
        Size s{};
        if (!ParseSize(argv[i], s)) {
            std::fprintf(stderr, "screen_render: not a size: %s (use WIDTHxHEIGHT)\n", argv[i]);
            return 2;
        }
        sizes.push_back(s);
    }
    if (sizes.empty()) sizes = {{1920, 1080}, {2400, 1080}, {2048, 1536}};
    int result = 0;
    for (const Size& s : sizes) result = std::max(result, RenderAt(folder, s));
    return result;
}
