// The least a program can do to show its first frame: SDL opens the window
// and renderer the game opens, with the same settings, clears and presents
// once. bench_startup runs it next to the game.
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w = SDL_CreateWindow("nightjam", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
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
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
