#pragma once
// What the saves keep of the desktop's music player: its part of the settings
// record, taken from the player and given back to it.
#include "SaveSystem/Records/SaveRegistry.h"

class MusicManager;

// Registers the part for `music`, for as long as the returned registration is held.
SaveSystem::SaveRegistration RegisterMusicSavePart(MusicManager& music);
