// The preferences file: whatever it holds, the settings read from it are in range.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "shell/Preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // Static, because the folder must outlive this function: every later input is written there.
    static const auto folder = std::make_unique<engine::TempFolder>();
    engine::DataFolder::SetRoot(folder->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A failed write would leave the previous input's file to be read, so stop here.
    if (!engine::DataFolder::WriteText(Preferences::kFileName, fuzz::Text(data, size))) std::abort();
    const Preferences p = Preferences::Load();
    // NaN fails every comparison, so the volumes need no finiteness test; an infinite text speed
    // would pass > 0, hence isfinite.
    const bool inRange = p.musicVolume >= 0 && p.musicVolume <= 1 && p.sfxVolume >= 0 && p.sfxVolume <= 1 &&
                         std::isfinite(p.textSpeed) && p.textSpeed > 0 && p.refreshRate >= 0;
    if (!inRange) std::abort();
    return 0;
}
