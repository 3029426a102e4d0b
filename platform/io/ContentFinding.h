#pragma once
// One problem found in a content file, named by file and line so a writer can
// go straight to it. The game logs these; the content checker prints them.
#include <string>

namespace engine {

struct ContentFinding {
    enum class Severity { Error, Warning };

    std::string file;  // path under the content folder, with its extension
    int line = 0;      // 1-based; 0 when it concerns the file as a whole
    Severity severity = Severity::Error;
    std::string message;

    // "file:line: error: message" (the line left out when it is 0).
    std::string Text() const {
        std::string s = file;
        if (line > 0) s += ":" + std::to_string(line);
        s += severity == Severity::Error ? ": error: " : ": warning: ";
        return s + message;
    }
};

}  // namespace engine
