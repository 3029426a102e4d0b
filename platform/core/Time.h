#pragma once
// Frame time. The engine loop advances it once per frame; it is kept in whole
// microseconds so that fixed test steps add up exactly.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static double time() { return static_cast<double>(timeMicros_) / 1e6; }
    static std::int64_t timeMicros() { return timeMicros_; }
    static int frameCount() { return frameCount_; }
    // The frame's real length, whatever the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }

    // 0 stops game time (a pause menu): timed waits and everything that
    // advances by deltaTime hold still, while frames go on.
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }

    // Engine loop only.
    static void BeginFrame(float dt);
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline std::int64_t timeMicros_ = 0;
    static inline int frameCount_ = 0;
};

}  // namespace engine
