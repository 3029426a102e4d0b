#include "shell/StartAtMinute.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "shell/TimeManager.h"

void StartAtMinute::Start() {
    StartSequence(MoveClock());
}

engine::Sequence StartAtMinute::MoveClock() {
    // One frame: every manager has started and subscribed to the clock by then.
    co_await engine::NextFrame();
    TimeManager* clock = TimeManager::Instance();
    if (!clock) {
        engine::Log::Warning("没有游戏时钟，无法从第 {0} 分钟开始", minute);
    } else if (const int step = minute - static_cast<int>(clock->currentMinutes); step > 0) {
        engine::Log::Info("从第 {0} 分钟开始", minute);
        clock->AddTime(step);
    }
    engine::Destroy(node());
}
