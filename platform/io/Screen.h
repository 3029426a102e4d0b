#pragma once
// Screen and graphics settings, forwarded to the installed backend (headless
// until the window system installs its own).
#include <memory>
#include <string>
#include <vector>

#include "platform/io/IScreenBackend.h"
#include "platform/io/Resolution.h"

namespace engine {

class Screen {
public:
    // Null puts a fresh headless backend back.
    static void SetBackend(std::unique_ptr<IScreenBackend> backend);
    static IScreenBackend& Backend();

    static std::vector<Resolution> resolutions() { return Backend().Resolutions(); }
    static Resolution currentResolution() { return Backend().CurrentResolution(); }
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0) {
        Backend().SetResolution(width, height, fullScreen, refreshRate);
    }
    static bool fullScreen() { return Backend().FullScreen(); }
    static void SetFullScreen(bool on) { Backend().SetFullScreen(on); }
    static bool vSync() { return Backend().VSync(); }
    static void SetVSync(bool on) { Backend().SetVSync(on); }
    static std::vector<std::string> qualityNames() { return Backend().QualityNames(); }
    static int qualityLevel() { return Backend().QualityLevel(); }
    static void SetQualityLevel(int level) { Backend().SetQualityLevel(level); }
    static int width() { return Backend().Width(); }
    static int height() { return Backend().Height(); }
};

}  // namespace engine
