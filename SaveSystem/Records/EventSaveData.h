#pragma once
// The story events' part of a saved game: event states and story variables.
#include <string>
#include <vector>

#include "SaveSystem/Records/EventStateData.h"
#include "SaveSystem/Records/VariableData.h"
#include "SaveSystem/Records/VariableTypeName.h"
#include "platform/io/Json.h"

namespace SaveSystem {

struct EventSaveData {
    std::vector<EventStateData> eventStates;
    std::vector<VariableData> gameVariables;
    std::vector<std::string> completedEventIDs;
    std::vector<std::string> triggeredEventIDs;  // triggered, not completed

    // The first entry of that event, or null.
    const EventStateData* GetEventState(const std::string& eventID) const;
    // Replaces the first entry of the same event, or appends.
    void SetEventState(const EventStateData& stateData);

    // The first variable of that name read as a T; the default when there is
    // none or its text does not read as a T.
    template <class T>
    T GetVariable(const std::string& variableName, T defaultValue) const {
        for (const VariableData& d : gameVariables) {
            if (d.variableName != variableName) continue;
            auto value = engine::Json::ReadValue<T>(d.variableValue);
            return value ? std::move(value).value() : defaultValue;
        }
        return defaultValue;
    }

    template <class T>
    void SetVariable(const std::string& variableName, const T& value) {
        VariableData* entry = nullptr;
        for (VariableData& d : gameVariables)
            if (d.variableName == variableName) {
                entry = &d;
                break;
            }
        if (!entry) {
            entry = &gameVariables.emplace_back();
            entry->variableName = variableName;
            entry->variableType = VariableTypeName<T>();
        }
        entry->variableValue = engine::Json::WriteValue(value);
    }
    void SetVariable(const std::string& variableName, const char* value) {
        SetVariable<std::string>(variableName, value ? value : "");
    }

    template <class V>
    void Fields(V& v) {
        v("eventStates", eventStates);
        v("gameVariables", gameVariables);
        v("completedEventIDs", completedEventIDs);
        v("triggeredEventIDs", triggeredEventIDs);
    }
};

}  // namespace SaveSystem
