/*
 * Turns the text of the work-log tables into lists of segments and questions and a map of correct
 * answers. The three table parsers share one pattern: a local row reader steps through the text,
 * each row's cells are converted, and the finished container is moved into the result. The first
 * required cell that cannot be read ends the parse with an error and no partial list. No state
 * survives a call, so the tables can be parsed in any order, and matching questions to segments or
 * answers is left to the caller.
 */
#include "worklog/LogTableParser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/io/TableRowReader.h"

using engine::CsvReader;
using engine::TableRowReader;

engine::Result<TimeSegmentList> LogTableParser::ParseTimeSegments(std::string_view text, std::string_view tableName,
                                                                  engine::ContentFinding* failure) {
    TimeSegmentList segments;
    TableRowReader rows(kFamily, tableName, text);
    // The argument covers the highest column read below: cells 0 to 3 are indexed without a size
    // check, so a new column means raising it too.
    while (rows.Next(4)) {
        const auto& f = rows.Fields();
        auto s = std::make_shared<TimeTriggerSegment>();
        // Kept with the segment because the sort below separates list position from table row.
        s->sourceLine = rows.LineNumber();
        rows.Int(0, "段ID", s->segmentID);
        s->segmentName = f[1];
        rows.Int(2, "触发时间(分钟)", s->triggerTime);
        rows.Bool(3, "自动开始", s->autoStart);
        // One check covers all three reads above, and it comes before the push so that a
        // half-filled segment cannot enter the list.
        if (rows.Failed()) {
            if (failure) *failure = rows.Finding();
            return engine::Result<TimeSegmentList>::Fail(rows.Error());
        }
        segments.push_back(std::move(s));
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    return engine::Result<TimeSegmentList>::Ok(std::move(segments));
}

engine::Result<LogQuestionList> LogTableParser::ParseQuestions(std::string_view text, std::string_view tableName,
                                                               engine::ContentFinding* failure) {
    LogQuestionList questions;
    TableRowReader rows(kFamily, tableName, text);
    while (rows.Next(8)) {
        const auto& f = rows.Fields();
        auto q = std::make_shared<LogQuestion>();
        q->sourceLine = rows.LineNumber();
        rows.Int(0, "问题ID", q->questionID);
        rows.Int(1, "所属段ID", q->segmentID);
        if (rows.Failed()) {
            if (failure) *failure = rows.Finding();
            return engine::Result<LogQuestionList>::Fail(rows.Error());
        }
        q->questionText = f[2];
        q->options.clear();
        // Empty cells are skipped and later options close up: cells "X", "", "Z" give Z index 1,
        // not 2. Correct indices count in this shortened list.
        for (std::size_t c = 3; c <= 5; ++c)
            if (!f[c].empty()) q->options.push_back(f[c]);
        q->correctOptionIndices = ParseCorrectIndices(f[6]);
        q->feedback = f[7];
        q->requireAllCorrect = false;
        // The ninth cell is optional: a missing or unreadable cost becomes 2, whereas a bad ID
        // fails the table.
        q->timeCost = f.size() > 8 ? CsvReader::ParseInt(f[8]).value_or(2) : 2;
        questions.push_back(std::move(q));
    }
    return engine::Result<LogQuestionList>::Ok(std::move(questions));
}

engine::Result<CorrectAnswerMap> LogTableParser::ParseCorrectAnswers(std::string_view text, std::string_view tableName,
                                                                     std::map<int, int>* firstLines,
                                                                     engine::ContentFinding* failure) {
    CorrectAnswerMap answers;
    TableRowReader rows(kFamily, tableName, text);
    while (rows.Next(2)) {
        int questionID = 0;
        int index = 0;
        rows.Int(0, "问题ID", questionID);
        rows.Int(1, "正确答案索引", index);
        if (rows.Failed()) {
            if (failure) *failure = rows.Finding();
            return engine::Result<CorrectAnswerMap>::Fail(rows.Error());
        }
        // Rows for one question accumulate: 7,0 followed by 7,2 gives answers[7] = {0, 2}. A
        // repeated row adds its index again, and neither the ID nor the index is checked against
        // the questions.
        answers[questionID].push_back(index);
        // emplace leaves an existing entry alone, which is what keeps the first line. Entries
        // already written stay in the caller's map if a later row fails.
        if (firstLines) firstLines->emplace(questionID, rows.LineNumber());
    }
    return engine::Result<CorrectAnswerMap>::Ok(std::move(answers));
}

std::vector<int> LogTableParser::ParseCorrectIndices(std::string_view field) {
    std::vector<int> indices;
    std::size_t start = 0;
    // For "0-2" the first piece ends at the dash and start becomes 2; the second ends at 3 and
    // start becomes 4, past the size, which ends the loop. The <= still allows an empty piece
    // after a final dash, where substr is valid at exactly the size.
    while (start <= field.size()) {
        const std::size_t dash = field.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? field.size() : dash;
        // A piece without a readable number is dropped and the rest are kept, so a bad field gives
        // fewer indices, possibly none, instead of an error.
        if (std::optional<int> v = CsvReader::ParseInt(CsvReader::Trim(field.substr(start, end - start))))
            indices.push_back(*v);
        start = end + 1;
    }
    return indices;
}
