// Process start to first frame, and to the first work-log answer that can be
// clicked, for the game next to a bare SDL window with the same renderer, in
// turns within one run. Both are started fresh each time; the game gets a
// data folder of its own, so no save of the player's is read or written.
//
//   bench_startup [--runs N] [--renderer gl|software]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

#include "platform/io/TempFolder.h"

extern char** environ;

namespace {

long long Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Run {
    double frameMs = -1, answerMs = -1;
    double cpuMs = -1;  // the whole process, start to exit: steadier than the clock on a busy machine
    std::string renderer;
    std::string video;  // SDL's video driver
};

// Starts `program` and reads its report lines until it exits.
Run Launch(const std::string& program, const std::vector<std::string>& extraEnv,
           const std::vector<std::string>& extraArgs = {}) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // the game's log
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    std::vector<std::string> args(extraArgs);
    std::vector<char*> argv = {path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long start = Now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s\n", program.c_str());
        return run;
    }
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid)
        run.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        long long t = 0;
        char name[128] = "", video[64] = "";
        if (std::sscanf(line.c_str(), "first-frame %lld %127s %63s", &t, name, video) >= 1) {
            run.frameMs = static_cast<double>(t - start) / 1e6;
            run.renderer = name;
            run.video = video;
        } else if (std::sscanf(line.c_str(), "first-answer %lld", &t) == 1 && t > 0) {
            run.answerMs = static_cast<double>(t - start) / 1e6;
        }
    }
    return run;
}

// Negative figures are runs that did not report, unless `signedFigures`.
double Median(std::vector<double> v, bool signedFigures = false) {
    if (!signedFigures) std::erase_if(v, [](double x) { return x < 0; });
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The runs' spread, "lowest..highest".
std::string Range(std::vector<double> v, bool signedFigures = false) {
    if (!signedFigures) std::erase_if(v, [](double x) { return x < 0; });
    if (v.empty()) return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f..%.1f", *lo, *hi);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool software = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--renderer") == 0) software = std::strcmp(argv[i + 1], "software") == 0;
    }
    // The same renderer for both: the bare window's and the game's own choice of it.
    const std::vector<std::string> bareArgs =
        software ? std::vector<std::string>{"--software"} : std::vector<std::string>{};
    const std::vector<std::string> gameArgs = {"--renderer", software ? "software" : "gl"};
    // Both programs are found next to this one in the build, never through the environment.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string bare = (self.parent_path() / "bench_bare_window").string();
    const std::string game = (self.parent_path() / ".." / ".." / "app" / "nightjam").lexically_normal().string();

    engine::TempFolder data;
    const std::vector<std::string> gameEnv = {"NIGHTJAM_STARTUP_REPORT=1", "XDG_DATA_HOME=" + data.path()};
    std::vector<double> bareFrame, gameFrame, gameAnswer, bareCpu, gameCpu;
    std::vector<double> gaps;  // each turn's game minus the bare window just before it: steadier when load drifts
    std::string bareRenderer, gameRenderer, video;
    Launch(bare, {}, bareArgs);  // the first start of anything pays for cold caches
    Launch(game, gameEnv, gameArgs);
    for (int i = 0; i < runs; ++i) {
        const Run b = Launch(bare, {}, bareArgs);
        const Run g = Launch(game, gameEnv, gameArgs);
        bareFrame.push_back(b.frameMs);
        gameFrame.push_back(g.frameMs);
        if (g.frameMs >= 0 && b.frameMs >= 0) gaps.push_back(g.frameMs - b.frameMs);
        gameAnswer.push_back(g.answerMs);
        bareCpu.push_back(b.cpuMs);
        gameCpu.push_back(g.cpuMs);
        bareRenderer = b.renderer;
        gameRenderer = g.renderer;
        video = g.video;
    }
    const double bf = Median(bareFrame), gf = Median(gameFrame), ga = Median(gameAnswer);
    std::printf("runs: %d (medians), renderers: bare %s, game %s, video driver %s\n", runs, bareRenderer.c_str(),
                gameRenderer.c_str(), video.c_str());
    // Without a display SDL falls back to drawing off screen, which opens no window at all.
    if (video == "offscreen" || video == "dummy")
        std::printf("note: no display (set DISPLAY, e.g. an Xvfb): these are not a window's figures\n");
    std::printf("bare SDL window, first frame        %8.1f ms                (runs %s)\n", bf,
                Range(bareFrame).c_str());
    std::printf("game, first frame                   %8.1f ms   (+%.1f ms)   (runs %s)\n", gf, gf - bf,
                Range(gameFrame).c_str());
    std::printf("game, first clickable answer        %8.1f ms   (+%.1f ms)   (runs %s)\n", ga, ga - bf,
                Range(gameAnswer).c_str());
    std::printf("gap in each turn, first frame       %+8.1f ms median   (runs %s)\n", Median(gaps, true),
                Range(gaps, true).c_str());
    std::printf("CPU, start to exit: bare %.1f ms, game %.1f ms\n", Median(bareCpu), Median(gameCpu));
    std::printf("goal: first frame within 25 ms of the bare window\n");
    return bf < 0 || gf < 0 ? 1 : 0;
}
