/*
 * Formats a record's save time with its year and its play time in two units: 3725 seconds read
 * "1小时2分", 125 seconds "2分5秒".
 */
#include "SaveSystem/Records/SaveMetaData.h"

#include <fmt/format.h>

#include "SaveSystem/Records/PlayTime.h"

namespace SaveSystem {

std::string SaveMetaData::GetFormattedSaveTime() const {
    return saveTime.Format("yyyy-MM-dd HH:mm");
}

std::string SaveMetaData::GetFormattedPlayTime() const {
    const PlayTime t = PlayTime::FromSeconds(static_cast<double>(playTimeSeconds));
    if (t.totalHours >= 1) return fmt::format("{}小时{}分", t.totalHours, t.minutes);
    return fmt::format("{}分{}秒", t.minutes, t.seconds);
}

}  // namespace SaveSystem
