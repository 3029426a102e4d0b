/*
 * Plays the real game through a test host, one player action at a time, and stops at the first
 * fault found. Events come from a seeded random pick of what the screen offers, or from a replay
 * list, and the text functions turn them into recording lines and back. For each event, Run
 * records it, Apply feeds it to the host, Check compares the log and the clocks with the last
 * observation, and Count updates the totals. Check ends a clean event by clearing the log and
 * observing again, so the next comparison covers one event. After a run without faults, each save
 * found on disk can be loaded as a last test.
 */
#include "tools/monkey/MonkeyPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamTimeManager.h"
#include "SaveSystem/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/LocalTime.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "shell/Preferences.h"
#include "shell/SceneLoader.h"
#include "shell/TimeManager.h"

namespace monkey {

using engine::Key;

namespace {

// Ties a key to its word in a recording. The table below serves three purposes: random key presses
// draw from it, ToLine writes its names and FromLine reads them. A key missing here can't be
// recorded and read back.
struct KeyName {
    Key key;
    const char* name;
};
// The keys the player presses: the game's own (pause, quick save and load, full
// screen, screenshot) and the ones a restless hand hits anyway.
constexpr std::array kKeys{
    KeyName{Key::Escape, "Escape"},
    KeyName{Key::F5, "F5"},
    KeyName{Key::F9, "F9"},
    KeyName{Key::F11, "F11"},
    KeyName{Key::F12, "F12"},
    KeyName{Key::Space, "Space"},
    KeyName{Key::Return, "Return"},
    KeyName{Key::Tab, "Tab"},
    KeyName{Key::Backspace, "Backspace"},
    KeyName{Key::Up, "Up"},
    KeyName{Key::Down, "Down"},
    KeyName{Key::Left, "Left"},
    KeyName{Key::Right, "Right"},
    KeyName{Key::Digit1, "Digit1"},
    KeyName{Key::Digit2, "Digit2"},
    KeyName{Key::A, "A"},
    KeyName{Key::S, "S"},
    KeyName{Key::F1, "F1"},
    KeyName{Key::Digit3, "Digit3"},
    KeyName{Key::Digit4, "Digit4"},
    KeyName{Key::M, "M"},
    KeyName{Key::PadA, "PadA"},
    KeyName{Key::PadB, "PadB"},
    KeyName{Key::PadX, "PadX"},
    KeyName{Key::PadStart, "PadStart"},
    KeyName{Key::PadUp, "PadUp"},
    KeyName{Key::PadDown, "PadDown"},
    KeyName{Key::PadLeft, "PadLeft"},
    KeyName{Key::PadRight, "PadRight"},
    KeyName{Key::PadLeftShoulder, "PadLeftShoulder"},
    KeyName{Key::PadRightShoulder, "PadRightShoulder"},
    KeyName{Key::LeftShift, "LeftShift"},
    KeyName{Key::LeftControl, "LeftControl"},
};

// How a player without a mouse gets about: the focus keys, the pad's buttons, and Shift+Tab and
// Ctrl+Tab (the second key is held around the first).
struct FocusKey {
    Key key;
    // Key::None means the key is pressed on its own.
    Key held;
};
// An entry listed twice is twice as likely: Return fills 2 of the 25 places, so it comes up in 8%
// of the draws from this table. Each key and held key used here must also stand in kKeys, or its
// recorded line could not be read back.
constexpr std::array kFocusKeys{
    FocusKey{Key::Tab, Key::None},
    FocusKey{Key::Tab, Key::LeftShift},
    FocusKey{Key::Tab, Key::LeftControl},
    FocusKey{Key::Up, Key::None},
    FocusKey{Key::Down, Key::None},
    FocusKey{Key::Left, Key::None},
    FocusKey{Key::Right, Key::None},
    FocusKey{Key::Return, Key::None},
    FocusKey{Key::Return, Key::None},
    FocusKey{Key::Space, Key::None},
    FocusKey{Key::Escape, Key::None},
    FocusKey{Key::Digit1, Key::None},
    FocusKey{Key::Digit2, Key::None},
    FocusKey{Key::M, Key::None},
    FocusKey{Key::PadA, Key::None},
    FocusKey{Key::PadA, Key::None},
    FocusKey{Key::PadB, Key::None},
    FocusKey{Key::PadX, Key::None},
    FocusKey{Key::PadUp, Key::None},
    FocusKey{Key::PadDown, Key::None},
    FocusKey{Key::PadLeft, Key::None},
    FocusKey{Key::PadRight, Key::None},
    FocusKey{Key::PadRightShoulder, Key::None},
    FocusKey{Key::PadLeftShoulder, Key::None},
    FocusKey{Key::PadStart, Key::None},
};

// Returns null for a key outside kKeys, Key::None included, so callers test the result before
// formatting it.
const char* NameOf(Key k) {
    for (const auto& kn : kKeys)
        if (kn.key == k) return kn.name;
    return nullptr;
}

// The match is exact, including case. "None" is not in the table and gives nullopt, so a line that
// names it is refused.
std::optional<Key> KeyNamed(std::string_view name) {
    for (const auto& kn : kKeys)
        if (name == kn.name) return kn.key;
    return std::nullopt;
}

// Indexed by the numeric value of Action, in both directions: "wait" stands at index 4, so
// FromLine turns it into static_cast<Action>(4). The order here must follow the enum, and a
// renamed word makes older recordings unreadable.
constexpr std::array<const char*, 13> kActionNames{"click", "drag", "scroll", "key",      "wait",    "time",  "save",
                                                   "load",  "quit", "pause",  "loadsave", "loadnew", "reload"};

// Splits at spaces, tabs and carriage returns, so a line with a Windows ending reads the same:
// "click 10 20\r" gives three words. The words are views into the line, whose text must outlive
// them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start equal to i, and this test keeps them from adding an empty
        // word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Accepts a word only if the whole of it is a number that fits T. "12x" parses as 12 but stops
// before the end, so it is refused; an overflowing value is refused through ec.
template <class T>
bool Number(std::string_view s, T& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Needed because from_chars reads "inf" and "nan" as valid floats, which are no use as screen
// positions.
bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// The inverse of FromLine: both must agree on the number and order of the words for each action.
// Floats are written in the shortest form that reads back to the same value, so a replay points at
// exactly the recorded spot.
std::string ToLine(const Event& e) {
    const char* name = kActionNames[static_cast<std::size_t>(e.action)];
    switch (e.action) {
        case Action::Click:
            return fmt::format("{} {} {}", name, e.x, e.y);
        case Action::Drag:
            return fmt::format("{} {} {} {} {} {}", name, e.x, e.y, e.dx, e.dy, e.n);
        case Action::Scroll:
            return fmt::format("{} {} {} {}", name, e.x, e.y, e.dy);
        case Action::Key:
            // The held key is written only when there is one, so a plain press has two words and
            // Shift+Tab reads "key Tab LeftShift".
            if (e.held != Key::None && NameOf(e.held))
                return fmt::format("{} {} {}", name, NameOf(e.key) ? NameOf(e.key) : "None", NameOf(e.held));
            return fmt::format("{} {}", name, NameOf(e.key) ? NameOf(e.key) : "None");
        case Action::Quit:
        case Action::Reload:
            return name;
        case Action::SaveDuringLoad:
        case Action::NewGameDuringLoad:
            return fmt::format("{} {} {} {}", name, e.n, e.other, e.delay);
        // Wait, SpendTime, Save, Load and Pause carry a single number: frames, game minutes or a
        // slot.
        default:
            return fmt::format("{} {}", name, e.n);
    }
}

// The first word selects the action, and the rest must match it exactly in count, type and range.
// Any mismatch gives nullopt rather than a partly filled event.
std::optional<Event> FromLine(std::string_view line) {
    const auto w = Words(line);
    if (w.empty()) return std::nullopt;
    Event e;
    std::size_t a = 0;
    while (a < kActionNames.size() && w[0] != kActionNames[a]) ++a;
    if (a == kActionNames.size()) return std::nullopt;
    e.action = static_cast<Action>(a);
    // The count leaves out the action's own name, so want(2) asks for three words.
    const auto want = [&](std::size_t count) { return w.size() == count + 1; };
    bool good = false;
    switch (e.action) {
        case Action::Click:
            good = want(2) && Number(w[1], e.x) && Number(w[2], e.y);
            break;
        case Action::Drag:
            // Apply divides by n to place the steps of a drag, so zero must not get through.
            good = want(5) && Number(w[1], e.x) && Number(w[2], e.y) && Number(w[3], e.dx) && Number(w[4], e.dy) &&
                   Number(w[5], e.n) && e.n >= 1 && e.n <= 100;
            break;
        case Action::Scroll:
            good = want(3) && Number(w[1], e.x) && Number(w[2], e.y) && Number(w[3], e.dy);
            break;
        case Action::Key:
            // good stays false when the first key is unknown. A second word is looked at only
            // after that, and it must name a known key as well.
            if (want(1) || want(2))
                if (const auto k = KeyNamed(w[1])) {
                    e.key = *k;
                    good = true;
                }
            if (good && want(2)) {
                const auto held = KeyNamed(w[2]);
                good = held.has_value();
                if (held) e.held = *held;
            }
            break;
        case Action::Quit:
        case Action::Reload:
            good = want(0);
            break;
        case Action::Wait:
        case Action::SpendTime:
            // Zero is allowed, negative amounts are not, and the upper bound keeps one line from
            // running for an enormous number of frames or minutes.
            good = want(1) && Number(w[1], e.n) && e.n >= 0 && e.n <= 100000;
            break;
        case Action::SaveDuringLoad:
        case Action::NewGameDuringLoad:
            // The order is the slot to load, the slot asked for meanwhile, then the frames to wait
            // once the load is running.
            good = want(3) && Number(w[1], e.n) && Number(w[2], e.other) && Number(w[3], e.delay) && e.delay >= 0 &&
                   e.delay <= 1000;
            break;
        default:
            good = want(1) && Number(w[1], e.n);
            break;
    }
    // Fields the action doesn't read keep their defaults, so one test over all four coordinates
    // serves every action.
    if (!good || !Finite(e.x) || !Finite(e.y) || !Finite(e.dx) || !Finite(e.dy)) return std::nullopt;
    return e;
}

// The header carries the format number and the seed; the host takes the seed even in a replay, so
// a recording needs it. A seed of 7 starts the text with "nightjam-monkey 1 seed 7".
std::string WriteRecording(const Recording& r) {
    std::string out = fmt::format("nightjam-monkey 1 seed {}\n", r.seed);
    for (const Event& e : r.events) out += ToLine(e) + "\n";
    return out;
}

// Stops at the first bad line and returns nothing, with the reason in error if the caller passed
// one. The first line that is neither blank nor a comment must be the header; every later one must
// be an event.
std::optional<Recording> ReadRecording(std::string_view text, std::string* error) {
    Recording r;
    int lineNo = 0;
    bool header = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Without the npos case, end + 1 would wrap to 0, substr
        // would return the whole text again and the loop would not end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        const auto w = Words(line);
        // Blank lines and lines starting with # are skipped after lineNo has counted them, so the
        // numbers in error messages match a text editor's.
        if (w.empty() || w[0].starts_with('#')) continue;
        if (!header) {
            if (w.size() != 4 || w[0] != "nightjam-monkey" || w[1] != "1" || w[2] != "seed" || !Number(w[3], r.seed)) {
                if (error) *error = fmt::format("line {}: expected \"nightjam-monkey 1 seed N\"", lineNo);
                return std::nullopt;
            }
            header = true;
            continue;
        }
        const auto e = FromLine(line);
        if (!e) {
            if (error) *error = fmt::format("line {}: not an event: {}", lineNo, line);
            return std::nullopt;
        }
        r.events.push_back(*e);
    }
    // Reached when the text is empty or holds nothing but blanks and comments.
    if (!header) {
        if (error) *error = "no \"nightjam-monkey 1 seed N\" line";
        return std::nullopt;
    }
    return r;
}

namespace {

// Check turns a log line that starts with this into a fault. It covers errors that end up in the
// log instead of reaching the catch blocks in Run.
constexpr const char* kSequenceException = "[Sequence] a timed sequence ended with";

// Local time for the run: a fixed evening that moves with the frames played, so
// "the latest save" and every save time come out the same on a replay.
engine::DateTime LocalTimeAt(double seconds) {
    // Counts seconds from midnight of the first day, so division splits it into days and time of
    // day. After 14400 seconds of play the total is 86400: one day and 00:00:00, which is midnight
    // on 2 December.
    const auto total = static_cast<std::int64_t>(seconds) + std::int64_t{20} * 3600;  // from 2026-12-01 20:00
    std::int64_t days = total / 86400;
    engine::DateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 1;
    t.hour = static_cast<int>(total % 86400 / 3600);
    t.minute = static_cast<int>(total % 3600 / 60);
    t.second = static_cast<int>(total % 60);
    // Carries whole days over month and year ends. With 31 days to add on 1 December, 30 are left
    // in the month; the step takes 31, lands on the 1st, and month 13 becomes January 2027.
    while (days > 0) {
        const int left = engine::DateTime::DaysInMonth(t.year, t.month) - t.day;
        if (days <= left) {
            t.day += static_cast<int>(days);
            break;
        }
        days -= left + 1;
        t.day = 1;
        if (++t.month > 12) {
            t.month = 1;
            ++t.year;
        }
    }
    return t;
}

// One run from the first title screen to the final state. It owns the host and installs a
// process-wide local time provider that points back to itself, which is why it can't be copied.
class Player {
public:
    // The host and the event picker both start from the same seed. Members are initialised in the
    // order they are declared, so the host exists before the body loads a scene.
    explicit Player(const Options& o) : options_(o), rng_(o.seed), host_(HostOf(o.seed)) {
        out_.played.seed = o.seed;
        // Set before the title opens, so code that asks for the local time while the scene is
        // built already gets the run's own time.
        engine::LocalTime::SetProvider([this] { return LocalTimeAt(baseSeconds_ + engine::Time::time()); });
        scenes::RegisterAll();
        // Preferences are shared by the process; resetting them keeps an earlier run's settings
        // from changing this one.
        Preferences::Current() = Preferences{};
        OpenTitle();
    }
    // The provider captured this, so it has to be removed before the player goes away.
    ~Player() { engine::LocalTime::SetProvider({}); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Takes a first observation, then plays until the events run out or a fault is recorded. The
    // outcome holds the events played, so a failed run can be written out and replayed.
    Outcome Run() {
        Observe();
        // A replay sets its own length; options_.events counts only for a random run.
        const int count = options_.replay ? static_cast<int>(options_.replay->size()) : options_.events;
        for (int i = 0; i < count && out_.ok; ++i) {
            const Event e = options_.replay ? (*options_.replay)[static_cast<std::size_t>(i)] : Pick();
            // Recorded before it is applied, so an event that throws is still the last one in the
            // recording.
            out_.played.events.push_back(e);
            if (options_.onEvent) options_.onEvent(e);
            try {
                Apply(e);
                // The game can ask to quit by itself, for instance after a click on its own
                // button. The run then goes on with a fresh start instead of ending here.
                if (engine::Application::IsQuitRequested()) Restart(false);
            } catch (const std::exception& ex) {
                Fault(fmt::format("an exception escaped: {}", ex.what()));
            } catch (...) {
                Fault("an unknown exception escaped");
            }
            // Runs even after an exception. Fault keeps the first message, so whatever Check finds
            // then can't replace the exception.
            Check(e);
            Count();
            if (!out_.ok) out_.failedEvent = i;
        }
        // Taken before the final loads, which change the scene and the clocks, so runs with and
        // without that check can be compared.
        out_.finalState = State();
        if (out_.ok && options_.finalLoadCheck) {
            try {
                LoadEverySave();
            } catch (const std::exception& ex) {
                Fault(fmt::format("an exception escaped a load: {}", ex.what()));
            }
        }
        return out_;
    }

private:
    static engine::HostOptions HostOf(std::uint64_t seed) {
        engine::HostOptions h;
        h.seed = seed;
        return h;
    }

    // Only the first fault is kept, since later ones may be its consequences. Clearing ok also
    // ends the loop in Run.
    void Fault(const std::string& what) {
        if (!out_.ok) return;
        out_.ok = false;
        out_.fault = what;
    }

    // Used for the first start and after every restart. The three frames let the scene run before
    // anything is picked from it.
    void OpenTitle() {
        host_.LoadScene(scenes::kTitle);
        ++out_.scenesBuilt;
        host_.Step(3);
    }

    // The game quit (its own button, or the window closed): the platform tells
    // every component, then the next start opens the title on the same data.
    void Restart(bool closeWindow) {
        // Quitting in the middle of play keeps that moment in the auto-save.
        std::optional<float> kept;
        // kept gets a value only if quitting now should write the auto-save: a game in a numbered
        // slot, auto-save switched on, the session not busy and no load running. In every other
        // case the file isn't checked.
        auto* session = session::GameSession::Instance();
        auto* saves = SaveSystem::SaveManager::Instance();
        if (session && session->InGame() && !session->IsBusy() && saves && saves->enableAutoSave &&
            saves->GetCurrentSaveSlot() > 0 && !saves->GetLoadOperationStatus())
            if (const TimeManager* clock = TimeManager::Instance()) kept = clock->GetCurrentTimeInMinutes();
        // Asked for before the quit and the restart, while this save manager is still at hand.
        const std::string autoFile = saves ? saves->GetSaveFileName(SaveSystem::SaveManager::AutoSaveSlot) : "";
        if (closeWindow || engine::Application::IsQuitRequested()) engine::Application::NotifyQuit();
        // The auto-save must hold the very minute at which the game was left, so the two values
        // are compared without tolerance.
        if (kept) {
            auto record = ReadSave(autoFile);
            if (!record)
                Fault(fmt::format("quitting at minute {} left no readable auto-save: {}", *kept, record.error()));
            else if (record.value().timeData.currentMinutes != *kept)
                Fault(fmt::format("quitting at minute {} kept minute {} in the auto-save", *kept,
                                  record.value().timeData.currentMinutes));
        }
        // Must come before host_.Restart(), so that the time played so far is carried over. After
        // 90 seconds of play, local time goes on from 20:01:30 instead of falling back to 20:00,
        // and newer saves keep later times.
        baseSeconds_ += engine::Time::time();
        host_.Restart();
        // Read from disk this time, not reset as in the constructor: a next start finds the
        // settings the player left behind.
        Preferences::Current() = Preferences::Load();
        Preferences::Current().Apply();
        ++out_.restarts;
        OpenTitle();
    }

    // --- picking -------------------------------------------------------------

    struct Targets {
        // clicks and clickWeights run in parallel: Collect appends to both together, and an index
        // drawn from the weights picks the position.
        std::vector<engine::Vector2> clicks, drags, scrolls;
        std::vector<double> clickWeights;
    };

    // Leaving the game or the evening ends most of what a run builds up: rarer than the rest.
    static double ClickWeight(const engine::Node& n) {
        // Weights are relative to the other targets on screen. Beside nine ordinary buttons, Quit
        // has 0.05 of 9.05, or about 0.6% of the targeted clicks.
        if (n.name == "Quit") return 0.05;
        if (n.name == "BackToTitle" || n.name == "NewGame" || n.name == "Load" || n.name == "Continue") return 0.3;
        return 1;
    }

    // True when the first thing hit at p is the node itself or something inside it, such as a
    // button's label. A node covered by another window fails, as a player couldn't click it
    // either.
    bool Reaches(const engine::Node* n, engine::Vector2 p) const {
        const auto hits = engine::EventSystem::RaycastAll(p);
        return !hits.empty() && (hits.front().node == n || hits.front().node->IsDescendantOf(n));
    }

    // Walks the tree and files each reachable node under every gesture its components accept, so
    // one node can be a target for clicks, drags and scrolls at once.
    void Collect(engine::Node* n, Targets& t) const {
        if (!n->activeInHierarchy()) return;
        std::uint32_t mask = 0;
        n->ForEachComponent<engine::Component>([&](engine::Component* c) {
            // A disabled button adds nothing to the mask, but other components on the same node
            // still count.
            if (const auto* b = dynamic_cast<engine::Button*>(c); b && !b->interactable) return;
            mask |= c->PointerMask();
        });
        if (mask & (engine::kPointerClick | engine::kPointerBeginDrag | engine::kPointerScroll)) {
            const engine::Vector2 at = host_.CenterOf(n);
            // Only the centre is tested, because that is the point the event will use.
            if (Reaches(n, at)) {
                if (mask & engine::kPointerClick) {
                    t.clicks.push_back(at);
                    t.clickWeights.push_back(ClickWeight(*n));
                }
                if (mask & engine::kPointerBeginDrag) t.drags.push_back(at);
                if (mask & engine::kPointerScroll) t.scrolls.push_back(at);
            }
        }
        // Children are visited even if their parent takes no input or is covered, since they may
        // lie elsewhere.
        for (const auto& c : n->children()) Collect(c.get(), t);
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // v must not be empty. Pick ensures this by giving a gesture without targets a weight of zero.
    engine::Vector2 Any(const std::vector<engine::Vector2>& v) {
        return v[static_cast<std::size_t>(Uniform(0, static_cast<int>(v.size()) - 1))];
    }

    // Gathers the targets on screen, draws a kind of event by weight and then fills in its
    // details. With all target kinds present the weights add up to 107.3, so a targeted click has
    // about a 45% share. Adding or reordering random draws changes what a seed plays; replays
    // don't come through here.
    Event Pick() {
        Targets t;
        Collect(host_.world().SceneRoot(), t);
        Collect(host_.world().PersistentRoot(), t);
        // What a player does most is click what is on screen; the rest keeps every path busy.
        const std::array<double, 15> weights{
            t.clicks.empty() ? 0.0 : 48.0,  // a button or anything clickable
            4,                              // anywhere on the screen
            t.drags.empty() ? 0.0 : 10.0,   // a card, a window, a slider
            t.scrolls.empty() ? 0.0 : 4.0,  // a list
            8,                              // a key
            12,                             // waiting
            4,                              // spending game minutes at once
            3,                              // saving into a slot
            2,                              // loading a slot
            0.2,                            // closing the window
            1,                              // the app sent to the background and back
            0.5,                            // a save asked for while a load runs
            0.3,                            // a new game asked for while a load runs
            0.3,                            // the desktop built again
            10,                             // a focus key or a pad button, as a player without a mouse
        };
        // The number drawn is the position in weights, and the cases below rely on it: a new
        // weight in the middle shifts every case after it.
        std::discrete_distribution<int> kind(weights.begin(), weights.end());
        Event e;
        const int picked = kind(rng_);
        switch (picked) {
            case 0: {
                e.action = Action::Click;
                std::discrete_distribution<std::size_t> which(t.clickWeights.begin(), t.clickWeights.end());
                const auto p = t.clicks[which(rng_)];
                e.x = p.x;
                e.y = p.y;
                break;
            }
            case 1:
                e.action = Action::Click;
                // Covers a 1920 by 1080 screen from 0 to the last pixel, whether or not anything
                // is there to click.
                e.x = static_cast<float>(Uniform(0, 1919));
                e.y = static_cast<float>(Uniform(0, 1079));
                break;
            case 2: {
                e.action = Action::Drag;
                const auto p = Any(t.drags);
                e.x = p.x;
                e.y = p.y;
                // The end point may lie outside the screen, so dragging something past the edge is
                // tried too.
                e.dx = static_cast<float>(Uniform(-800, 800));
                e.dy = static_cast<float>(Uniform(-500, 500));
                e.n = Uniform(1, 6);
                break;
            }
            case 3: {
                e.action = Action::Scroll;
                const auto p = Any(t.scrolls);
                e.x = p.x;
                e.y = p.y;
                e.dy = static_cast<float>(Uniform(-5, 5));
                break;
            }
            case 4:
                e.action = Action::Key;
                e.key = kKeys[static_cast<std::size_t>(Uniform(0, static_cast<int>(kKeys.size()) - 1))].key;
                break;
            case 5:
                e.action = Action::Wait;
                // One wait in four is long, 10 to 60 frames; the others take 1 to 8 frames.
                e.n = Uniform(0, 3) == 0 ? Uniform(10, 60) : Uniform(1, 8);
                break;
            case 6:
                e.action = Action::SpendTime;
                e.n = Uniform(1, 40);
                break;
            case 7: {
                // The auto-save slot is left out here, though the load case below includes it.
                static constexpr std::array kSlots{1, 2, 3, 4, 5, SaveSystem::SaveManager::QuickSaveSlot};
                e.action = Action::Save;
                e.n = kSlots[static_cast<std::size_t>(Uniform(0, static_cast<int>(kSlots.size()) - 1))];
                break;
            }
            case 8: {
                static constexpr std::array kSlots{
                    1, 2, 3, 4, 5, SaveSystem::SaveManager::AutoSaveSlot, SaveSystem::SaveManager::QuickSaveSlot};
                e.action = Action::Load;
                e.n = kSlots[static_cast<std::size_t>(Uniform(0, static_cast<int>(kSlots.size()) - 1))];
                break;
            }
            case 9:
                e.action = Action::Quit;
                break;
            case 10:
                e.action = Action::Pause;
                e.n = 1;
                break;
            case 13:
                e.action = Action::Reload;
                break;
            case 14: {
                const FocusKey& k =
                    kFocusKeys[static_cast<std::size_t>(Uniform(0, static_cast<int>(kFocusKeys.size()) - 1))];
                e.action = Action::Key;
                e.key = k.key;
                e.held = k.held;
                break;
            }
            default: {
                static constexpr std::array kLoaded{
                    1, 2, 3, 4, 5, SaveSystem::SaveManager::AutoSaveSlot, SaveSystem::SaveManager::QuickSaveSlot};
                // QuickSaveSlot must stay last. The upper index is 5 for a save, which allows all
                // six slots, but 4 for a new game, which stops at slot 5.
                static constexpr std::array kAsked{1, 2, 3, 4, 5, SaveSystem::SaveManager::QuickSaveSlot};
                const bool save = picked == 11;
                e.action = save ? Action::SaveDuringLoad : Action::NewGameDuringLoad;
                e.n = kLoaded[static_cast<std::size_t>(Uniform(0, static_cast<int>(kLoaded.size()) - 1))];
                // A new game goes into a numbered slot only.
                e.other =
                    kAsked[static_cast<std::size_t>(Uniform(0, static_cast<int>(kAsked.size()) - (save ? 1 : 2)))];
                e.delay = Uniform(0, 8);
                break;
            }
        }
        return e;
    }

    // --- playing -------------------------------------------------------------

    void Apply(const Event& e) {
        engine::InputQueue& q = host_.events().Queue();
        const engine::Vector2 at{e.x, e.y};
        switch (e.action) {
            case Action::Click:
                host_.ClickAt(at);
                break;
            case Action::Drag:
                // The press gets a frame of its own before the pointer moves, and every step gets
                // another, so the game sees a drag in progress and not a single jump.
                q.PointerMove(at);
                q.PointerDown(at);
                host_.Step();
                for (int i = 1; i <= e.n; ++i) {
                    // f reaches exactly 1 at the last step: with dx 90 and n 3 the pointer moves
                    // to +30, +60 and +90, the point where it is then released.
                    const float f = static_cast<float>(i) / static_cast<float>(e.n);
                    q.PointerMove({e.x + e.dx * f, e.y + e.dy * f});
                    host_.Step();
                }
                q.PointerUp({e.x + e.dx, e.y + e.dy});
                host_.Step();
                break;
            case Action::Scroll:
                q.PointerMove(at);
                q.Scroll(at, e.dy);
                host_.Step();
                break;
            case Action::Key:
                // Queued ahead of the key and released after it, so the game sees the modifier
                // down during the press.
                if (e.held != Key::None) q.KeyDown(e.held);
                host_.PressKey(e.key);
                if (e.held != Key::None) q.KeyUp(e.held);
                host_.Step();
                break;
            case Action::Wait:
                host_.Step(e.n);
                break;
            case Action::SpendTime:
                // Without a clock, as may happen outside the evening, only the frame passes.
                if (TimeManager* clock = TimeManager::Instance()) clock->AddTime(e.n);
                host_.Step();
                break;
            case Action::Save:
                if (auto* session = session::GameSession::Instance(); session && session->InGame())
                    if (auto* saves = SaveSystem::SaveManager::Instance()) saves->SaveGame(e.n, "随手存档");
                host_.Step();
                break;
            case Action::Load:
                // The result is ignored, because a slot without a usable save is a normal choice
                // for a random player.
                if (auto* session = session::GameSession::Instance()) session->LoadSlot(e.n);
                host_.Step();
                break;
            case Action::Quit:
                Restart(true);
                break;
            case Action::Pause:
                host_.world().BroadcastApplicationPause(true);
                host_.Step(e.n);
                host_.world().BroadcastApplicationPause(false);
                host_.Step();
                break;
            case Action::SaveDuringLoad:
            case Action::NewGameDuringLoad:
                AskDuringLoad(e);
                break;
            case Action::Reload:
                // Applies to the desktop scene alone; in any other scene the event is just one
                // frame.
                if (engine::SceneManager::GetActiveSceneName() == scenes::kDesktop)
                    if (SceneLoader* loader = SceneLoader::Instance()) {
                        loader->ReloadCurrentScene();
                        ++out_.deskReloads;
                    }
                host_.Step();
                break;
        }
    }

    // Halfway through a load the systems hold part old, part loaded state: a save
    // or a new game asked for then must be refused (or wait), never mix the two.
    void AskDuringLoad(const Event& e) {
        // A load that doesn't start leaves nothing to interrupt, so the event shrinks to one
        // frame.
        auto* session = session::GameSession::Instance();
        if (!session || !session->LoadSlot(e.n)) {
            host_.Step();
            return;
        }
        // The flow builds the scene first; its new save manager then reads the file over some frames.
        SaveSystem::SaveManager* saves = nullptr;
        // The manager is fetched again every frame because the new scene brings its own. The limit
        // of 600 frames keeps a load that never reports itself from hanging the run.
        for (int i = 0; i < 600; ++i) {
            host_.Step();
            saves = SaveSystem::SaveManager::Instance();
            if (saves && saves->GetLoadOperationStatus()) break;
        }
        // Goes the chosen number of frames deeper into the load, so different delays hit different
        // stages of it. It stops early if the load ends.
        for (int i = 0; i < e.delay && saves && saves->GetLoadOperationStatus(); ++i) host_.Step();
        if (!saves || !saves->GetLoadOperationStatus()) return;  // it ended (or failed) first
        WatchSaves();                                            // a save made now is checked like any other
        ++out_.askedDuringLoad;
        if (e.action == Action::SaveDuringLoad) {
            saves->SaveGame(e.other, "读档时存档");
        } else {
            // Both ways in are tried: through the session and directly on the save manager, so
            // each has to cope with the running load.
            session->NewGame(e.other);
            saves->StartNewGame(e.other);
        }
        host_.Step();
    }

    // --- checking ------------------------------------------------------------

    // Whether this event's log shows the game moving a clock back by its rules.
    bool LogShows(std::string_view part) { return host_.log().ContainsSubstring(part); }

    // Compares the game after an event with what Observe noted before it. The log is cleared after
    // each clean event, so the messages searched here belong to the latest one.
    void Check(const Event& e) {
        for (const auto& line : host_.log().Lines())
            if (line.text.starts_with(kSequenceException)) Fault(line.text);

        TimeManager* clock = TimeManager::Instance();
        Jam::JamTimeManager* jamClock = Jam::JamTimeManager::Instance();
        Jam::JamGameStateManager* jamState = Jam::JamGameStateManager::Instance();
        // These messages are the evidence that a clock was restored or reset and may jump back.
        // They must match the game's log texts word for word; a changed text there would make an
        // ordinary load look like a fault.
        const bool act1Restored = LogShows("时间系统已从存档恢复") || LogShows("时间系统已重置");
        const bool jamRestored = LogShows("JamTimeManager loaded.") || LogShows("JamTimeManager reset to start.") ||
                                 LogShows("JamGameStateManager loaded.");
        const std::string where = fmt::format("after \"{}\"", ToLine(e));

        // Only the same clock object is compared, since a newly built scene may start its own
        // clock at an earlier minute.
        if (clock && watched_.clock == clock && !act1Restored && clock->GetCurrentTimeInMinutes() < watched_.minutes) {
            // Act 2's round start sets the desk's clock to the jam day; nothing else may turn it back.
            const bool byJam = jamClock && LogShows("Round start time set to round") &&
                               clock->GetCurrentTimeInMinutes() == jamClock->GetCurrentMinutes();
            if (!byJam)
                Fault(fmt::format("the clock went back from minute {} to {} {}", watched_.minutes,
                                  clock->GetCurrentTimeInMinutes(), where));
        }
        if (jamClock && watched_.jamClock == jamClock && !jamRestored &&
            jamClock->GetCurrentMinutes() < watched_.jamMinutes)
            Fault(fmt::format("the jam clock went back from minute {} to {} {}", watched_.jamMinutes,
                              jamClock->GetCurrentMinutes(), where));
        if (jamState && watched_.jamState == jamState && !jamRestored) {
            // Pairs compare the phase first and the round second: phase 2 round 1 comes after
            // phase 1 round 5, while phase 1 round 4 would be a step back.
            const auto now = std::pair{static_cast<int>(jamState->GetCurrentPhase()), jamState->GetCurrentRound()};
            if (now < watched_.jamRound)
                Fault(fmt::format("the jam went back from phase {} round {} to phase {} round {} {}",
                                  watched_.jamRound.first, watched_.jamRound.second, now.first, now.second, where));
        }
        CheckTheEveningEnds(where);
        if (options_.trace) {
            std::fprintf(stderr, "=== %s [%s]\n", ToLine(e).c_str(),
                         engine::SceneManager::GetActiveSceneName().c_str());
            for (const auto& line : host_.log().Lines()) std::fprintf(stderr, "  %s\n", line.text.c_str());
        }
        // On a fault the log and the last observation stay as they were.
        if (!out_.ok) return;
        host_.log().Clear();
        Observe();
    }

    // The evening ends at minute 120 at the latest: a desk still open well after
    // that (in game time, so a pause does not count) can never reach act 2.
    void CheckTheEveningEnds(const std::string& where) {
        // Tracks how long the same clock has stood at 120 or more on the desktop. Leaving the
        // desktop, losing the clock or falling below 120 starts the count afresh.
        TimeManager* clock = TimeManager::Instance();
        if (!clock || clock->GetCurrentTimeInMinutes() < 120 ||
            engine::SceneManager::GetActiveSceneName() != scenes::kDesktop) {
            overdue_.reset();
            return;
        }
        // A different clock object means a newly built evening, which gets its full time again. If
        // the clock is first seen overdue at second 300, the fault comes at the first check after
        // second 360.
        if (!(overdue_ == clock)) {
            overdue_ = clock;
            overdueSince_ = engine::Time::time();
        } else if (engine::Time::time() - overdueSince_ > kOverdueSeconds) {
            Fault(fmt::format("act 1 is still open at minute {}, {} s of play after its end, {}",
                              clock->GetCurrentTimeInMinutes(), kOverdueSeconds, where));
        }
    }

    // An event is credited to the scene that is open after it, so the click that leaves the title
    // counts for the scene it leads to.
    void Count() {
        const std::string& scene = engine::SceneManager::GetActiveSceneName();
        if (scene == scenes::kTitle) ++out_.eventsOnTitle;
        if (scene == scenes::kDesktop) ++out_.eventsInActOne;
        if (scene == scenes::kSecondAct) ++out_.eventsInActTwo;
        if (TimeManager* clock = TimeManager::Instance())
            out_.highestMinute = std::max(out_.highestMinute, static_cast<int>(clock->GetCurrentTimeInMinutes()));
        if (Jam::JamTimeManager* jam = Jam::JamTimeManager::Instance())
            out_.highestJamDay = std::max(out_.highestJamDay, jam->GetCurrentDay());
    }

    // Stores the baseline for the next Check and hooks up a new save manager if there is one. The
    // zeros used without a clock are never compared, because Check needs the same existing object
    // on both sides.
    void Observe() {
        TimeManager* clock = TimeManager::Instance();
        watched_.clock = clock;
        watched_.minutes = clock ? clock->GetCurrentTimeInMinutes() : 0;
        Jam::JamTimeManager* jamClock = Jam::JamTimeManager::Instance();
        watched_.jamClock = jamClock;
        watched_.jamMinutes = jamClock ? jamClock->GetCurrentMinutes() : 0;
        Jam::JamGameStateManager* jamState = Jam::JamGameStateManager::Instance();
        // A new manager object counts as an entry into act 2, including one built by loading a
        // save. The test has to come before the stored reference is replaced.
        if (jamState && !(watched_.jamState == jamState)) ++out_.actTwoEntries;
        watched_.jamState = jamState;
        if (jamState) watched_.jamRound = {static_cast<int>(jamState->GetCurrentPhase()), jamState->GetCurrentRound()};
        WatchSaves();
    }

    // Every save the manager reports as good must read back: the file, its
    // gzip, its JSON and its checksum.
    void WatchSaves() {
        // Called after each clean event, but subscribes once per manager; otherwise a single save
        // would be checked and counted several times.
        SaveSystem::SaveManager* saves = SaveSystem::SaveManager::Instance();
        if (!saves || watchedSaves_ == saves) return;
        watchedSaves_ = saves;
        saves->OnSaveCompleted.Add([this](int slot, bool ok) {
            // A save reported as failed is no fault here: only a claim of success is put to the
            // test.
            if (!ok) return;
            SaveSystem::SaveManager* m = SaveSystem::SaveManager::Instance();
            if (!m) return;
            ++out_.savesChecked;
            const std::string file = m->GetSaveFileName(slot);
            if (const std::string why = WhyUnreadable(file); !why.empty())
                Fault(fmt::format("slot {} was saved as good but does not read back: {}", slot, why));
        });
    }

    // Takes the file through each layer in turn and returns the first error, so the message tells
    // which layer failed.
    static engine::Result<SaveSystem::GameSaveData> ReadSave(const std::string& file) {
        using R = engine::Result<SaveSystem::GameSaveData>;
        auto bytes = engine::DataFolder::ReadBytes(file);
        if (!bytes) return R::Fail(bytes.error());
        auto text = SaveSystem::SaveManager::Decompress(bytes.value());
        if (!text) return R::Fail(text.error());
        auto parsed = engine::Json::Parse(text.value());
        if (!parsed || !parsed.value().is_object()) return R::Fail("not a JSON record");
        SaveSystem::GameSaveData data;
        engine::json_detail::ReadAny(parsed.value(), data);
        // The checksum is tested on the record rebuilt from the JSON, so it comes after every
        // field has been read.
        if (!data.ValidateIntegrity()) return R::Fail("the checksum does not match");
        return R::Ok(std::move(data));
    }

    // An empty string means the file reads back.
    static std::string WhyUnreadable(const std::string& file) {
        auto record = ReadSave(file);
        return record ? std::string{} : record.error();
    }

    // At the end, each save on disk is loaded from the title as a player would.
    void LoadEverySave() {
        static constexpr std::array kSlots{
            1, 2, 3, 4, 5, SaveSystem::SaveManager::AutoSaveSlot, SaveSystem::SaveManager::QuickSaveSlot};
        for (int slot : kSlots) {
            // Both managers are looked up again for every slot, because the previous load may have
            // replaced them. Slots without a file are skipped.
            auto* saves = SaveSystem::SaveManager::Instance();
            if (!saves || !engine::DataFolder::Exists(saves->GetSaveFileName(slot))) continue;
            auto* session = session::GameSession::Instance();
            if (!session) return Fault("no game session to load with");
            for (int i = 0; i < 600 && session->IsBusy(); ++i) host_.Step();
            // Read before the load, so the expected minute can't be altered by anything the game
            // writes afterwards.
            const auto record = ReadSave(saves->GetSaveFileName(slot));
            // Leaves only this slot's messages for the searches below.
            host_.log().Clear();
            if (!session->LoadSlot(slot)) {
                Fault(fmt::format("the save in slot {} is on disk but the game would not load it", slot));
                return;
            }
            for (int i = 0; i < 600 && session->IsBusy(); ++i) host_.Step();
            host_.Step(3);
            ++out_.loadsChecked;
            // A true result from LoadSlot only says that the load began; a failure further on
            // shows up in the log.
            for (const auto& line : host_.log().Lines())
                if (line.level == engine::LogLevel::Error &&
                    (line.text.find("加载游戏失败") != std::string::npos ||
                     line.text.find("Failed to load game") != std::string::npos))
                    return Fault(fmt::format("loading slot {}: {}", slot, line.text));
            for (const auto& line : host_.log().Lines())
                if (line.text.starts_with("[GameSession] ") && (line.text.find("第二幕的存档") != std::string::npos ||
                                                                line.text.find("失败") != std::string::npos))
                    return Fault(fmt::format("loading slot {}: {}", slot, line.text));
            if (engine::SceneManager::GetActiveSceneName() == scenes::kTitle)
                return Fault(fmt::format("loading slot {} went back to the title", slot));
            const TimeManager* clock = TimeManager::Instance();
            // If the file couldn't be read beforehand there is no minute to compare with, and this
            // test is passed over.
            if (record && clock && clock->GetCurrentTimeInMinutes() != record.value().timeData.currentMinutes)
                return Fault(fmt::format("slot {} was saved at minute {} but loads at minute {}", slot,
                                         record.value().timeData.currentMinutes, clock->GetCurrentTimeInMinutes()));
        }
    }

    // Describes where the run ended as text: scene, clocks, phase and round, then a hash per file.
    // Two runs can be compared by this string alone, down to the bytes they wrote. Parts that
    // don't exist at the time are left out.
    std::string State() const {
        std::string s = engine::SceneManager::GetActiveSceneName();
        if (const TimeManager* clock = TimeManager::Instance())
            s += fmt::format(" minute {}", clock->GetCurrentTimeInMinutes());
        if (const auto* jam = Jam::JamTimeManager::Instance()) s += fmt::format(" jam {}", jam->GetCurrentMinutes());
        if (const auto* st = Jam::JamGameStateManager::Instance())
            s += fmt::format(" phase {} round {}", static_cast<int>(st->GetCurrentPhase()), st->GetCurrentRound());
        // The empty name stands for the data folder itself, whose files are listed without a
        // prefix.
        for (const char* folder : {"", "GameSaves"}) {
            auto files = engine::DataFolder::List(folder, "*");
            if (!files) continue;
            for (const std::string& f : files.value()) {
                const std::string path = *folder ? std::string(folder) + "/" + f : f;
                auto bytes = engine::DataFolder::ReadBytes(path);
                if (!bytes) continue;
                std::uint64_t h = 1469598103934665603ull;  // FNV-1a
                for (std::uint8_t b : bytes.value()) h = (h ^ b) * 1099511628211ull;
                s += fmt::format("\n{} {:016x}", path, h);
            }
        }
        return s;
    }

    // What Observe saw last. The references tell whether a manager is still the same object, and
    // the values count only if it is.
    struct Watched {
        engine::Ref<TimeManager> clock;
        float minutes = 0;
        engine::Ref<Jam::JamTimeManager> jamClock;
        float jamMinutes = 0;
        engine::Ref<Jam::JamGameStateManager> jamState;
        // Phase, then round; this order makes the pair comparison in Check work.
        std::pair<int, int> jamRound{0, 0};
    };

    Options options_;
    std::mt19937_64 rng_;
    // Declared before the references to game objects, so those are released first when the player
    // is destroyed.
    engine::TestHost host_;
    Outcome out_;
    Watched watched_;
    // The manager that already has this run's save handler.
    engine::Ref<SaveSystem::SaveManager> watchedSaves_;
    // Seconds played before the latest restart; the local time is this plus the engine's current
    // time.
    double baseSeconds_ = 0;
    static constexpr double kOverdueSeconds = 60;
    engine::Ref<TimeManager> overdue_;
    double overdueSince_ = 0;
};

}  // namespace

// Runs must not overlap, because each one replaces the shared time provider and preferences. The
// outcome is returned by value and outlives the player.
Outcome Play(const Options& options) {
    Player player(options);
    return player.Run();
}

}  // namespace monkey
