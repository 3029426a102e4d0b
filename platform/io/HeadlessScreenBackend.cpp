/*
 * Keeps the screen settings in plain members, so a setter's effect shows only in what the getters
 * return afterwards.
 */
#include "platform/io/HeadlessScreenBackend.h"

#include <algorithm>

namespace engine {

std::vector<Resolution> HeadlessScreenBackend::Resolutions() const {
    return {{800, 600, 60},  {1024, 768, 60},  {1280, 720, 60},  {1366, 768, 60},
            {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}, {3840, 2160, 60}};
}

void HeadlessScreenBackend::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    current_ = {width, height, refreshRate > 0 ? refreshRate : current_.refreshRate};
    fullScreen_ = fullScreen;
}

void HeadlessScreenBackend::SetQualityLevel(int level) {
    // The upper bound follows the list of names: with three names, 7 is stored as 2 and -1 as 0.
    quality_ = std::clamp(level, 0, static_cast<int>(QualityNames().size()) - 1);
}

}  // namespace engine
