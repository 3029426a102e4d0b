#pragma once
// Root of a jam save file. A record that a file lacks (or holds as null) stays
// empty here; the game manager refuses such a file as a whole.
#include <optional>
#include <string>
#include <vector>

#include "Jam/JamGameStateData.h"
#include "Jam/JamPlayerData.h"
#include "Jam/JamProjectData.h"
#include "Jam/JamTeammateData.h"
#include "Jam/JamTimeData.h"

namespace Jam {

struct JamGameSaveData {
    static constexpr int kCurrentVersion = 1;

    int version = kCurrentVersion;
    std::optional<JamPlayerData> player;
    std::optional<std::vector<JamTeammateData>> teammates;
    std::optional<JamProjectData> project;
    std::optional<JamGameStateData> gameState;
    std::optional<JamTimeData> time;
    int randomSeed = 0;  // written as 0, never read
    std::string randomState;
    int totalLeftCount = 0;
    int totalRecruitedCount = 0;
    int pressureCount = 0;
    int encourageCount = 0;
    int initialTeammateCount = 0;
    // Eight hexadecimal digits: CRC-32 of the record's compact JSON with this field empty.
    std::string checksum;

    std::string ComputeChecksum() const;
    void UpdateChecksum() { checksum = ComputeChecksum(); }

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("player", player);
        v("teammates", teammates);
        v("project", project);
        v("gameState", gameState);
        v("time", time);
        v("randomSeed", randomSeed);
        v("randomState", randomState);
        v("totalLeftCount", totalLeftCount);
        v("totalRecruitedCount", totalRecruitedCount);
        v("pressureCount", pressureCount);
        v("encourageCount", encourageCount);
        v("initialTeammateCount", initialTeammateCount);
        v("checksum", checksum);
    }
};

}  // namespace Jam
