// nightjam_monkey: long random-play runs of the whole game, headless.
//   nightjam_monkey --seed S --events N [--runs R] [--out FILE] [--keep]
//   nightjam_monkey --replay FILE [--trace]
// A failing run prints its seed and leaves its events in FILE (by default
// monkey-<seed>.events), which --replay plays back exactly; so does a crash.
// --keep leaves the file of a run that passed too (a replay worth keeping).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "tools/monkey/MonkeyPlayer.h"

namespace {

// Goes to stdout with exit code 0 when asked for by --help, and to stderr with exit code 2 when
// the command line cannot be used.
constexpr const char* kUsage =
    "usage: nightjam_monkey --seed S --events N [--runs R] [--out FILE] [--keep]\n"
    "       nightjam_monkey --replay FILE [--trace]\n"
    "Plays the game headless with a seeded random player; R runs use the seeds S, S+1, ...\n"
    "A failing run writes its events to FILE (default monkey-<seed>.events); --keep keeps it for a passing run too.\n"
    "--trace prints each event and the game's log lines it caused on stderr.\n";

// Takes the text only if all of it is one number in the range of T. For "12x" from_chars stops at
// the x, so end is not the end of the text and the result is none. Empty text, a leading space or
// plus sign, an overflow, and a minus sign for an unsigned T give none too.
template <class T>
std::optional<T> NumberOf(std::string_view s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Printed for passing and failing runs alike, before the verdict. The arguments must keep the
// order of the format string, which differs from the order of the fields in Outcome.
void Report(const monkey::Outcome& o, double seconds) {
    std::printf(
        "seed %llu: %zu events, %d restarts, %d scenes from the title, %d times into act 2, %d saves read back, "
        "%d saves loaded, %d asked for during a load, %d desks rebuilt; events on the title %d, act 1 %d "
        "(minute %d), act 2 %d (jam day %d); %.1f s\n",
        static_cast<unsigned long long>(o.played.seed), o.played.events.size(), o.restarts, o.scenesBuilt,
        o.actTwoEntries, o.savesChecked, o.loadsChecked, o.askedDuringLoad, o.deskReloads, o.eventsOnTitle,
        o.eventsInActOne, o.highestMinute, o.eventsInActTwo, o.highestJamDay, seconds);
}

// Returns the exit code for main: 0 for no fault, 1 for a fault, 2 when the file cannot be opened
// or is refused as a recording.
int Replay(const std::string& path, bool trace) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "nightjam_monkey: cannot read %s\n", path.c_str());
        return 2;
    }
    std::string text;
    char buffer[4096];
    // Appends just the bytes read, as the last block is usually short: 5000 bytes arrive as 4096,
    // then 904, then 0 ends the loop.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, got);
    std::fclose(in);
    std::string error;
    const auto recording = monkey::ReadRecording(text, &error);
    if (!recording) {
        std::fprintf(stderr, "nightjam_monkey: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    monkey::Options options;
    options.seed = recording->seed;
    // Only a pointer is kept, so recording must outlive the call to Play.
    options.replay = &recording->events;
    options.trace = trace;
    const auto start = std::chrono::steady_clock::now();
    const monkey::Outcome o = monkey::Play(options);
    Report(o, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (o.ok) {
        std::printf("replay of %s: no fault\n", path.c_str());
        return 0;
    }
    // failedEvent counts from 0, so index 41 prints as event 42, and the -1 of the final check
    // prints as event 0.
    std::printf("replay of %s: fault after event %d: %s\n", path.c_str(), o.failedEvent + 1, o.fault.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::uint64_t> seed;
    // -1 marks a count not given; 0 is accepted as a count.
    int events = -1;
    int runs = 1;
    std::string out;
    std::string replay;
    bool keep = false;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that lacks its value matches no branch that needs one and ends in the last
        // else, which reports it as incomplete.
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--seed" && hasValue) {
            seed = NumberOf<std::uint64_t>(argv[++i]);
            // Leaves seed empty, so without a replay file the check after the loop prints the
            // usage.
            if (!seed) break;
        } else if (a == "--events" && hasValue) {
            events = NumberOf<int>(argv[++i]).value_or(-1);
            if (events < 0) break;
        } else if (a == "--runs" && hasValue) {
            const auto r = NumberOf<int>(argv[++i]);
            // Refused on the spot, because runs starts at a valid 1 and the check after the loop
            // could not tell.
            if (!r || *r < 1) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            runs = *r;
        } else if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (a == "--keep") {
            keep = true;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--replay" && hasValue) {
            replay = argv[++i];
        } else {
            std::fprintf(stderr, "nightjam_monkey: unknown or incomplete option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // A replay needs neither seed nor count, so it is handled before they are required.
    if (!replay.empty()) return Replay(replay, trace);
    if (!seed || events < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Must come before anything else is done with stdout.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
        monkey::Options options;
        // --seed 7 --runs 3 plays seeds 7, 8 and 9. With --out f their files are f.7, f.8 and f.9,
        // so no run overwrites another's.
        options.seed = *seed + static_cast<std::uint64_t>(r);
        options.events = events;
        options.trace = trace;
        // The events go to the file as they are played, so a crash keeps them too;
        // a run without a fault removes it.
        const std::string path = out.empty() ? "monkey-" + std::to_string(options.seed) + ".events"
                                 : runs > 1  ? out + "." + std::to_string(options.seed)
                                             : out;
        std::FILE* journal = std::fopen(path.c_str(), "wb");
        if (!journal) {
            std::fprintf(stderr, "nightjam_monkey: cannot write %s\n", path.c_str());
            return 2;
        }
        std::fprintf(journal, "nightjam-monkey 1 seed %llu\n", static_cast<unsigned long long>(options.seed));
        // Flushed before play starts, so the seed is on file even if the first event crashes.
        std::fflush(journal);
        // Holds the bare file pointer, so it may be called only until the fclose below. The flush
        // hands each line to the system before its event is applied, which makes the event that
        // crashed the last line.
        options.onEvent = [journal](const monkey::Event& e) {
            std::fprintf(journal, "%s\n", monkey::ToLine(e).c_str());
            std::fflush(journal);
        };
        const auto start = std::chrono::steady_clock::now();
        const monkey::Outcome o = monkey::Play(options);
        // Closed before the remove below, since Windows does not delete a file that is open this
        // way.
        const bool written = std::fclose(journal) == 0;
        Report(o, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (o.ok) {
            if (keep)
                std::printf("  events written to %s\n", path.c_str());
            else
                std::remove(path.c_str());
            continue;
        }
        // A fault does not stop the remaining seeds from being played.
        ++failed;
        std::printf("FAULT with seed %llu after event %d: %s\n  events written to %s (%s)\n",
                    static_cast<unsigned long long>(options.seed), o.failedEvent + 1, o.fault.c_str(), path.c_str(),
                    written ? "replay with --replay" : "could not be written");
    }
    // The count itself is not returned: many systems keep only the low 8 bits of an exit code, so
    // 256 failures would read as 0.
    return failed ? 1 : 0;
}
