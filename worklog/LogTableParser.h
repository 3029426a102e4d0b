#pragma once
// Row parsers of the three work-log tables. A cell that a required column
// cannot read fails the whole table with a message naming the table, the line
// and the column; the caller then keeps the table's previous contents.
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/io/TableRowReader.h"
#include "worklog/TimeTriggerSegment.h"

using CorrectAnswerMap = std::map<int, std::vector<int>>;

class LogTableParser {
public:
    // Names the work-log tables in every message about them.
    static constexpr const char* kFamily = "日志表";

    // Segments sorted by trigger time; equal times keep their table order.
    // `failure`, when given, gets the error with its line when the table fails.
    static engine::Result<TimeSegmentList> ParseTimeSegments(std::string_view text, std::string_view tableName,
                                                             engine::ContentFinding* failure = nullptr);
    // Questions in table order.
    static engine::Result<LogQuestionList> ParseQuestions(std::string_view text, std::string_view tableName,
                                                          engine::ContentFinding* failure = nullptr);
    // Per question ID, its option indices in table order; `firstLines`, when
    // given, gets the line of each question's first row.
    static engine::Result<CorrectAnswerMap> ParseCorrectAnswers(std::string_view text, std::string_view tableName,
                                                                std::map<int, int>* firstLines = nullptr,
                                                                engine::ContentFinding* failure = nullptr);

    // "0-2" is options 0 and 2: a dash separates single indices, it is never a range.
    static std::vector<int> ParseCorrectIndices(std::string_view field);
};
