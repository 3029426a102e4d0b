#pragma once
// One story variable: its type name and its value as JSON text.
#include <string>

namespace SaveSystem {

struct VariableData {
    std::string variableName;
    std::string variableType;   // "Int32", "Single", "String", "Boolean", another type's name, or "null"
    std::string variableValue;  // JSON text; empty for a missing value

    template <class V>
    void Fields(V& v) {
        v("variableName", variableName);
        v("variableType", variableType);
        v("variableValue", variableValue);
    }
};

}  // namespace SaveSystem
