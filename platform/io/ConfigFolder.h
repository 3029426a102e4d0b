#pragma once
// The per-user folder of the player's settings (on Linux $XDG_CONFIG_HOME/nightjam),
// with the data folder's guarantees: every path stays inside it, a write
// replaces its file atomically and durably, and the calls go through
// DataFolderCalls. Until a root is set it is the data folder itself (tests,
// and platforms with one folder for both).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine {

class ConfigFolder {
public:
    // The folder is created when missing; "" makes it the data folder again.
    static void SetRoot(const std::string& path);
    static std::string Root();
    // Whether it is a folder of its own rather than the data folder.
    static bool Separate();
    static std::string FullPath(std::string_view path);

    static bool Exists(std::string_view path);       // a file
    static bool EntryExists(std::string_view path);  // anything
    static Result<std::uint64_t> Length(std::string_view path);
    static Result<std::string> ReadText(std::string_view path);
    static Status WriteText(std::string_view path, std::string_view text);

    // Moves the data folder's file `path` here when this folder has no entry
    // of that name yet (earlier versions kept their settings there). Copied
    // and flushed first, removed only then: a crash or a power cut at any
    // point leaves the file in one place or in both, never in neither, and the
    // next call finishes a move that was cut short (a copy left in the data
    // folder with the same bytes is removed). A file larger than `maxBytes`
    // stays. True when the file is here now and came from the data folder.
    static Result<bool> MoveFromDataFolder(std::string_view path, std::uint64_t maxBytes);
};

}  // namespace engine
