// CPU per second of wall time while the player does nothing, for 10 s on the
// title, on the desktop with the evening's windows open and on the act-2
// board, with the GL and the software renderer, next to a bare SDL window of
// the same renderer presenting at the same rate (bench_bare_window --idle).
// Also the memory (RSS) of the game once it has been played into act 2 and
// of the bare window. Each figure comes from a process of its own.
//
//   bench_idle [--seconds S] [--renderer gl|software]
//
// The game's screens are reached by the screen walk (every screen of act 1
// is drawn once on the way to act 2) in a window of 1280x720, the game's
// default size, drawn and presented by the game's own loop.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tools/screen_render/ScreenWalk.h"

#include "bench/Measure.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

using bench::RssKb;
using bench::Seconds;

// ---- The measured process ----------------------------------------------------

// The game's loop, as SdlApp::Run runs it, for `seconds`; prints CPU and wall time.
void Idle(engine::SdlApp& app, engine::World& world, double seconds, bool report) {
    const double start = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frames = 0, drawn = 0;
    while (Seconds(CLOCK_MONOTONIC) - start < seconds) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(std::min(0.1, static_cast<double>(now - last) / freq));
        last = now;
        app.Frame(world, dt);
        ++frames;
        if (app.renderer().lastFrame().drawn) ++drawn;
        app.WaitForNextFrame(now);
    }
    if (!report) return;
    std::printf("idle %.3f %.3f %d %d\n", (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1e3,
                (Seconds(CLOCK_MONOTONIC) - start) * 1e3, frames, drawn);
}

// What the walk's steps route and draw: the host's own, between the game's frames.
void GiveBack(engine::TestHost& host) {
    engine::World& world = host.world();
    world.routeInput = [&host] { host.events().RouteInput(); };
    world.layoutAndDraw = [&world] { engine::UiSystem::LayoutAll(world); };
}

// The evening's windows beside the chat and the work log: the mail and the music player.
void OpenEveningWindows(engine::TestHost& host) {
    if (host.IsShown("Canvas/DialogPanel")) host.Click("Canvas/DialogPanel/OK");
    for (const char* window : {"Canvas/Inbox", "Canvas/MusicPlayerWindow"})
        if (engine::Node* n = host.Find(window)) n->SetActive(true);
    host.Step();
}

int Child(const std::string& screen, bool software, double seconds) {
    engine::Log::SetConsoleEnabled(false);
    engine::TestHost host(engine::HostOptions{.frameTime = 0.05f,
                                              .screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)}});
    engine::SdlApp app;
    engine::AppOptions options;
    options.window.width = kWidth;
    options.window.height = kHeight;
    options.window.software = software;
    options.audio = false;
    options.useSdlDataFolder = false;
    if (engine::Status s = app.Init(options); !s) {
        std::fprintf(stderr, "bench_idle: %s\n", s.error().c_str());
        return 1;
    }
    const std::string target = screen == "board" ? "jam-board" : screen;
    std::string error;
    screen_walk::Walk(
        host,
        [&](const std::string& name) {
            // Each screen on the way is shown for a few frames, as a player passing through sees it.
            if (name == target && screen == "desktop") OpenEveningWindows(host);
            Idle(app, host.world(), name == target ? 1.0 : 0.05, false);
            if (name == target) {
                Idle(app, host.world(), seconds, true);
                std::printf("rss %ld\n", RssKb());
                std::fflush(stdout);
                std::_Exit(0);
            }
            GiveBack(host);
        },
        &error);
    std::fprintf(stderr, "bench_idle: the walk never reached %s %s\n", target.c_str(), error.c_str());
    return 1;
}

// ---- The runner ---------------------------------------------------------------

struct Figures {
    double cpuMs = -1, wallMs = -1;
    int frames = 0, drawn = 0;
    long rssKb = -1;
    double Share() const { return wallMs > 0 ? cpuMs / wallMs : -1; }
};

Figures Launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    Figures f;
    int out[2];
    if (pipe(out) != 0) return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a(args);
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, a[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "bench_idle: cannot start %s\n", a[0].c_str());
        return f;
    }
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (std::sscanf(line.c_str(), "idle %lf %lf %d %d", &f.cpuMs, &f.wallMs, &f.frames, &f.drawn) >= 3) continue;
        std::sscanf(line.c_str(), "rss %ld", &f.rssKb);
    }
    return f;
}

void Row(const char* renderer, const char* what, const Figures& f, const Figures& bare) {
    const double seconds = f.wallMs / 1e3;
    std::printf("%-9s %-8s %6.1f%%  x%5.2f   %5.1f frames/s  %5.1f drawn/s  RSS %6.1f MB (%+.1f)\n", renderer, what,
                f.Share() * 100, bare.Share() > 0 ? f.Share() / bare.Share() : 0, f.frames / seconds, f.drawn / seconds,
                static_cast<double>(f.rssKb) / 1024, static_cast<double>(f.rssKb - bare.rssKb) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::vector<std::string> renderers = {"gl", "software"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 && i + 3 < argc)
            return Child(argv[i + 1], std::strcmp(argv[i + 2], "software") == 0, std::atof(argv[i + 3]));
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::max(1.0, std::atof(argv[++i]));
        if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) renderers = {argv[++i]};
    }
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string bare = (self.parent_path() / ".." / "startup" / "bench_bare_window").lexically_normal().string();
    engine::TempFolder data;  // no save or setting of the player's is read or written
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + data.path(), "XDG_CONFIG_HOME=" + data.path()};
    const std::string secs = std::to_string(seconds);
    std::printf("idle %.0f s each, CPU per second of wall time (share of one core), x the bare window\n", seconds);
    bool ok = true;
    for (const std::string& r : renderers) {
        std::vector<std::string> bareArgs = {bare, "--idle", secs};
        if (r == "software") bareArgs.push_back("--software");
        const Figures b = Launch(bareArgs, {});
        Row(r.c_str(), "bare", b, b);
        for (const char* screen : {"title", "desktop", "board"}) {
            const Figures g = Launch({self.string(), "--child", screen, r, secs}, env);
            ok = ok && g.wallMs > 0;
            Row(r.c_str(), screen, g, b);
        }
    }
    std::printf(
        "goals: every screen at most x1.5 the bare window's CPU; RSS on the board (after act 1) at most\n"
        "+30 MB over the bare window with GL, +25 MB with the software renderer\n");
    return ok ? 0 : 1;
}
