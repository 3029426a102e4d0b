#pragma once
// The game's window and its renderer. High-DPI aware: the drawable size may be
// larger than the window size; everything is drawn in drawable pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowOptions {
    std::string title = "nightjam";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vSync = true;
    bool software = false;  // the software renderer (benchmarks, machines without GPU)
    bool hidden = false;
    // The picture the window system shows for the window (title bar, dock,
    // task switcher): a PNG file; none when empty or unreadable.
    std::string iconFile;
    // Fail when there is no display to show a window on, instead of running
    // on SDL's off-screen driver where nobody sees anything (unless that
    // driver was asked for through SDL_VIDEODRIVER).
    bool requireDisplay = false;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Status Open(const WindowOptions& options);
    void Close();

    // A window and renderer opened without touching this object, so another
    // thread may use it meanwhile (it only reads that no window is open yet);
    // Adopt makes them its own.
    struct Opened {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        bool vSync = true;
        bool software = false;
        bool fullScreen = false;
    };
    static Result<Opened> OpenApart(const WindowOptions& options);
    static void Discard(const Opened& opened);
    void Adopt(const Opened& opened);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Drawable size in pixels.
    int width() const;
    int height() const;

    // Full screen as the window system allows it: the desktop's full-screen
    // mode where a window manager carries it out, else a borderless window
    // over the whole display. A bare X server ignores the request while SDL
    // takes it as done, and everything would be drawn for a size the window
    // does not have.
    void SetFullScreen(bool on);
    bool fullScreen() const;
    // A window of this size, shrunk (keeping its shape) to what the display
    // can show, centred; leaves full screen.
    void SetWindowedSize(int width, int height);
    // The windowed size that leaving full screen comes back to.
    void SetRestoreSize(int width, int height);
    // The window's size as the window system has it, in points, where it can
    // be asked (X11); SDL's own idea of it elsewhere.
    void SystemSize(int* width, int* height) const;

    bool vSync() const { return vSync_; }
    // Recreates the renderer when the setting changes; textures made for the
    // old renderer must be dropped by the caller (see rendererGeneration()).
    void SetVSync(bool on);
    int rendererGeneration() const { return generation_; }
    // Whether the window keeps the last presented frame's pixels (true for the
    // software renderer; a GPU's back buffer is undefined after presenting).
    bool retainsFrame() const { return retains_; }

    void Present();
    // The frame drawn so far (call before Present), ARGB8888 rows top to bottom.
    Result<std::vector<std::uint32_t>> ReadPixels() const;
    // The frame drawn so far (call before Present) as a PNG file.
    Status Screenshot(const std::string& pngFile) const;

private:
    Status CreateRenderer();
    void RendererCreated();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vSync_ = true;
    bool software_ = false;
    int generation_ = 0;
    bool retains_ = false;
    bool borderlessFullScreen_ = false;
    int restoreWidth_ = 0, restoreHeight_ = 0;
};

}  // namespace engine
