#pragma once
// Where a story event stands: waiting, armed, running its steps, done.
#include <optional>
#include <string>
#include <string_view>

enum class EventState { Inactive = 0, Active = 1, Triggered = 2, Completed = 3 };

inline std::string ToString(EventState s) {
    switch (s) {
        case EventState::Inactive:
            return "Inactive";
        case EventState::Active:
            return "Active";
        case EventState::Triggered:
            return "Triggered";
        case EventState::Completed:
            return "Completed";
    }
    return std::to_string(static_cast<int>(s));
}

// The state of exactly that name, as saves store it; none otherwise.
inline std::optional<EventState> ParseEventState(std::string_view name) {
    for (EventState s : {EventState::Inactive, EventState::Active, EventState::Triggered, EventState::Completed})
        if (ToString(s) == name) return s;
    return std::nullopt;
}
