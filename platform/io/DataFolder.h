#pragma once
// The persistent data folder: saves and settings live here. Every path is
// relative to the root and must stay inside it. Writes and copies replace the
// target atomically: a crash or a failure leaves the old file or the new one,
// never part of one, and no temporary file behind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class DataFolder {
public:
    // The game passes the platform's per-user folder, tests a temporary one.
    // The folder is created when missing.
    static void SetRoot(const std::string& path);
    // Empty until SetRoot; every operation fails while it is empty.
    static const std::string& Root();
    // Root joined with `path`, for messages; `path` is not checked.
    static std::string FullPath(std::string_view path);

    static bool Exists(std::string_view path);        // a file
    static bool FolderExists(std::string_view path);  // a folder

    static Result<std::string> ReadText(std::string_view path);
    static Result<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
    static Status WriteText(std::string_view path, std::string_view text);
    static Status WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes);
    static Status Copy(std::string_view from, std::string_view to);
    static Status Delete(std::string_view path);  // a file; a missing one is an error
    static Result<std::uint64_t> Length(std::string_view path);
    static Status CreateFolder(std::string_view path);  // with its parents; an existing folder is fine

    // Names of the files (not folders) in `folder` ("" for the root) matching
    // `pattern` (* any run of characters, ? one character), sorted.
    static Result<std::vector<std::string>> List(std::string_view folder, std::string_view pattern);
    static bool Matches(std::string_view name, std::string_view pattern);
};

}  // namespace engine
