#include "SaveSystem/MusicPlayerLink.h"

namespace SaveSystem {

// The desktop has no music player in this build yet.
std::optional<MusicPlayerState> MusicPlayerLink::Read() { return std::nullopt; }

void MusicPlayerLink::Apply(const SettingsSaveData&) {}

}  // namespace SaveSystem
