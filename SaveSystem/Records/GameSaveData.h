#pragma once
// One saved game of act 1, with a checksum over its compact JSON text that
// detects a damaged file.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "SaveSystem/Records/EventSaveData.h"
#include "SaveSystem/Records/LogSystemSaveData.h"
#include "SaveSystem/Records/SaveMetaData.h"
#include "SaveSystem/Records/SettingsSaveData.h"
#include "SaveSystem/Records/TimeSaveData.h"

namespace SaveSystem {

struct GameSaveData {
    // The fields the subsystems fill (see SaveRegistry), in the order a load
    // puts them back, one frame apart: the clock first, the chat, which
    // replays its history against all the rest, last.
    static constexpr std::array<std::string_view, 6> kRecordOrder{
        "timeData", "eventData", "achievementUnlocked", "settingsData", "logSystemData", "chatSystemData"};

    SaveMetaData metaData;
    TimeSaveData timeData;
    EventSaveData eventData;
    SettingsSaveData settingsData;
    std::string checksum;  // six uppercase hexadecimal digits
    int dataVersion = 1;
    std::vector<bool> achievementUnlocked;
    LogSystemSaveData logSystemData;
    ChatSystemSaveData chatSystemData;

    void UpdateChecksum();
    // True when the stored checksum equals a fresh one exactly (letter case included).
    bool ValidateIntegrity() const;

    // The checksum of this record: its compact text with the checksum blanked.
    std::string ComputeChecksum() const;
    // h = (h * 31 + unit) mod 1 000 000 over the UTF-16 code units of the text,
    // as six uppercase hexadecimal digits.
    static std::string ChecksumOf(std::string_view utf8Text);

    template <class V>
    void Fields(V& v) {
        v("metaData", metaData);
        v("timeData", timeData);
        v("eventData", eventData);
        v("settingsData", settingsData);
        v("checksum", checksum);
        v("dataVersion", dataVersion);
        v("achievementUnlocked", achievementUnlocked);
        v("logSystemData", logSystemData);
        v("chatSystemData", chatSystemData);
    }
};

}  // namespace SaveSystem
