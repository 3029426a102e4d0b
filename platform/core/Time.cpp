#include "platform/core/Time.h"

#include <cmath>

namespace engine {

void Time::BeginFrame(float dt) {
    if (!(dt >= 0)) dt = 0;
    std::int64_t micros = std::llround(static_cast<double>(dt) * 1e6);
    deltaTime_ = static_cast<float>(static_cast<double>(micros) / 1e6);
    timeMicros_ += micros;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0;
    timeMicros_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
