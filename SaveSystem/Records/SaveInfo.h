#pragma once
// Summary of one save slot for the save/load screen; a value, never written to a file.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/io/DateTime.h"

namespace SaveSystem {

struct SaveInfo {
    int slot = 0;         // -1 auto-save
    bool isEmpty = true;  // no readable save; the other fields are then zero or empty
    std::string saveName;
    engine::DateTime saveTime = engine::DateTime::MinValue();
    float playTime = 0;
    int day = 0;
    std::string timeString;
    int progressPercentage = 0;
    std::optional<std::int64_t> saveSequence;  // none in files older than the count

    // "MM/dd HH:mm".
    std::string GetFormattedSaveTime() const;
    // "{h}小时" from one hour on, "{m}分钟" from one minute on, else "{s}秒".
    std::string GetFormattedPlayTime() const;
};

}  // namespace SaveSystem
