#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/ConfigFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/LocalTime.h"
#include "platform/io/PngWriter.h"
#include "platform/io/Screen.h"
#include "platform/io/ScreenCapture.h"
#include "platform/io/UserFolders.h"
#include "platform/media/AudioBackend.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreen.h"
#include "platform/sdl/SdlSpeech.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiSystem.h"

namespace engine {

SdlApp::SdlApp() = default;

SdlApp::~SdlApp() {
    ScreenCapture::SetBackend(nullptr);
    pads_.reset();
    renderer_.reset();
    Screen::SetBackend(nullptr);
    TextMetrics::Install(nullptr);
    metrics_.reset();          // its fonts must close before the font library does
    Speech::Install(nullptr);  // its sink plays through the audio below
    if (audio_) {
        AudioBackend::Install(nullptr);
        audio_.reset();
        SdlAudio::Close();
    }
    window_.Close();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

Status SdlApp::Init(const AppOptions& o) {
    if (Status s = Start(o); !s) return s;
    return OpenWindow();
}

void SdlApp::Begin(const AppOptions& o) {
    // SDL reads these when its video starts; set before any thread starts, as
    // the environment may not change under another thread's reading of it. A
    // value the user set stays.
    if (!o.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
    }
    // The fonts are found, opened and warmed while the rest starts.
    fonts_ = std::async(std::launch::async, [] {
        using R = Result<std::shared_ptr<SdlTextMetrics>>;
        auto font = FontLocator::FindCjkFont();
        if (!font) return R::Fail(font.error());
        const std::string symbols = FontLocator::FindSymbolFont();
        FontLocator::Release();
        auto metrics = SdlTextMetrics::Open(font.value(), symbols);
        if (metrics) metrics.value()->Warm();
        return metrics;
    });
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    windowOptions_ = o.window;
    if (o.useSdlDataFolder) {
        if (char* pref = SDL_GetPrefPath(o.organisation.c_str(), o.application.c_str())) {
            DataFolder::SetRoot(pref);
            SDL_free(pref);
        } else {
            Log::Warning("No per-user data folder ({}); saves go to the working folder", SDL_GetError());
            DataFolder::SetRoot("nightjam-data");
        }
        if (const std::string config = UserFolders::ConfigHome(UserFolders::System()); !config.empty())
            ConfigFolder::SetRoot((std::filesystem::path(config) / o.application).string());
    }
    if (o.audio) {
        // Silent until the device is open (or for good if it cannot be): it opens once the first
        // frame is on screen, which does not need it (finding a device can take a tenth of a second).
        audio_ = std::make_shared<SdlAudio>();
        AudioBackend::Install(audio_);
        std::weak_ptr<SdlAudio> audio = audio_;
        SdlSpeech::Sink sink;
        sink.play = [audio](const SdlSpeech::Wav& wav) {
            if (auto a = audio.lock()) a->PlayVoice(wav);
        };
        sink.playing = [audio] {
            auto a = audio.lock();
            return a && a->VoicePlaying();
        };
        sink.stop = [audio] {
            if (auto a = audio.lock()) a->StopVoice();
        };
        Speech::Install(SdlSpeech::Open(std::move(sink)));
    }
    // The size the window asks for; the real one replaces it once it is open.
    Canvas::SetScreenSize({static_cast<float>(o.window.width), static_cast<float>(o.window.height)});
}

Status SdlApp::Start(const AppOptions& o) {
    Begin(o);
    return FinishStart();
}

Status SdlApp::FinishStart() {
    if (renderer_) return Status::Ok();
    if (!fonts_.valid()) return Status::Fail("the window was opened before the fonts");
    auto metrics = fonts_.get();
    if (!metrics) return Status::Fail(metrics.error());
    metrics_ = metrics.value();
    TextMetrics::Install(metrics_);
    renderer_ = std::make_unique<SdlRenderer>(window_, metrics_);
    return Status::Ok();
}

void SdlApp::PrepareFirstFrame(World& world) {
    if (!renderer_ || window_.window()) return;
    UiSystem::LayoutAll(world);
    renderer_->PrepareAhead();
}

Status SdlApp::OpenWindow() {
    if (Status s = FinishStart(); !s) return s;
    if (Status opened = window_.Open(windowOptions_); !opened) return opened;
    WindowOpened();
    return Status::Ok();
}

Status SdlApp::OpenWindowWhile(const std::function<Status()>& build) {
    // Only this thread starts SDL's video; the other one touches neither it nor the window until
    // both are done (the window is made the app's below).
    std::future<Status> built = std::async(std::launch::async, [this, &build] {
        if (Status s = FinishStart(); !s) return s;
        return build();
    });
    auto opened = SdlWindow::OpenApart(windowOptions_);
    Status ready = built.get();
    if (!opened) return Status::Fail(opened.error());
    if (!ready) {
        SdlWindow::Discard(opened.value());
        return ready;
    }
    window_.Adopt(opened.value());
    WindowOpened();
    return Status::Ok();
}

void SdlApp::WindowOpened() {
    Screen::SetBackend(std::make_unique<SdlScreen>(window_));
    ScreenCapture::SetBackend([this](int maxWidth) { return CaptureThumbnail(maxWidth); });
    SDL_StartTextInput();
    UpdateScreenSize();
}

void SdlApp::UpdateScreenSize() {
    Canvas::SetScreenSize({static_cast<float>(window_.width()), static_cast<float>(window_.height())});
}

void SdlApp::PumpEvents() {
    InputQueue& q = events_.Queue();
    // Mouse coordinates come in window points; drawing is in drawable pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    const float sx = static_cast<float>(window_.width()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(window_.height()) / static_cast<float>(std::max(1, wh));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads_ && pads_->Handle(e, q)) continue;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!paused_) Application::NotifyPause(paused_ = true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (paused_) Application::NotifyPause(paused_ = false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) Application::NotifyPause(paused_ = true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && paused_) Application::NotifyPause(paused_ = false);
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) q.PointerLeave();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                // The window system may have lost what the window showed: it is drawn again.
                if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                    e.window.windowID == SDL_GetWindowID(window_.window()))
                    renderer_->Invalidate();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    q.PointerMove({static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    q.PointerDown({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    q.PointerUp({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                q.Scroll({static_cast<float>(mx) * sx, static_cast<float>(my) * sy}, e.wheel.preciseY);
                break;
            }
            // Touch: the first finger is the pointer (positions are 0..1 of the window).
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vector2 p{e.tfinger.x * static_cast<float>(window_.width()),
                                e.tfinger.y * static_cast<float>(window_.height())};
                if (e.type == SDL_FINGERDOWN) q.PointerDown(p);
                if (e.type == SDL_FINGERMOTION) q.PointerMove(p);
                if (e.type == SDL_FINGERUP) {
                    q.PointerUp(p);
                    q.PointerLeave();
                }
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat == 0) {
                    const Key k = KeyFromSdl(e.key.keysym.sym);
                    if (k == Key::F12) RequestScreenshot(ScreenshotPath());
                    if (k != Key::None) q.KeyDown(k);
                }
                break;
            case SDL_KEYUP:
                if (const Key k = KeyFromSdl(e.key.keysym.sym); k != Key::None) q.KeyUp(k);
                break;
            default:
                break;
        }
    }
}

std::string SdlApp::ScreenshotPath() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder;
    if (const std::string pictures = UserFolders::Pictures(UserFolders::System()); !pictures.empty()) {
        folder = fs::path(pictures) / "nightjam";
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) folder.clear();
    }
    if (folder.empty()) {
        static_cast<void>(DataFolder::CreateFolder("Screenshots"));
        folder = DataFolder::FullPath("Screenshots");
    }
    // Two shots in one second keep both.
    const std::string stem = "nightjam-" + LocalTime::Now().Format("yyyyMMdd-HHmmss");
    fs::path file = folder / (stem + ".png");
    for (int n = 2; fs::exists(fs::symlink_status(file, ec)) && n < 100; ++n)
        file = folder / fmt::format("{}-{}.png", stem, n);
    return file.string();
}

namespace {
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
}  // namespace

bool SdlApp::Frame(World& world, float dt) {
    PumpEvents();
    if (Application::IsQuitRequested()) quit_ = true;
    if (quit_) {
        if (!quitNotified_) {
            quitNotified_ = true;
            Application::NotifyQuit();
        }
        return false;
    }
    world.routeInput = [this] { events_.RouteInput(); };
    // The first frame's pictures decode while it updates and lays out.
    if (firstFrame_) {
        firstFrame_ = false;
        renderer_->PrefetchSprites();
    }
    world.layoutAndDraw = [this, &world] {
        UiSystem::LayoutAll(world);
        const double drawStart = ThreadCpuMs();
        // A frame that would show what the window shows is neither drawn nor presented; a
        // screenshot reads the frame it draws.
        bool drawn = true;
        if (!pendingShot_.empty()) {
            renderer_->DrawFrame();
            const Status s = window_.Screenshot(pendingShot_);
            if (!s)
                Log::Warning("{}", s.error());
            else
                Log::Info("Screenshot: {}", pendingShot_);
            ScreenCapture::NotifyScreenshot(pendingShot_, static_cast<bool>(s));
            pendingShot_.clear();
        } else {
            drawn = renderer_->DrawIfChanged();
        }
        if (drawn) {
            window_.Present();
            renderer_->Presented();
        }
        lastDrawMs_ = ThreadCpuMs() - drawStart;
        if (drawn && afterPresent) afterPresent();
        // The sound device starts after SDL's video, so SDL's subsystems never start on two threads at once.
        if (audio_ && !audioBegun_) {
            audioBegun_ = true;
            SdlAudio::BeginOpen();
        }
        // Finding the pads reads every input device; the first frame does not wait for it.
        if (!pads_) {
            pads_ = std::make_unique<SdlGamepad>();
            pads_->Open();
        }
    };
    if (audio_) audio_->Update();
    Speech::Update();
    world.Step(dt);
    return true;
}

int SdlApp::Run(World& world) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as a tenth of a second, not more.
        const float dt = static_cast<float>(std::min(0.1, static_cast<double>(now - last) / freq));
        last = now;
        if (!Frame(world, dt)) break;
        if (paused_)
            SDL_Delay(50);  // minimised: nothing to draw
        else
            WaitForNextFrame(now);
    }
    return 0;
}

// A present that waits for the display already holds the loop to its rate; software drawing, vsync
// off or a display server that ignores vsync do not, and the loop would spin a whole core at
// hundreds of frames a second that nobody sees (a phone's battery, a laptop's fan). Frames are
// held to the display's refresh rate; a frame that took longer is not waited for.
void SdlApp::WaitForNextFrame(std::uint64_t frameStart) const {
    int rate = 60;
    SDL_DisplayMode mode;
    if (window_.window() && SDL_GetWindowDisplayMode(window_.window(), &mode) == 0 && mode.refresh_rate > 0)
        rate = std::clamp(mode.refresh_rate, 30, 240);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * 1000.0 / freq;
    const double leftMs = 1000.0 / rate - spentMs;
    // Whole milliseconds, rounded down: a late wake-up costs a frame, an early one a few microseconds.
    if (leftMs >= 1.0) SDL_Delay(static_cast<Uint32>(leftMs));
}

Result<std::vector<std::uint8_t>> SdlApp::CaptureThumbnail(int maxWidth) {
    using R = Result<std::vector<std::uint8_t>>;
    World* world = World::Current();
    if (!world || !renderer_) return R::Fail("no window to capture");
    // Drawn into the back buffer only; the frame's own drawing follows as usual.
    UiSystem::LayoutAll(*world);
    renderer_->DrawFrame();
    renderer_->Invalidate();  // drawn but not presented: the loop's next frame presents what it shows
    auto pixels = window_.ReadPixels();
    if (!pixels) return R::Fail(pixels.error());
    int w = 0, h = 0;
    const auto rgba = PngWriter::ShrinkArgb(pixels.value(), window_.width(), window_.height(), maxWidth, &w, &h);
    auto png = PngWriter::Encode(rgba, w, h);
    if (png.empty()) return R::Fail("the picture could not be encoded");
    return R::Ok(std::move(png));
}

Status SdlApp::Screenshot(const std::string& pngFile) {
    renderer_->DrawFrame();
    renderer_->Invalidate();
    return window_.Screenshot(pngFile);
}

}  // namespace engine
