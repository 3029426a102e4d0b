/*
 * Formats a slot summary's save time and play time; play time shows just its largest non-zero
 * unit, so 3725 seconds read "1小时" and 125 seconds "2分钟".
 */
#include "SaveSystem/Records/SaveInfo.h"

#include <fmt/format.h>

#include "SaveSystem/Records/PlayTime.h"

namespace SaveSystem {

std::string SaveInfo::GetFormattedSaveTime() const {
    return saveTime.Format("MM/dd HH:mm");
}

std::string SaveInfo::GetFormattedPlayTime() const {
    const PlayTime t = PlayTime::FromSeconds(static_cast<double>(playTime));
    if (t.totalHours >= 1) return fmt::format("{}小时", t.totalHours);
    if (t.totalMinutes >= 1) return fmt::format("{}分钟", t.minutes);
    return fmt::format("{}秒", t.seconds);
}

}  // namespace SaveSystem
