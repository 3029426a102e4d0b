#pragma once
// Root of a jam save file. A record that a file lacks (or holds as null) stays
// empty here; the game manager refuses such a file as a whole.
#include <optional>
#include <string>
#include <vector>

#include "Jam/JamGameDirection.h"
#include "Jam/JamGameStateData.h"
#include "Jam/JamPlayerData.h"
#include "Jam/JamProjectData.h"
#include "Jam/JamTeammateData.h"
#include "Jam/JamTimeData.h"

namespace Jam {

// The preparation page as the player left it: the offers on it and what was chosen, so that a
// loaded jam shows the same page and not a fresh batch.
struct JamPreparationSaveData {
    int operationsLeft = 0;
    std::vector<JamPlayerData> profiles;
    int chosenProfile = -1;
    int chosenEngine = -1;
    std::vector<JamTeammateData> candidates;
    std::vector<JamGameDirection> directions;
    int chosenDirection = -1;

    template <class V>
    void Fields(V& v) {
        v("operationsLeft", operationsLeft);
        v("profiles", profiles);
        v("chosenProfile", chosenProfile);
        v("chosenEngine", chosenEngine);
        v("candidates", candidates);
        v("directions", directions);
        v("chosenDirection", chosenDirection);
    }
};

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
    // The jam log's lines, oldest first, and the preparation page. Absent in older files, and
    // then not written, so their checksums still hold.
    std::optional<std::vector<std::string>> log;
    std::optional<JamPreparationSaveData> preparation;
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
        v("log", log);
        v("preparation", preparation);
        v("checksum", checksum);
    }
};

}  // namespace Jam
