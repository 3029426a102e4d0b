#pragma once
// Checks a content folder as the game would read it, before anyone plays:
// every file through the game's own loaders, then what the loaders cannot see
// on their own — references between files, content the evening can never
// reach, texts too long for the element that shows them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

class GameEvent;

class ContentChecker {
public:
    // The ID a new row of a table can take: one above the largest it uses.
    struct NextFreeId {
        std::string file;  // relative to the folder
        std::string what;  // "消息ID"
        long long id = 1;
    };

    // Findings sorted by file and line; each file is named relative to `folder`.
    // `nextFree`, when given, gets the next free ID of each table with IDs.
    static std::vector<engine::ContentFinding> Check(const std::string& folder,
                                                     std::vector<NextFreeId>* nextFree = nullptr);

    // "<folder>/<file>:<line>: error: …" lines, then the next free IDs, then "content_check: N 个错误，M 个警告".
    static std::string FormatText(const std::string& folder, const std::vector<engine::ContentFinding>& findings,
                                  const std::vector<NextFreeId>& nextFree = {});
    // {"errors": N, "warnings": M, "findings": [{"file", "line", "severity", "message"}, …],
    //  "nextFreeIds": [{"file", "what", "id"}, …]}
    static std::string FormatJson(const std::string& folder, const std::vector<engine::ContentFinding>& findings,
                                  const std::vector<NextFreeId>& nextFree = {});
    static int ErrorCount(const std::vector<engine::ContentFinding>& findings);

    // The minute by which act 1 has certainly ended: the earliest scene change
    // that follows from the clock alone (time-based events, events the game
    // starts with, and what they trigger or unblock). None when every way out
    // waits on the player.
    static std::optional<float> LatestMinute(const std::vector<std::shared_ptr<GameEvent>>& events);
};
