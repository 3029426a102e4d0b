#pragma once
// A seeded random player for the whole game in the headless host: it clicks,
// drags, scrolls, presses keys, waits, spends game time, saves, loads and quits
// across both acts, asks for saves and new games in the middle of a load and
// builds the desk again, and after every event checks that nothing threw, that the
// clocks went back only where the game moves them back (a load, a new game,
// act 2's round start) and that every save it saw succeed reads back.
//
// Every event is recorded in a concrete form (screen points, keys, slots), so
// a run written to a file plays back exactly, whatever the picking does later.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"

namespace monkey {

// SaveDuringLoad / NewGameDuringLoad: a load of slot `n`, and `delay` frames into its
// restore a save into (a new game in) slot `other`. Reload: the desktop built again
// on the evening's managers, as the scene loader's reload does.
enum class Action {
    Click,
    Drag,
    Scroll,
    Key,
    Wait,
    SpendTime,
    Save,
    Load,
    Quit,
    Pause,
    SaveDuringLoad,
    NewGameDuringLoad,
    Reload
};

struct Event {
    Action action = Action::Wait;
    float x = 0, y = 0;    // screen point (click, drag start, scroll)
    float dx = 0, dy = 0;  // drag distance; dy is the amount of a scroll
    int n = 0;             // drag steps, frames waited, minutes, slot, paused flag
    engine::Key key = engine::Key::None;
    int other = 0;                         // the slot asked for in the middle of a load
    int delay = 0;                         // frames into that load
    engine::Key held = engine::Key::None;  // a key held around `key` (Shift+Tab, Ctrl+Tab)

    bool operator==(const Event&) const = default;
};

// One line of a replay file, and back; none for a line that is not an event.
std::string ToLine(const Event& e);
std::optional<Event> FromLine(std::string_view line);

struct Recording {
    std::uint64_t seed = 0;
    std::vector<Event> events;
};
std::string WriteRecording(const Recording& r);
// A recording from a file's text, or why it is refused (line number and text).
std::optional<Recording> ReadRecording(std::string_view text, std::string* error);

struct Outcome {
    bool ok = true;
    std::string fault;     // what went wrong, for the report
    int failedEvent = -1;  // index of the event after which it was seen; -1: the final check
    Recording played;      // every event applied, the failing one last
    // Where the run ended, before the final loads: scene, clocks, and a digest
    // of every file in the data folder. Equal for a run and its replay.
    std::string finalState;
    // Figures of the run.
    int restarts = 0;
    int savesChecked = 0;
    int loadsChecked = 0;
    int askedDuringLoad = 0;  // saves and new games asked for while a load ran
    int deskReloads = 0;      // desktops built again on the evening's managers
    int actTwoEntries = 0;
    int scenesBuilt = 0;
    int eventsOnTitle = 0, eventsInActOne = 0, eventsInActTwo = 0;
    int highestMinute = 0;  // of the desk's clock
    int highestJamDay = 0;  // global jam day reached
};

struct Options {
    std::uint64_t seed = 1;
    int events = 1000;
    // When set, these events are applied instead of picking new ones.
    const std::vector<Event>* replay = nullptr;
    // Called with each event just before it is applied (a journal that a crash cannot lose).
    std::function<void(const Event&)> onEvent;
    // Load every save found at the end of the run.
    bool finalLoadCheck = true;
    // Each event and the game's log lines it caused, on stderr (to see what a replay does).
    bool trace = false;
};

Outcome Play(const Options& options);

}  // namespace monkey
