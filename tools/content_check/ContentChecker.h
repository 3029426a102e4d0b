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
    // Findings sorted by file and line; each file is named relative to `folder`.
    static std::vector<engine::ContentFinding> Check(const std::string& folder);

    // "<folder>/<file>:<line>: error: …" lines, then "content_check: N 个错误，M 个警告".
    static std::string FormatText(const std::string& folder, const std::vector<engine::ContentFinding>& findings);
    // {"errors": N, "warnings": M, "findings": [{"file", "line", "severity", "message"}, …]}
    static std::string FormatJson(const std::string& folder, const std::vector<engine::ContentFinding>& findings);
    static int ErrorCount(const std::vector<engine::ContentFinding>& findings);
};
