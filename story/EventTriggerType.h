#pragma once
// How a story event fires: at a clock time, when its conditions hold, or only on request.
#include <string>

enum class EventTriggerType { TimeBased = 0, ConditionBased = 1, Manual = 2, Interactive = 3 };

inline std::string ToString(EventTriggerType t) {
    switch (t) {
        case EventTriggerType::TimeBased:
            return "TimeBased";
        case EventTriggerType::ConditionBased:
            return "ConditionBased";
        case EventTriggerType::Manual:
            return "Manual";
        case EventTriggerType::Interactive:
            return "Interactive";
    }
    return std::to_string(static_cast<int>(t));
}
