#pragma once
// What the screen settings need from a window system. The SDL backend
// implements it; HeadlessScreenBackend stands in everywhere else.
#include <string>
#include <vector>

#include "platform/io/Resolution.h"

namespace engine {

class IScreenBackend {
public:
    virtual ~IScreenBackend() = default;

    // The display's supported modes, smallest first.
    virtual std::vector<Resolution> Resolutions() const = 0;
    virtual Resolution CurrentResolution() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen, int refreshRate) = 0;

    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;

    virtual bool VSync() const = 0;
    virtual void SetVSync(bool on) = 0;

    // Graphics quality: an index into QualityNames().
    virtual std::vector<std::string> QualityNames() const = 0;
    virtual int QualityLevel() const = 0;
    virtual void SetQualityLevel(int level) = 0;

    // The window's drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace engine
