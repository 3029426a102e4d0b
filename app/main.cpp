// nightjam: opens the game window on the act-1 desktop.
#include <cstdio>
#include <span>

#include "app/StartupReport.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/DesktopScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/Scenes.h"
#include "shell/StartAtMinute.h"

int main(int argc, char** argv) {
    const auto launch = scenes::LaunchOptions::Parse(std::span<char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
    if (!launch) {
        std::fprintf(stderr, "nightjam: %s\n", launch.error().c_str());
        return 2;
    }
    if (launch.value().help) {
        std::fputs(scenes::LaunchOptions::HelpText(), stdout);
        return 0;
    }
    if (const auto& folder = launch.value().contentFolder) {
        engine::Resources::SetRoot(*folder);
        engine::Log::Info("内容文件夹: " + *folder);
    }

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
    if (const auto& minute = launch.value().startMinute)
        engine::Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = *minute;
    startup::InstallReport(app, world);
    return app.Run(world);
}
