/*
 * Sends each log line to standard error, to an open file and to the registered captures, and
 * manages a file that holds the last few runs. All of it works on one LogState, built on first
 * use. Whatever adds or removes a sink ends in CountSinks, because the cached number decides
 * whether Write and the formatting forms in the header do any work. OpenRunLog trims the old file
 * through Runs, writes this run's title line and then hands the path to SetLogFile, so later lines
 * land below that title.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Runs looks for this at the start of a line and OpenRunLog prints it there, so writer and reader
// have to share it.
constexpr std::string_view kRunMarker = "=== ";

struct LogState {
    // Starts true to agree with sinks_ starting at 1; nothing recounts until a sink changes.
    bool console = true;
    std::FILE* file = nullptr;
    // Lines from the scene-building thread and the window's meet in one file.
    std::mutex fileLock;
    // Bytes of log lines written since SetLogFile opened the file, not the size of the file:
    // earlier runs and the title line are not in it.
    std::size_t fileBytes = 0;
    std::size_t fileLimit = 0;  // 0: none
    bool fileFull = false;
    // Not owned. A LogCapture enters itself when constructed and leaves when destroyed.
    std::vector<LogCapture*> captures;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

}  // namespace

void Log::CountSinks() {
    const LogState& s = State();
    sinks_ = (s.console ? 1 : 0) + (s.file ? 1 : 0) + static_cast<int>(s.captures.size());
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!HasSink()) return;
    LogState& s = State();
    // A string_view need not end in a null character, so the length goes along as the precision.
    if (s.console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (s.file) {
        const std::lock_guard lock(s.fileLock);
        // The 4 stands for the two brackets, the space and the newline: "hello" at Info is 5 + 4 +
        // 4 = 13 bytes, exactly what "[info] hello" and its newline take.
        const std::size_t bytes = text.size() + std::char_traits<char>::length(LevelName(level)) + 4;
        if (s.fileLimit > 0 && s.fileBytes + bytes > s.fileLimit) {
            // The notice goes out once per opened file; without the flag every refused line would
            // add another one and the file would grow past its limit after all.
            if (!s.fileFull)
                std::fprintf(s.file,
                             "[warning] this run's log is full (%zu bytes); later lines go to standard error only\n",
                             s.fileLimit);
            s.fileFull = true;
        } else {
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
            s.fileBytes += bytes;
        }
        std::fflush(s.file);
    }
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

bool Log::SetLogFile(const std::string& path) {
    LogState& s = State();
    {
        const std::lock_guard lock(s.fileLock);
        if (s.file) {
            std::fclose(s.file);
            s.file = nullptr;
        }
        // A newly opened file has no limit, which is why OpenRunLog sets its own after this call
        // and not before.
        s.fileBytes = s.fileLimit = 0;
        s.fileFull = false;
        if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
    }
    // Runs after a failed open too, since the previous file is closed by then and must no longer
    // count.
    CountSinks();
    return path.empty() || s.file != nullptr;
}

// The returned views point into `text`, which has to outlive them. With "=== a ===", "x", "=== b
// ===", "y" as lines, the second marker sits at offset 12, so the runs are bytes 0 to 11 and the
// rest. An empty text gives no runs.
std::vector<std::string_view> Log::Runs(std::string_view text) {
    std::vector<std::string_view> runs;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find('\n', at);
        const std::size_t lineEnd = next == std::string_view::npos ? text.size() : next + 1;
        // The test at > begin keeps a marker at the very start of a run from cutting off an empty
        // run before it.
        if (at > begin && text.substr(at).starts_with(kRunMarker)) {
            runs.push_back(text.substr(begin, at - begin));
            begin = at;
        }
        at = lineEnd;
    }
    if (begin < text.size()) runs.push_back(text.substr(begin));
    return runs;
}

bool Log::OpenRunLog(const std::string& path, std::string_view title, int runs, std::size_t maxRunBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // A failure here is not reported by itself; it shows when the temporary file cannot be opened
    // below.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // What the earlier runs left, read from its end: every kept run fits in maxRunBytes
    // and its closing line, so more than that is older than anything kept.
    std::string old;
    // With the defaults this is 4 × (524288 + 256) = 2098176 bytes; the extra 256 per run leaves
    // room for its title and the notice that it is full. With runs at 1 or less it is 0 and
    // nothing old is kept.
    const std::size_t window = static_cast<std::size_t>(std::max(runs - 1, 0)) * (maxRunBytes + 256);
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        if (std::fseek(in, 0, SEEK_END) == 0) {
            const long size = std::ftell(in);
            const long from = size > static_cast<long>(window) ? size - static_cast<long>(window) : 0;
            if (size > 0 && std::fseek(in, from, SEEK_SET) == 0) {
                old.resize(static_cast<std::size_t>(size - from));
                // Shrinks to what was really read, so a short read leaves no zero bytes at the
                // end.
                old.resize(std::fread(old.data(), 1, old.size(), in));
                // Cut into the middle of a run: it starts at the next one.
                if (from > 0) {
                    // Searching with the newline in front finds a marker only at a line start;
                    // erasing up to marker + 1 drops that newline too, so the text begins with the
                    // marker. If no run starts inside the window, all of it goes.
                    const std::size_t marker = old.find(std::string("\n").append(kRunMarker));
                    old.erase(0, marker == std::string::npos ? old.size() : marker + 1);
                }
            }
        }
        std::fclose(in);
    }
    std::vector<std::string_view> kept = Runs(old);
    const std::size_t keep = static_cast<std::size_t>(std::max(runs - 1, 0));
    // Drops from the front, where the oldest runs are: 6 found and 4 to keep removes the first 2.
    if (kept.size() > keep) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(keep));
    // Rewritten beside and renamed over: a crash now leaves the old log whole.
    const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
    bool replaced = false;
    if (std::FILE* out = std::fopen(temp.c_str(), "wb")) {
        bool good = true;
        for (std::string_view run : kept) {
            good = good && std::fwrite(run.data(), 1, run.size(), out) == run.size();
            // A run cut off in the middle of a line would otherwise swallow the next title, and
            // Runs would then read the two as one.
            if (!run.empty() && run.back() != '\n') good = good && std::fputc('\n', out) != EOF;
        }
        good = good && std::fprintf(out, "%.*s%.*s ===\n", static_cast<int>(kRunMarker.size()), kRunMarker.data(),
                                    static_cast<int>(title.size()), title.data()) > 0;
        // fclose stands first so that it runs even after a failed write. Its result matters
        // because buffered bytes may reach the disk only here.
        good = std::fclose(out) == 0 && good;
        replaced = good && std::rename(temp.c_str(), path.c_str()) == 0;
        if (!replaced) std::remove(temp.c_str());
    }
    if (!replaced) return false;
    if (!SetLogFile(path)) return false;
    State().fileLimit = maxRunBytes;
    return true;
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
    CountSinks();
}

void Log::AddCapture(LogCapture* c) {
    State().captures.push_back(c);
    CountSinks();
}

void Log::RemoveCapture(LogCapture* c) {
    auto& v = State().captures;
    // A capture that is not in the list leaves it unchanged.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    CountSinks();
}

LogCapture::LogCapture() {
    Log::AddCapture(this);
}
LogCapture::~LogCapture() {
    Log::RemoveCapture(this);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

// Compares whole texts as passed to Write, without the "[info] " prefix that the console and the
// file get.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
