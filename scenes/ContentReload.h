#pragma once
// Reading the content folder again while the game runs (writer mode): first
// what the game's loaders would say of every file, then, when nothing is an
// error, the new content put in place of the old one. The clock, the story's
// variables and progress, the chat history and the work log's answers carry
// over wherever their ids remain, the way a load restores them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

namespace scenes {

class ContentReload {
public:
    // Every finding the loaders make of the content as it is on disk now,
    // sorted by file and line; nothing the game runs is touched.
    static std::vector<engine::ContentFinding> Check();
    // What the last load of the running tables reported (references that lead nowhere).
    static std::vector<engine::ContentFinding> LoadedProblems();
    static int ErrorCount(const std::vector<engine::ContentFinding>& findings);

    // Puts the content on disk into the running game (call after a Check
    // without errors). The desktop is built again when it is on screen;
    // elsewhere the new content is read when the desktop is next built.
    // False, with nothing changed, when the game is in the middle of a load or a scene change.
    static bool Apply(std::string* refusal = nullptr);

    // Changes whenever a file under `root` is saved, added, removed or renamed.
    static std::uint64_t Fingerprint(const std::string& root);
};

}  // namespace scenes
