/*
 * Sends each line to standard error, a log file and the registered captures, whichever are
 * present, all kept in one shared state object. The functions that change a sink recount them into
 * sinks_, which Write and the formatting templates test before doing any work, so new code that
 * changes a sink must recount too. Captures are held as plain pointers, registered by their
 * constructor and taken out by their destructor.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct LogState {
    bool console = true;
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

// Built on first use, so a static object elsewhere can already log during start-up.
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
    return "?";
}

}  // namespace

// Console on, no file and two captures give 1 + 0 + 2 = 3. The initial sinks_ of 1 matches the
// default state, where only the console is on.
void Log::CountSinks() {
    const LogState& s = State();
    sinks_ = (s.console ? 1 : 0) + (s.file ? 1 : 0) + static_cast<int>(s.captures.size());
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!HasSink()) return;
    LogState& s = State();
    // The explicit length is needed because a string_view need not end in a null character.
    if (s.console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

// The old file is closed before the new one is tried, so a failed open returns false and leaves no
// file sink.
bool Log::SetLogFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
    CountSinks();
    return path.empty() || s.file != nullptr;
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

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
