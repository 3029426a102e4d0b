#pragma once
// One stage of the working evening: opens at a game minute and asks its questions.
// Read-only once loaded: which stages have opened is the work log's own state.
#include <memory>
#include <string>
#include <vector>

#include "worklog/LogQuestion.h"

using LogQuestionList = std::vector<std::shared_ptr<LogQuestion>>;

struct TimeTriggerSegment {
    int segmentID = 0;
    std::string segmentName = "未命名段";
    // Game minutes since the start of the game.
    int triggerTime = 0;
    bool autoStart = true;
    // In question-table order; filled by the loader's linking step.
    LogQuestionList questions;
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};

using TimeSegmentList = std::vector<std::shared_ptr<TimeTriggerSegment>>;
