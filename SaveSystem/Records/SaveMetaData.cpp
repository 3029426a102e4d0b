/*
 * Turns a save's stored time, play time and clock minute into the texts and percentage shown for
 * it.
 */
#include "SaveSystem/Records/SaveMetaData.h"

#include <fmt/format.h>

#include <cmath>

#include "SaveSystem/Records/PlayTime.h"

namespace SaveSystem {

std::string SaveMetaData::GetFormattedSaveTime() const {
    return saveTime.Format("yyyy-MM-dd HH:mm");
}

std::string SaveMetaData::GetFormattedPlayTime() const {
    const PlayTime t = PlayTime::FromSeconds(static_cast<double>(playTimeSeconds));
    if (t.totalHours >= 1) return fmt::format("{}小时{}分", t.totalHours, t.minutes);
    // Under an hour no minutes are lost here: 3599 seconds give 59分59秒.
    return fmt::format("{}分{}秒", t.minutes, t.seconds);
}

int SaveMetaData::ProgressOf(float minutes) {
    // Single precision and halves to even, so 6 minutes (2.5) give 2.
    const float p = minutes / 240.0f * 100.0f;
    // Negated so that NaN also gives 0 instead of reaching the integer conversion.
    if (!(p > 0)) return 0;
    if (p >= 100.0f) return 100;
    return static_cast<int>(std::nearbyint(p));
}

}  // namespace SaveSystem
