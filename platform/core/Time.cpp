/*
 * Advances the shared clock by rounded, scaled steps.
 */
#include "platform/core/Time.h"

#include <cmath>

namespace engine {

void Time::BeginFrame(float dt) {
    // Written this way round to turn NaN into 0 as well.
    if (!(dt >= 0)) dt = 0;
    unscaledDeltaTime_ = dt;
    std::int64_t micros = std::llround(static_cast<double>(dt) * static_cast<double>(timeScale_) * 1e6);
    // Taken from the rounded step, so deltaTime agrees with timeMicros_.
    deltaTime_ = static_cast<float>(static_cast<double>(micros) / 1e6);
    timeMicros_ += micros;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    timeMicros_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
