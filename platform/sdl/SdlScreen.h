#pragma once
// Screen settings backed by the SDL window: display modes, full screen,
// vertical sync and the quality level (which picks the texture filter).
#include "platform/io/IScreenBackend.h"

namespace engine {

class SdlWindow;

class SdlScreen : public IScreenBackend {
public:
    explicit SdlScreen(SdlWindow& window) : window_(window) {}

    std::vector<Resolution> Resolutions() const override;
    Resolution CurrentResolution() const override;
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    bool FullScreen() const override;
    void SetFullScreen(bool fullScreen) override;
    bool VSync() const override;
    void SetVSync(bool on) override;
    std::vector<std::string> QualityNames() const override { return {"Low", "Medium", "High"}; }
    int QualityLevel() const override { return quality_; }
    void SetQualityLevel(int level) override;
    int Width() const override;
    int Height() const override;

private:
    SdlWindow& window_;
    int quality_ = 2;
};

}  // namespace engine
