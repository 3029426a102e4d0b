#pragma once
// A small picture of what the screen shows now, as PNG bytes. The window
// system installs the capture; headless there is none and every capture fails.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class ScreenCapture {
public:
    // Draws the current state and returns it scaled down to at most `maxWidth` pixels wide.
    using Backend = std::function<Result<std::vector<std::uint8_t>>(int maxWidth)>;

    // Empty: no capture (the headless default).
    static void SetBackend(Backend backend);
    static Result<std::vector<std::uint8_t>> CapturePng(int maxWidth);

    // The window system reports screenshots (F12) here, so the game can confirm them on screen.
    using ScreenshotListener = std::function<void(const std::string& file, bool ok)>;
    static void SetScreenshotListener(ScreenshotListener listener);
    static void NotifyScreenshot(const std::string& file, bool ok);
};

}  // namespace engine
