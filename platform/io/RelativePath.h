#pragma once
// Paths handed to the data folder and the resources are relative to their root
// and must stay inside it.
#include <string_view>

#include "platform/core/Result.h"

namespace engine {

class RelativePath {
public:
    // Fails for an empty path, a NUL character, an absolute path (including a
    // drive or a leading backslash) and any ".." component. `what` names the
    // caller's kind of path in the message ("data file", "resource").
    static Status Check(std::string_view path, std::string_view what);
};

}  // namespace engine
