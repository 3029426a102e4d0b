#pragma once
// Diagnostic log: info, warning and error lines to standard error, an optional
// log file and any number of captures (tests read them back).
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogCapture;

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    // Whether any line would go anywhere; the formatting forms skip their work when none would.
    static bool HasSink() { return sinks_ > 0; }

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (HasSink()) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        if (HasSink()) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (HasSink()) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Also append every line to this file (empty path: no file). The file is
    // opened in append mode and flushed per line so a crash keeps the tail.
    static bool SetLogFile(const std::string& path);
    // The log of the last runs, the one file a player sends with a report:
    // `path` keeps what the `runs - 1` runs before this one wrote, each
    // opened by a line "=== title ===", and this run's lines below its own.
    // One run writes at most `maxRunBytes` into it (a fault that logs every
    // frame cannot fill the disk), so the file stays under runs × maxRunBytes.
    // The folder is created; false when the file cannot be opened.
    static bool OpenRunLog(const std::string& path, std::string_view title, int runs = 5,
                           std::size_t maxRunBytes = std::size_t{512} * 1024);
    // The runs a log text holds, oldest first, each from its "=== " line on
    // (text before the first one counts as a run of its own).
    static std::vector<std::string_view> Runs(std::string_view text);
    // Standard error output on or off (tests switch it off to keep output readable).
    static void SetConsoleEnabled(bool enabled);

private:
    friend class LogCapture;
    static void AddCapture(LogCapture* c);
    static void RemoveCapture(LogCapture* c);
    static void CountSinks();

    // Console, file and captures together; kept by the setters.
    static inline int sinks_ = 1;
};

// Collects every line written while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;           // any line equal to text
    bool ContainsSubstring(std::string_view part) const;  // any line containing part
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
