// nightjam: opens the game window on the title screen.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "app/Identity.h"
#include "app/StartupErrors.h"
#include "app/StartupReport.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/io/LocalTime.h"
#include "platform/io/Resources.h"
#include "platform/io/UserFolders.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/DesktopScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/Scenes.h"
#include "scenes/StartAtMinute.h"
#include "scenes/TitleScene.h"
#include "scenes/WriterMode.h"
#include "shell/Preferences.h"

#ifndef NIGHTJAM_VERSION
#define NIGHTJAM_VERSION "0"
#endif

namespace {

// The log of the last few runs, where a player finds it to send with a report.
std::string OpenRunLog() {
    const std::string state = engine::UserFolders::StateHome(engine::UserFolders::System());
    if (state.empty()) return {};
    std::string file = state + "/nightjam/nightjam.log";
    const std::string title =
        std::string("nightjam ") + NIGHTJAM_VERSION + ", " + engine::LocalTime::Now().Format("yyyy-MM-dd HH:mm:ss");
    if (!engine::Log::OpenRunLog(file, title)) {
        engine::Log::Warning("the log file {} cannot be written", file);
        return {};
    }
    return file;
}

}  // namespace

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
    if (launch.value().version) {
        std::printf("nightjam %s\n", NIGHTJAM_VERSION);
        return 0;
    }
    const std::string logFile = OpenRunLog();
    if (const auto& folder = launch.value().contentFolder) {
        engine::Resources::SetRoot(*folder);
        engine::Log::Info("内容文件夹: " + *folder);
    }
    if (const auto missing = startup::MissingContent(engine::Resources::Root()); !missing.empty()) {
        startup::ReportFatal(startup::ContentMessage(engine::Resources::Root(), missing, logFile));
        return 1;
    }

    engine::SdlApp app;
    engine::AppOptions options;
    options.appId = startup::kAppId;
    options.window.title = "夜间摸鱼";
    static constexpr std::string_view kPng[] = {".png"};
    options.window.iconFile = engine::Resources::FindFile(startup::kIconResource, kPng).value_or("");
    // The start-up benchmark also measures where SDL can only draw off screen.
    options.window.requireDisplay = std::getenv("NIGHTJAM_STARTUP_REPORT") == nullptr;
    options.window.width = Preferences::kDefaultWindowWidth;
    options.window.height = Preferences::kDefaultWindowHeight;
    app.Begin(options);
    // The player's settings come first (the data folder is known once Begin has run): the
    // renderer is chosen before the window opens, and a save loaded later finds them in force
    // (the window's own once it is open).
    Preferences::Current() = Preferences::Load();
    const bool software = launch.value().softwareRenderer.value_or(Preferences::Current().softwareRenderer);
    Preferences::SoftwareRendererInUse() = software;
    app.UseSoftwareRenderer(software);
    engine::World world;
    // A start minute, and the start-up benchmark, go straight to the desktop.
    const auto& minute = launch.value().startMinute;
    const char* first = minute || std::getenv("NIGHTJAM_STARTUP_REPORT") ? scenes::kDesktop : scenes::kTitle;
    // The scene is built, laid out and its first frame's pictures and texts got
    // ready on another thread while the window system starts on this one.
    const engine::Status opened = app.OpenWindowWhile([&]() -> engine::Status {
        Preferences::Current().ApplySoundAndText();
        // Every launch plays its own profiles, recruits and events; saves carry the generator from there.
        engine::Random::Reseed();
        scenes::RegisterAll();
        if (!world.LoadSceneNow(first))
            return engine::Status::Fail(std::string("the scene ") + first + " is missing from the build");
        if (minute) engine::Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = *minute;
        if (launch.value().writer) scenes::WriterMode::Install();
        app.PrepareFirstFrame(world);
        return engine::Status::Ok();
    });
    if (!opened) {
        startup::ReportFatal(startup::PlayerMessage(startup::Classify(opened.error()), opened.error(), logFile));
        return 1;
    }
    Preferences::Current().Apply();
    startup::InstallReport(app, world);
    return app.Run(world);
}
