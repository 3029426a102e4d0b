/*
 * Judges a path by its text alone, without touching the file system, and returns the first rule it
 * breaks as a failed Status.
 */
#include "platform/io/RelativePath.h"

#include <fmt/format.h>

namespace engine {

Status RelativePath::Check(std::string_view path, std::string_view what) {
    if (path.empty()) return Status::Fail(fmt::format("empty {} path", what));
    if (path.find('\0') != std::string_view::npos)
        return Status::Fail(fmt::format("{} path contains a NUL character", what));
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (path.front() == '/' || path.front() == '\\' || drive)
        return Status::Fail(fmt::format("{} path \"{}\" is absolute", what, path));
    std::size_t start = 0;
    // Both kinds of slash separate components, and only a whole component equal to ".." fails:
    // "a/../b" is refused while "a..b" passes.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..")
            return Status::Fail(fmt::format("{} path \"{}\" leaves its folder", what, path));
        start = end + 1;
    }
    return Status::Ok();
}

}  // namespace engine
