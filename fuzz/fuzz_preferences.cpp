// The preferences and profile files: whatever they hold, the settings read are in range and the
// profile names each achievement once.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "shell/PlayerProfile.h"
#include "shell/Preferences.h"

// Setup points the data folder at one temporary folder, so each input overwrites the same two
// files there. The raw bytes go first to the preferences loader, then to the profile loader, and a
// broken rule aborts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // Static, so the folder object outlives this call and the root set below stays usable for
    // later inputs.
    static const auto folder = std::make_unique<engine::TempFolder>();
    engine::DataFolder::SetRoot(folder->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!engine::DataFolder::WriteText(Preferences::kFileName, fuzz::Text(data, size))) std::abort();
    const Preferences p = Preferences::Load();
    // NaN fails both volume comparisons; textSpeed needs isfinite because infinity would pass > 0.
    const bool inRange = p.musicVolume >= 0 && p.musicVolume <= 1 && p.sfxVolume >= 0 && p.sfxVolume <= 1 &&
                         std::isfinite(p.textSpeed) && p.textSpeed > 0 && p.refreshRate >= 0;
    if (!inRange) std::abort();

    if (!engine::DataFolder::WriteText(PlayerProfile::kFileName, fuzz::Text(data, size))) std::abort();
    std::vector<std::string> earned = PlayerProfile::Load().earnedAchievements;
    // adjacent_find compares only neighbours, so sorting must come first: b, a, b becomes a, b, b.
    // Empty names abort too.
    std::sort(earned.begin(), earned.end());
    if (std::adjacent_find(earned.begin(), earned.end()) != earned.end() ||
        std::find(earned.begin(), earned.end(), std::string()) != earned.end())
        std::abort();
    return 0;
}
