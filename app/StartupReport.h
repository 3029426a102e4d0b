#pragma once
// For bench_startup: with NIGHTJAM_STARTUP_REPORT in the environment the game
// prints on standard output when its first frame is shown and when the first
// work-log answer can be clicked (CLOCK_MONOTONIC nanoseconds), then quits.
namespace engine {
class SdlApp;
class World;
}  // namespace engine

namespace startup {

void InstallReport(engine::SdlApp& app, engine::World& world);

}  // namespace startup
