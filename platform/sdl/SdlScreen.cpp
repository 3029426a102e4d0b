/*
 * Answers screen queries and applies screen settings through SDL and the window. Display modes are
 * asked of SDL afresh on each call, while size, full screen and vertical sync are passed on to the
 * window. Only the quality level is stored here, and it reaches textures through an SDL hint.
 */
#include "platform/sdl/SdlScreen.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

std::vector<Resolution> SdlScreen::Resolutions() const {
    std::vector<Resolution> out;
    const int display = window_.window() ? SDL_GetWindowDisplayIndex(window_.window()) : 0;
    const int n = SDL_GetNumDisplayModes(display);
    // When SDL fails to count the modes, n is negative, so the loop is skipped and the list comes
    // back empty.
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        Resolution r{m.w, m.h, m.refresh_rate};
        // SDL can list one size and rate several times, once per pixel format: 1920x1080 at 60 in
        // two formats gives one entry here.
        if (std::find_if(out.begin(), out.end(), [&](const Resolution& o) {
                return o.width == r.width && o.height == r.height && o.refreshRate == r.refreshRate;
            }) == out.end())
            out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    return out;
}

Resolution SdlScreen::CurrentResolution() const {
    SDL_DisplayMode m{};
    const int display = window_.window() ? SDL_GetWindowDisplayIndex(window_.window()) : 0;
    if (SDL_GetCurrentDisplayMode(display, &m) != 0) return {Width(), Height(), 60};
    int w = 0, h = 0;
    if (window_.window()) SDL_GetWindowSize(window_.window(), &w, &h);
    // The size is the window's own, but the refresh rate is that of the display it is on.
    return {w, h, m.refresh_rate};
}

void SdlScreen::SetResolution(int width, int height, bool fullScreen, int /*refreshRate*/) {
    if (!window_.window() || width <= 0 || height <= 0) return;
    // Full screen covers the display at its own mode; the size is the window's to come back to.
    if (fullScreen) {
        window_.SetRestoreSize(width, height);
        window_.SetFullScreen(true);
    } else {
        window_.SetWindowedSize(width, height);
    }
}

bool SdlScreen::FullScreen() const {
    return window_.fullScreen();
}

void SdlScreen::SetFullScreen(bool fullScreen) {
    window_.SetFullScreen(fullScreen);
}

bool SdlScreen::VSync() const {
    return window_.vSync();
}
void SdlScreen::SetVSync(bool on) {
    window_.SetVSync(on);
}

void SdlScreen::SetQualityLevel(int level) {
    // Out of range levels are pulled in: -1 becomes 0 and 5 becomes 2.
    quality_ = std::clamp(level, 0, 2);
    // Textures made from now on use the filter of the level. SDL's hints must not change while the
    // sound device starts on its thread.
    SdlAudio::Wait();
    // Level 0 picks nearest pixel sampling and level 1 linear.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_ == 0 ? "0" : (quality_ == 1 ? "1" : "best"));
}

int SdlScreen::Width() const {
    return window_.width();
}
int SdlScreen::Height() const {
    return window_.height();
}

}  // namespace engine
