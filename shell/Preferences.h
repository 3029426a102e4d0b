#pragma once
// The player's own settings, kept apart from the saved games: volumes (music,
// effects and the office's ambience), mute,
// window or full screen, resolution, vertical sync and text speed. They live
// in "preferences.json" in the data folder, are applied at start-up before
// any save is loaded, and again whenever one of them changes.
#include <string>

struct Preferences {
    static constexpr const char* kFileName = "preferences.json";
    // The window the game opens with, and the one the settings bring back.
    static constexpr int kDefaultWindowWidth = 1280;
    static constexpr int kDefaultWindowHeight = 720;

    float musicVolume = 0.8f;
    float sfxVolume = 0.8f;
    float ambienceVolume = 0.6f;  // a file written before there was one reads as this
    bool muted = false;
    bool fullscreen = false;
    int resolutionWidth = 0;  // 0: the window's own size
    int resolutionHeight = 0;
    int refreshRate = 0;
    bool vSync = true;
    float textSpeed = 1.0f;  // typewriter speed: 2 types twice as fast

    template <class V>
    void Fields(V& v) {
        v("musicVolume", musicVolume);
        v("sfxVolume", sfxVolume);
        v("ambienceVolume", ambienceVolume);
        v("muted", muted);
        v("fullscreen", fullscreen);
        v("resolutionWidth", resolutionWidth);
        v("resolutionHeight", resolutionHeight);
        v("refreshRate", refreshRate);
        v("vSync", vSync);
        v("textSpeed", textSpeed);
    }

    // Values a hand-edited or damaged file may hold are brought into range.
    void Clamp();

    // The file's settings; a missing file gives the defaults, a damaged one the
    // defaults and a warning. Never fails.
    static Preferences Load();
    // Written atomically; false (and an error line) when the file cannot be written.
    bool Save() const;
    // Sound, screen and text speed follow these settings now. A size the
    // display cannot show is shrunk to fit; full screen keeps the size as the
    // window to come back to.
    void Apply() const;
    // A window of the default size, in windowed mode (kept in these settings).
    void RestoreDefaultWindow();
    // Only sound and text speed (what a change of the other settings leaves as it was).
    void ApplySoundAndText() const;

    // The settings in force for this run of the game.
    static Preferences& Current();
};
