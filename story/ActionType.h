#pragma once
// What one step of a story event does; the numbers are the stored values.
#include <string>

enum class ActionType {
    ShowDialog = 0,
    PlaySound = 1,
    ChangeScene = 2,
    UnlockAchievement = 3,
    TriggerEvent = 4,
    SetVariable = 5,
    OpenWindow = 6,
    CloseWindow = 7,
    SpawnObject = 8,
    DestroyObject = 9,
};

// The enumerator's name; the number for a value outside the enumeration.
inline std::string ToString(ActionType t) {
    switch (t) {
        case ActionType::ShowDialog:
            return "ShowDialog";
        case ActionType::PlaySound:
            return "PlaySound";
        case ActionType::ChangeScene:
            return "ChangeScene";
        case ActionType::UnlockAchievement:
            return "UnlockAchievement";
        case ActionType::TriggerEvent:
            return "TriggerEvent";
        case ActionType::SetVariable:
            return "SetVariable";
        case ActionType::OpenWindow:
            return "OpenWindow";
        case ActionType::CloseWindow:
            return "CloseWindow";
        case ActionType::SpawnObject:
            return "SpawnObject";
        case ActionType::DestroyObject:
            return "DestroyObject";
    }
    return std::to_string(static_cast<int>(t));
}
