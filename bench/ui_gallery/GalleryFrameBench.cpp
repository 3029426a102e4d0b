// CPU time of one frame of the gallery with 2,000 list entries at 1920x1080
// with the software renderer: routing, layout, drawing and presenting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/ScrollView.h"
#include "tools/ui_gallery/Gallery.h"

namespace {

// CPU time used so far by the whole process, all its threads together, in milliseconds; waiting
// does not count. 1 s and 500,000 ns read as 1000.5.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_GalleryFrame(benchmark::State& state) {
    engine::SdlApp app;
    engine::AppOptions o;
    o.window.width = 1920;
    o.window.height = 1080;
    o.window.software = true;
    o.window.vSync = false;
    o.audio = false;
    o.useSdlDataFolder = false;
    // SkipWithError only marks the run as failed, so the return is what keeps the frames below
    // from running on an app that did not start.
    if (engine::Status s = app.Init(o); !s) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    engine::World world;
    gallery::Gallery g = gallery::Build(2000);
    for (int i = 0; i < 30; ++i) app.Frame(world, 1.0f / 60.0f);  // warm caches

    std::vector<double> frames;
    double redrawn = 0;
    int n = 0;
    for (auto _ : state) {
        // Scroll a little every frame so the visible entries change.
        g.list->SetVerticalNormalizedPosition(1.0f - static_cast<float>(n++ % 600) / 600.0f);
        // The scroll position is set before this reading, so the cost of that call stays out of
        // the frame's figure.
        const double t0 = CpuMs();
        app.Frame(world, 1.0f / 60.0f);
        frames.push_back(CpuMs() - t0);
        redrawn += static_cast<double>(app.renderer().lastFrame().redrawnArea);
    }
    std::sort(frames.begin(), frames.end());
    // Reads the sorted list by position, so it must follow the sort. With 1200 frames 0.50 picks
    // index 600 and 0.99 index 1188; the min keeps a p of 1 on the last entry.
    auto pct = [&](double p) {
        return frames[std::min(frames.size() - 1, static_cast<std::size_t>(p * static_cast<double>(frames.size())))];
    };
    state.counters["cpu_ms_p50"] = pct(0.50);
    state.counters["cpu_ms_p99"] = pct(0.99);
    state.counters["redrawn_share"] = redrawn / static_cast<double>(frames.size());
}
// The fixed count gives the percentiles 1200 samples and runs the 600-step scroll exactly twice.
BENCHMARK(BM_GalleryFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
