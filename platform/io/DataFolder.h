#pragma once
// The persistent data folder: saves and settings live here. Every path is
// relative to the root and must stay inside it. Writes and copies replace the
// target atomically and durably: a crash, a power cut or a failure leaves the
// old file or the new one, never part of one, and a write reports success only
// once the new file and its name are on the disk. A write that fails keeps the
// old file. The system calls go through DataFolderCalls.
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
    // WriteBytes where `kept` is a second name of the file being replaced
    // that the caller keeps (a backup just linked to it): the write then needs
    // no temporary second name of its own to put the old file back.
    static Status WriteBytesKeeping(std::string_view path, std::span<const std::uint8_t> bytes, std::string_view kept);
    // Replaced whole for a crash of the process, but not flushed: a power cut
    // may lose the new file or leave it torn. Only for what the game can do
    // without and whose reader checks what it reads (the pictures of saves).
    static Status WriteBytesUnflushed(std::string_view path, std::span<const std::uint8_t> bytes);
    static Status Copy(std::string_view from, std::string_view to);
    // Makes `to` a second name of the file `from` (a hard link, replacing
    // `to` atomically), or a copy where the file system has no links. Nothing
    // is written, and the change is flushed by the next write into the same
    // folder: a power cut before it leaves the old `to`.
    static Status Link(std::string_view from, std::string_view to);
    // Link, with the new name flushed to the disk before it returns: for a
    // backup that must outlive a power cut even when the disk writes the
    // folder's later changes (the new file's name) before this one.
    static Status LinkDurably(std::string_view from, std::string_view to);
    // A file; a missing one is an error. The removal is flushed to the disk.
    static Status Delete(std::string_view path);
    static Result<std::uint64_t> Length(std::string_view path);
    // With its parents; an existing folder is fine. Each new folder is
    // flushed into its parent, so that it outlives a power cut.
    static Status CreateFolder(std::string_view path);
    // Anything is there: a file, a folder or another kind of entry.
    static bool EntryExists(std::string_view path);

    // Removes the temporary files that writes of a process that died left in
    // `folder` ("" for the root); the temporaries of a living process stay.
    // The number removed.
    static int RemoveStaleTemporaries(std::string_view folder);

    // Names of the files (not folders) in `folder` ("" for the root) matching
    // `pattern` (* any run of characters, ? one character), sorted.
    static Result<std::vector<std::string>> List(std::string_view folder, std::string_view pattern);
    static bool Matches(std::string_view name, std::string_view pattern);
};

}  // namespace engine
