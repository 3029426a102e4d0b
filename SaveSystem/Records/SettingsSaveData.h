/*
 * Holds the settings stored with a saved game as flat values, with defaults that stand where
 * nothing was collected. The save manager fills the music and screen values from the running
 * systems and gives them back on loading; the screen mode travels as a Resolution through the
 * getter and setter.
 */
#pragma once
// Audio, music player, display and input settings of a saved game.
#include <vector>

#include "SaveSystem/Records/Resolution.h"

namespace SaveSystem {

struct SettingsSaveData {
    float masterVolume = 1.0f;
    float musicVolume = 0.8f;
    // sfxVolume, sfxMuted and textSpeed copy the player's own settings (preferences.json, the
    // one place they are kept): written with every save for reference, never applied on loading.
    float sfxVolume = 0.8f;
    bool musicMuted = false;
    bool sfxMuted = false;
    // Refers to the playlist entry when the player reports one, otherwise to the position in the
    // play order; applying it tries the same two readings in that order.
    int currentTrackIndex = 0;
    bool isMusicPlaying = false;
    float musicTimePosition = 0;
    bool shufflePlaylist = false;
    bool loopPlaylist = true;
    float textSpeed = 1.0f;
    bool autoAdvance = false;
    bool skipSeenDialogue = false;
    bool showSubtitles = true;
    // Width, height and refresh rate are matched together on loading: unless the screen offers
    // exactly this mode, the size is left alone and just the fullscreen flag is applied.
    int resolutionWidth = 1920;
    int resolutionHeight = 1080;
    int refreshRate = 60;
    bool fullscreen = true;
    int qualityLevel = 2;
    float brightness = 0.5f;
    bool vSync = true;
    float mouseSensitivity = 1.0f;
    bool invertMouseY = false;
    std::vector<int> customKeyBindings;  // key codes

    Resolution GetResolution() const { return {resolutionWidth, resolutionHeight, refreshRate}; }
    void SetResolution(const Resolution& r) {
        resolutionWidth = r.width;
        resolutionHeight = r.height;
        refreshRate = r.refreshRate;
    }

    // The keys and values passed here enter the checksummed text of the whole save.
    template <class V>
    void Fields(V& v) {
        v("masterVolume", masterVolume);
        v("musicVolume", musicVolume);
        v("sfxVolume", sfxVolume);
        v("musicMuted", musicMuted);
        v("sfxMuted", sfxMuted);
        v("currentTrackIndex", currentTrackIndex);
        v("isMusicPlaying", isMusicPlaying);
        v("musicTimePosition", musicTimePosition);
        v("shufflePlaylist", shufflePlaylist);
        v("loopPlaylist", loopPlaylist);
        v("textSpeed", textSpeed);
        v("autoAdvance", autoAdvance);
        v("skipSeenDialogue", skipSeenDialogue);
        v("showSubtitles", showSubtitles);
        v("resolutionWidth", resolutionWidth);
        v("resolutionHeight", resolutionHeight);
        v("refreshRate", refreshRate);
        v("fullscreen", fullscreen);
        v("qualityLevel", qualityLevel);
        v("brightness", brightness);
        v("vSync", vSync);
        v("mouseSensitivity", mouseSensitivity);
        v("invertMouseY", invertMouseY);
        v("customKeyBindings", customKeyBindings);
    }
};

}  // namespace SaveSystem
