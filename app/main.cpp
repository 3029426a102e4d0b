// nightjam: opens the game window on the act-1 desktop.
#include <cstdio>

#include "app/StartupReport.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"

int main() {
    engine::SdlApp app;
    engine::AppOptions options;
    options.window.title = "nightjam";
    if (engine::Status s = app.Init(options); !s) {
        std::fprintf(stderr, "nightjam: %s\n", s.error().c_str());
        return 1;
    }
    // Every launch plays its own profiles, recruits and events; saves carry the generator from there.
    engine::Random::Reseed();
    engine::World world;
    scenes::RegisterAll();
    if (!world.LoadSceneNow(scenes::kDesktop)) {
        std::fprintf(stderr, "nightjam: the desktop scene is missing from the build\n");
        return 1;
    }
    startup::InstallReport(app, world);
    return app.Run(world);
}
