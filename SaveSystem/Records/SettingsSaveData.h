#pragma once
// The music player's state of a saved game, and a copy of the player's own
// display and sound settings at that moment, for reference: a load gives the
// music back, never the display (the player's preferences decide that).
#include <vector>

#include "SaveSystem/Records/Resolution.h"

namespace SaveSystem {

struct SettingsSaveData {
    float musicVolume = 0.8f;
    // sfxVolume, sfxMuted and textSpeed copy the player's own settings (preferences.json, the
    // one place they are kept): written with every save for reference, never applied on loading.
    float sfxVolume = 0.8f;
    bool musicMuted = false;
    bool sfxMuted = false;
    int currentTrackIndex = 0;
    bool isMusicPlaying = false;
    bool shufflePlaylist = false;
    bool loopPlaylist = true;
    float textSpeed = 1.0f;
    // The display when saved, likewise for reference.
    int resolutionWidth = 1920;
    int resolutionHeight = 1080;
    int refreshRate = 60;
    bool fullscreen = true;
    int qualityLevel = 2;
    bool vSync = true;

    // Settings the game never had: every file carries them and its checksum counts them, so
    // they are read and written back as they are (a new save writes these defaults).
    struct Unused {
        float masterVolume = 1.0f;
        float musicTimePosition = 0;
        bool autoAdvance = false;
        bool skipSeenDialogue = false;
        bool showSubtitles = true;
        float brightness = 0.5f;
        float mouseSensitivity = 1.0f;
        bool invertMouseY = false;
        std::vector<int> customKeyBindings;
    } unused;

    Resolution GetResolution() const { return {resolutionWidth, resolutionHeight, refreshRate}; }
    void SetResolution(const Resolution& r) {
        resolutionWidth = r.width;
        resolutionHeight = r.height;
        refreshRate = r.refreshRate;
    }

    // In the order of the files.
    template <class V>
    void Fields(V& v) {
        v("masterVolume", unused.masterVolume);
        v("musicVolume", musicVolume);
        v("sfxVolume", sfxVolume);
        v("musicMuted", musicMuted);
        v("sfxMuted", sfxMuted);
        v("currentTrackIndex", currentTrackIndex);
        v("isMusicPlaying", isMusicPlaying);
        v("musicTimePosition", unused.musicTimePosition);
        v("shufflePlaylist", shufflePlaylist);
        v("loopPlaylist", loopPlaylist);
        v("textSpeed", textSpeed);
        v("autoAdvance", unused.autoAdvance);
        v("skipSeenDialogue", unused.skipSeenDialogue);
        v("showSubtitles", unused.showSubtitles);
        v("resolutionWidth", resolutionWidth);
        v("resolutionHeight", resolutionHeight);
        v("refreshRate", refreshRate);
        v("fullscreen", fullscreen);
        v("qualityLevel", qualityLevel);
        v("brightness", unused.brightness);
        v("vSync", vSync);
        v("mouseSensitivity", unused.mouseSensitivity);
        v("invertMouseY", unused.invertMouseY);
        v("customKeyBindings", unused.customKeyBindings);
    }
};

}  // namespace SaveSystem
