/*
 * Installs a callback in the app's afterPresent slot that prints two readings of the monotonic
 * clock and then asks the application to quit. The printed values are absolute clock readings; the
 * stored start time serves only the timeout. The callback captures app and world by reference, so
 * both must stay alive while it can run.
 */
#include "app/StartupReport.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/sdl/SdlApp.h"
#include "platform/ui/Button.h"

namespace startup {
namespace {

long long Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The path is looked up again on each call, so a missing node or button simply counts as not
// clickable yet.
bool AnswerClickable(engine::World& world) {
    const engine::Node* n = world.SceneRoot()->FindChild("Canvas/WorkLogWindow/Body/OptionA");
    const auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

}  // namespace

void InstallReport(engine::SdlApp& app, engine::World& world) {
    if (!std::getenv("NIGHTJAM_STARTUP_REPORT")) return;
    const long long begun = Now();
    app.afterPresent = [&app, &world, begun, frames = 0]() mutable {
        const long long now = Now();
        if (frames++ == 0) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(app.window().renderer(), &info);
            const char* video = SDL_GetCurrentVideoDriver();
            std::printf("first-frame %lld %s %s\n", now, info.name ? info.name : "?", video ? video : "?");
        }
        const bool answer = AnswerClickable(world);
        // A desktop that never asks gives up after a while instead of hanging the benchmark.
        if (answer || now - begun > 30000000000LL) {
            // A timed-out run prints -1; the 30000000000 ns limit is 30 seconds counted from
            // InstallReport.
            std::printf("first-answer %lld\n", answer ? now : -1LL);
            std::fflush(stdout);
            engine::Application::Quit();
        }
    };
}

}  // namespace startup
