#pragma once
// Screen backend without a window: remembers what it is told and offers a
// fixed list of common display modes.
#include "platform/io/IScreenBackend.h"

namespace engine {

class HeadlessScreenBackend : public IScreenBackend {
public:
    std::vector<Resolution> Resolutions() const override;
    Resolution CurrentResolution() const override { return current_; }
    // A refresh rate of 0 or less keeps the current one.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;

    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }

    bool VSync() const override { return vSync_; }
    void SetVSync(bool on) override { vSync_ = on; }

    std::vector<std::string> QualityNames() const override { return {"Low", "Medium", "High"}; }
    int QualityLevel() const override { return quality_; }
    // Clamped to the named levels.
    void SetQualityLevel(int level) override;

    int Width() const override { return current_.width; }
    int Height() const override { return current_.height; }

private:
    Resolution current_{1920, 1080, 60};
    bool fullScreen_ = false;
    bool vSync_ = true;
    int quality_ = 2;
};

}  // namespace engine
