// The least a program can do to show its first frame: SDL opens the window
// and renderer the game opens, with the same settings, clears and presents
// once. bench_startup runs it next to the game; bench_idle runs it with
// --idle, presenting a cleared frame at the display's rate as a program that
// only keeps its window up does, and reports its CPU and memory.
//
//   bench_bare_window [--software] [--idle SECONDS]
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/Measure.h"

namespace {

using bench::RssKb;
using bench::Seconds;

// Frames at the display's rate, as the game's loop holds them.
void Idle(SDL_Window* w, SDL_Renderer* r, double seconds) {
    int rate = 60;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0) rate = std::clamp(mode.refresh_rate, 30, 240);
    const double start = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    int frames = 0;
    for (double now = start; now - start < seconds; now = Seconds(CLOCK_MONOTONIC)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(r, 20, 24, 40, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        ++frames;
        const double left = 1.0 / rate - (Seconds(CLOCK_MONOTONIC) - now);
        if (left >= 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
    const double wall = Seconds(CLOCK_MONOTONIC) - start;
    std::printf("idle %.3f %.3f %d\n", (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1e3, wall * 1e3, frames);
    std::printf("rss %ld\n", RssKb());
}

}  // namespace

int main(int argc, char** argv) {
    bool software = false;
    double idle = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) software = true;
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) idle = std::atof(argv[++i]);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // As the game does: a software renderer presents through the plain window surface.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("nightjam", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r =
        software ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)
                 : SDL_CreateRenderer(
                       w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(r, 20, 24, 40, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const char* video = SDL_GetCurrentVideoDriver();
    std::printf("first-frame %lld %s %s\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec,
                info.name ? info.name : "?", video ? video : "?");
    std::fflush(stdout);
    if (idle > 0) Idle(w, r, idle);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
