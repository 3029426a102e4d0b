/*
 * Opens, sizes and reads back an SDL window with its renderer. OpenApart builds both as loose
 * pointers; then either Adopt makes this object their owner or Discard destroys them, and Open
 * runs OpenApart and Adopt in a row. Adopt and CreateRenderer both finish in RendererCreated,
 * which raises the generation that texture holders compare. Leaving full screen and fitting a
 * small display both go through SetWindowedSize, which records the size to restore.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/SdlX11.h"

namespace engine {

SdlWindow::~SdlWindow() {
    Close();
}

namespace {

int DisplayOf(SDL_Window* w) {
    // SDL answers with a negative index on failure; the first display stands in for it.
    return std::max(0, SDL_GetWindowDisplayIndex(w));
}

// Tries the requested kind first and falls back to software when no accelerated renderer can be
// made, so the result may differ from what was asked. Null means that both failed.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool vSync, bool software) {
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (vSync && !software) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
    if (!r && !software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // SDL's default for fills and lines is no blending, which would ignore their alpha.
    if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return r;
}

// SDL's drivers that show nothing: it takes one of them by itself when no display answers.
bool Invisible(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// An icon that is missing or unreadable leaves the window without one and is not an error. SDL
// keeps its own copy, so the surface is freed here.
void SetIcon(SDL_Window* window, const std::string& file) {
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

Result<SdlWindow::Opened> SdlWindow::OpenApart(const WindowOptions& o) {
    using R = Result<Opened>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return R::Fail(fmt::format("the display cannot be opened: {}", SDL_GetError()));
    if (o.requireDisplay) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // An invisible driver is refused only when SDL picked it by itself; a non-empty
        // SDL_VIDEODRIVER counts as having asked for it.
        if (driver && Invisible(driver) && !(asked && *asked)) {
            // Subsystems are reference counted, so this undoes just the init above.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return R::Fail("no display: neither DISPLAY nor WAYLAND_DISPLAY names one that answers");
        }
    }
    // Linear filtering; SDL reads the hint when a texture is created, so it is set before any
    // renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A software renderer presents through the plain window surface, not through GL.
    if (o.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    Opened opened;
    opened.vSync = o.vSync;
    opened.software = o.software;
    opened.fullScreen = o.fullScreen;  // made full screen once adopted, where SetFullScreen decides how
    opened.window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!opened.window) return R::Fail(fmt::format("the window cannot be created: {}", SDL_GetError()));
    SetIcon(opened.window, o.iconFile);
    opened.renderer = MakeRenderer(opened.window, o.vSync, o.software);
    if (!opened.renderer) {
        // The message is copied first, because destroying the window may change SDL's error text.
        const std::string error = fmt::format("no renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(opened.window);
        return R::Fail(error);
    }
    return R::Ok(opened);
}

void SdlWindow::Discard(const Opened& opened) {
    if (opened.renderer) SDL_DestroyRenderer(opened.renderer);
    if (opened.window) SDL_DestroyWindow(opened.window);
}

// Takes ownership of both pointers, after which the same Opened must not be passed to Discard. Any
// window held before is destroyed first.
void SdlWindow::Adopt(const Opened& opened) {
    Close();
    window_ = opened.window;
    renderer_ = opened.renderer;
    vSync_ = opened.vSync;
    software_ = opened.software;
    borderlessFullScreen_ = false;
    restoreWidth_ = restoreHeight_ = 0;
    RendererCreated();
    if (opened.fullScreen) {
        SetFullScreen(true);
        return;
    }
    // A display smaller than the window asked for (a netbook, a small virtual screen) gets one that fits it.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(DisplayOf(window_), &usable) == 0 && (w > usable.w || h > usable.h))
        SetWindowedSize(w, h);
}

// OpenApart is static, so when it fails the window held so far stays as it was.
Status SdlWindow::Open(const WindowOptions& o) {
    auto opened = OpenApart(o);
    if (!opened) return Status::Fail(opened.error());
    Adopt(opened.value());
    return Status::Ok();
}

Status SdlWindow::CreateRenderer() {
    // SDL allows a window one renderer at a time, so the old one has to go before the new one is
    // made.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = MakeRenderer(window_, vSync_, software_);
    if (!renderer_) return Status::Fail(fmt::format("no renderer for the window: {}", SDL_GetError()));
    RendererCreated();
    return Status::Ok();
}

void SdlWindow::RendererCreated() {
    SDL_RendererInfo info{};
    // Asks the renderer itself rather than software_, since MakeRenderer may have fallen back to
    // software.
    retains_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ++generation_;
}

void SdlWindow::Close() {
    // The renderer goes before the window it draws on. Both pointers are then cleared, so the
    // destructor can follow an explicit Close without destroying anything twice.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

// Zero without a renderer. This is the renderer's output in pixels, which on a high-DPI display
// can exceed the size SDL_GetWindowSize gives.
int SdlWindow::width() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlWindow::SetVSync(bool on) {
    if (on == vSync_ || !window_) return;
    vSync_ = on;
    static_cast<void>(CreateRenderer());
}

bool SdlWindow::fullScreen() const {
    // SDL knows nothing of the borderless form, so it has its own flag. The desktop mode's flags
    // include the SDL_WINDOW_FULLSCREEN bit, so one test covers it.
    return window_ && (borderlessFullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

void SdlWindow::SetRestoreSize(int width, int height) {
    restoreWidth_ = width;
    restoreHeight_ = height;
}

void SdlWindow::SetFullScreen(bool on) {
    if (!window_ || on == fullScreen()) return;
    if (on) {
        // Measured before the window grows, and only when no size to come back to has been set.
        if (restoreWidth_ <= 0 || restoreHeight_ <= 0) SDL_GetWindowSize(window_, &restoreWidth_, &restoreHeight_);
        if (x11::FullScreenHonoured(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_Rect bounds{0, 0, 0, 0};
        // Full bounds rather than usable ones, so that panels are covered too. Failing here,
        // before the flag is set, leaves the window as it was.
        if (SDL_GetDisplayBounds(DisplayOf(window_), &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
        borderlessFullScreen_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        return;
    }
    const int w = restoreWidth_ > 0 ? restoreWidth_ : 1280;
    const int h = restoreHeight_ > 0 ? restoreHeight_ : 720;
    SetWindowedSize(w, h);
}

void SdlWindow::SetWindowedSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    // Full screen is left first, so that the borders measured below are those of a framed window.
    if (borderlessFullScreen_) {
        borderlessFullScreen_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
    }
    // Keeps the size asked for, not the shrunken one, so a later return from full screen is fitted
    // afresh to the display of that moment.
    restoreWidth_ = width;
    restoreHeight_ = height;
    // A window larger than the display would hang off it, its title bar out of reach.
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(DisplayOf(window_), &usable) == 0 && usable.w > 0 && usable.h > 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        // The tighter axis sets one factor for both. For 1280x720 on a usable 1024x600 without
        // borders, the ratios are 0.8 and 0.83, so the window becomes 1024x576.
        const double room = std::min(static_cast<double>(usable.w - left - right) / width,
                                     static_cast<double>(usable.h - top - bottom) / height);
        if (room < 1.0 && room > 0.0) {
            // The minimums apply to each axis separately, so the shape can change once one of them
            // takes hold.
            width = std::max(320, static_cast<int>(width * room));
            height = std::max(180, static_cast<int>(height * room));
        }
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOf(window_)),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOf(window_)));
}

void SdlWindow::SystemSize(int* width, int* height) const {
    *width = *height = 0;
    if (!window_) return;
    // SDL's answer goes in first; the X11 call overwrites it only when it succeeds, so its result
    // can be ignored.
    SDL_GetWindowSize(window_, width, height);
    x11::SystemSize(window_, width, height);
}

void SdlWindow::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

Result<std::vector<std::uint32_t>> SdlWindow::ReadPixels() const {
    using R = Result<std::vector<std::uint32_t>>;
    if (!renderer_) return R::Fail("no window to read");
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()));
    // Rows are packed at four bytes a pixel: a 1280 pixel row is 5120 bytes, and pixel (x, y) is
    // at index y * width + x.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width() * 4) != 0)
        return R::Fail(fmt::format("reading the frame: {}", SDL_GetError()));
    return R::Ok(std::move(px));
}

Status SdlWindow::Screenshot(const std::string& pngFile) const {
    if (!renderer_) return Status::Fail("no window to take a screenshot of");
    const int w = width(), h = height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return Status::Fail(fmt::format("screenshot: {}", SDL_GetError()));
    Status result = Status::Ok();
    // Uses the surface's own pitch, since SDL may pad rows. Errors are stored rather than returned
    // at once, so the surface is freed on every path.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0)
        result = Status::Fail(fmt::format("screenshot: {}", SDL_GetError()));
    else if (IMG_SavePNG(s, pngFile.c_str()) != 0)
        result = Status::Fail(fmt::format("screenshot {}: {}", pngFile, IMG_GetError()));
    SDL_FreeSurface(s);
    return result;
}

}  // namespace engine
