#pragma once
// Checks a content folder as the game would read it, before anyone plays:
// every file through the game's own loaders, then what the loaders cannot see
// on their own — references between files, content the evening can never
// reach, texts too long for the element that shows them.
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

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
};
