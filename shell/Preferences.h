#pragma once
// The player's own settings, kept apart from the saved games: volumes (music,
// effects and the office's ambience), mute,
// window or full screen, resolution, vertical sync, text speed and renderer. They live
// in "preferences.json" in the settings folder (ConfigFolder), are applied at
// start-up before any save is loaded, and again whenever one of them changes.
//
// Each setting is one entry of Preferences::Settings(): the file's fields, the
// settings screen's rows and the way a setting takes effect all come from that
// list. A new setting is a field here and an entry there.
#include <string>
#include <variant>
#include <vector>

#include "platform/io/Resolution.h"

struct Setting;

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
    float textSpeed = 1.0f;         // typewriter speed: 2 types twice as fast
    bool softwareRenderer = false;  // drawn without the GPU: steadier on machines without a working one
    bool readAloud = false;         // new text on screen is read aloud (when a voice is installed)

    // The file's fields, in the order of the settings list.
    template <class V>
    void Fields(V& v);

    // Values a hand-edited or damaged file may hold are brought into range.
    void Clamp();

    // The file's settings; a missing file gives the defaults, a damaged one the
    // defaults and a warning. Never fails.
    static Preferences Load();
    // Written atomically; false (and an error line) when the file cannot be written.
    bool Save() const;
    // Every setting takes effect now: the window's first (a size the display
    // cannot show is shrunk to fit; full screen keeps the size as the window
    // to come back to), then the rest.
    void Apply() const;
    // A window of the default size, in windowed mode (kept in these settings).
    void RestoreDefaultWindow();
    // Every setting but the window's (what a change of another setting leaves as it was):
    // sound and text speed.
    void ApplySoundAndText() const;

    // The settings in force for this run of the game.
    static Preferences& Current();
    // The renderer this run draws with (chosen when the window opens; a change of the setting shows from the next
    // start).
    static bool& SoftwareRendererInUse();

    // Every setting, in the settings screen's order (and the file's).
    static const std::vector<Setting>& Settings();
    // The window sizes the resolution setting steps through on this display, smallest first.
    static std::vector<engine::Resolution> WindowSizes();
};

// One setting: what it keeps in the preferences file, how the settings screen
// shows and changes it, and how it takes effect.
struct Setting {
    using Member = std::variant<float Preferences::*, int Preferences::*, bool Preferences::*>;
    // A value the file keeps. One outside [min, max] is brought into it (min == max: any
    // value; a float that is no number takes its default).
    struct Field {
        const char* key;
        Member member;
        double min = 0, max = 0;
    };
    // One of a choice's values and the word the screen shows for it.
    struct Choice {
        double value;
        const char* name;
    };
    enum class Control {
        Volume,  // a caption, a slider over the first field (0..1) and its value in per cent
        Switch,  // a button "caption：开/关" that flips the first field
        Choice,  // a button "caption：name" that steps the first field through `choices`
        Button,  // a button with its own text (`label`, or "caption：value") and click (`step`)
    };
    enum class Applies {
        Live,    // at once on every change, and at start-up before the window opens
        Window,  // when the window opens; its click applies it itself (it reads the window)
    };

    const char* name;  // its controls' node names on the settings screen
    Control control;
    const char* caption;
    std::vector<Field> fields{};
    Applies applies = Applies::Live;
    // Brings the game in line with the setting; entries may share one (it then runs once).
    void (*apply)(const Preferences&) = nullptr;
    std::vector<Choice> choices{};
    std::string (*value)(const Preferences&) = nullptr;
    std::string (*label)(const Preferences&) = nullptr;
    void (*step)(Preferences&) = nullptr;
    // Runs after the ranges, for what a range cannot say (fields that only make sense together).
    void (*repair)(Preferences&) = nullptr;

    // A value of the file as a number, and back (a bool is 0 or 1).
    static double Get(const Preferences& p, const Member& m);
    static void Set(Preferences& p, const Member& m, double v);
    // The text of a Switch, Choice or Button control for these settings.
    std::string Text(const Preferences& p) const;
    // What a click on a Switch, Choice or Button control does to the settings.
    void Step(Preferences& p) const;
};

template <class V>
void Preferences::Fields(V& v) {
    for (const Setting& s : Settings())
        for (const Setting::Field& f : s.fields) std::visit([&](auto m) { v(f.key, this->*m); }, f.member);
}
