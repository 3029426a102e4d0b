#pragma once
// The real window around the engine loop: opens SDL (window, font, sound),
// installs the real text metrics, screen settings and audio, feeds SDL's
// events into the input queue and draws every frame.
//
// Minimising raises application pause (restoring raises its end); closing
// the window, or Application::Quit, raises application quit before the loop
// ends. F12 writes a screenshot into the user's pictures folder (the data
// folder where there is none).
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/EventSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

class World;
class SdlAudio;
class SdlRenderer;
class SdlGamepad;
class SdlTextMetrics;

struct AppOptions {
    WindowOptions window;
    std::string organisation = "nightjam";
    std::string application = "nightjam";
    // The per-user folders: SDL's for the data, and the desktop's for the
    // settings (ConfigFolder); off when the caller set its own.
    bool useSdlDataFolder = true;
    bool audio = true;
    // The name the window system groups the window under (X11's WM_CLASS,
    // Wayland's app id): the desktop entry's, so a dock shows the window
    // under the launcher it was started from. Empty: SDL's own.
    std::string appId;
};

class SdlApp {
public:
    SdlApp();
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Everything needed before a scene is built: Start, then OpenWindow. The
    // error is for the player (no display, no Chinese font — naming the
    // package to install).
    Status Init(const AppOptions& options);
    // What needs no window: fonts, data folder, sound. A scene can be built
    // after it, laid out at the size the window will have.
    Status Start(const AppOptions& options);
    // Start without waiting for the fonts: they are found on a thread, and
    // OpenWindow or OpenWindowWhile waits for them.
    void Begin(const AppOptions& options);
    // Lays the scene out and starts, on other threads, what its first frame
    // draws (pictures, texts), so that work overlaps the window opening.
    // Call before the window is open; optional.
    void PrepareFirstFrame(World& world);
    // Between Begin and opening the window: draw with the software renderer or the GPU.
    void UseSoftwareRenderer(bool on) { windowOptions_.software = on; }
    Status OpenWindow();
    // Opens the window on this thread while `build` runs on another, once the
    // fonts are in place (it builds the scene and may call PrepareFirstFrame;
    // it must not touch SDL's video or the window). The first error wins.
    Status OpenWindowWhile(const std::function<Status()>& build);

    // Runs frames until quit; returns the process exit code.
    int Run(World& world);
    // One frame of `dt` seconds (pumps events, steps the world, draws, presents).
    // False once quit has been raised.
    bool Frame(World& world, float dt);
    // Sleeps what is left of one display refresh after a frame that began at frameStart.
    void WaitForNextFrame(std::uint64_t frameStart) const;

    Status Screenshot(const std::string& pngFile);
    // The current state drawn and scaled down to at most `maxWidth` pixels wide, as PNG bytes.
    Result<std::vector<std::uint8_t>> CaptureThumbnail(int maxWidth);
    // Screenshot on the next drawn frame, before it is presented.
    void RequestScreenshot(std::string pngFile) { pendingShot_ = std::move(pngFile); }

    // Thread CPU of the last frame's drawing and presenting (benchmarks).
    double lastDrawMs() const { return lastDrawMs_; }
    // Called after each frame is presented (start-up measurement); a frame that
    // changed nothing is not presented.
    std::function<void()> afterPresent;

    SdlWindow& window() { return window_; }
    SdlRenderer& renderer() { return *renderer_; }
    EventSystem& events() { return events_; }

private:
    Status FinishStart();
    void WindowOpened();
    void PumpEvents();
    void UpdateScreenSize();
    std::string ScreenshotPath() const;

    SdlWindow window_;
    WindowOptions windowOptions_;
    std::future<Result<std::shared_ptr<SdlTextMetrics>>> fonts_;
    std::shared_ptr<SdlTextMetrics> metrics_;
    std::unique_ptr<SdlRenderer> renderer_;
    EventSystem events_;
    std::shared_ptr<SdlAudio> audio_;
    bool audioBegun_ = false;
    std::unique_ptr<SdlGamepad> pads_;  // opened after the first frame, like the sound
    bool quit_ = false;
    bool quitNotified_ = false;
    bool paused_ = false;
    bool firstFrame_ = true;
    double lastDrawMs_ = 0;
    std::string pendingShot_;
};

}  // namespace engine
