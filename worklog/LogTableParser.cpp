#include "worklog/LogTableParser.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <string>

#include "chat/CsvReader.h"

namespace {

// Reads the required cells of one row; the first bad cell is kept as the error.
class RowReader {
public:
    RowReader(std::string_view table, const CsvReader& rows) : table_(table), rows_(rows) {}

    int Int(std::size_t column, std::string_view columnName) {
        const std::string& cell = rows_.Fields()[column];
        if (std::optional<int> v = CsvReader::ParseInt(cell)) return *v;
        Fail(column, columnName, "整数", cell);
        return 0;
    }
    bool Bool(std::size_t column, std::string_view columnName) {
        const std::string& cell = rows_.Fields()[column];
        if (std::optional<bool> v = CsvReader::ParseBool(cell)) return *v;
        Fail(column, columnName, "true/false", cell);
        return false;
    }
    bool failed() const { return error_.has_value(); }
    const std::string& error() const { return *error_; }

private:
    void Fail(std::size_t column, std::string_view columnName, std::string_view expected, const std::string& cell) {
        if (!error_)
            error_ =
                fmt::format("日志表 {0} 第 {1} 行第 {2} 列 ({3}) 无法读取: \"{4}\" 不是{5}，该表保持原内容", table_,
                            rows_.LineNumber(), column + 1, columnName, CsvReader::ShownValue(cell), expected);
    }
    std::string_view table_;
    const CsvReader& rows_;
    std::optional<std::string> error_;
};

}  // namespace

engine::Result<TimeSegmentList> LogTableParser::ParseTimeSegments(std::string_view text, std::string_view tableName) {
    TimeSegmentList segments;
    CsvReader rows(text);
    while (rows.Next()) {
        const auto& f = rows.Fields();
        if (f.size() < 4) continue;
        RowReader read(tableName, rows);
        auto s = std::make_shared<TimeTriggerSegment>();
        s->segmentID = read.Int(0, "段ID");
        s->segmentName = f[1];
        s->triggerTime = read.Int(2, "触发时间(分钟)");
        s->autoStart = read.Bool(3, "自动开始");
        if (read.failed()) return engine::Result<TimeSegmentList>::Fail(read.error());
        segments.push_back(std::move(s));
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    return engine::Result<TimeSegmentList>::Ok(std::move(segments));
}

engine::Result<LogQuestionList> LogTableParser::ParseQuestions(std::string_view text, std::string_view tableName) {
    LogQuestionList questions;
    CsvReader rows(text);
    while (rows.Next()) {
        const auto& f = rows.Fields();
        if (f.size() < 8) continue;
        RowReader read(tableName, rows);
        auto q = std::make_shared<LogQuestion>();
        q->questionID = read.Int(0, "问题ID");
        q->segmentID = read.Int(1, "所属段ID");
        if (read.failed()) return engine::Result<LogQuestionList>::Fail(read.error());
        q->questionText = f[2];
        q->options.clear();
        for (std::size_t c = 3; c <= 5; ++c)
            if (!f[c].empty()) q->options.push_back(f[c]);
        q->correctOptionIndices = ParseCorrectIndices(f[6]);
        q->feedback = f[7];
        q->requireAllCorrect = false;
        q->timeCost = f.size() > 8 ? CsvReader::ParseInt(f[8]).value_or(2) : 2;
        questions.push_back(std::move(q));
    }
    return engine::Result<LogQuestionList>::Ok(std::move(questions));
}

engine::Result<CorrectAnswerMap> LogTableParser::ParseCorrectAnswers(std::string_view text,
                                                                     std::string_view tableName) {
    CorrectAnswerMap answers;
    CsvReader rows(text);
    while (rows.Next()) {
        if (rows.Fields().size() < 2) continue;
        RowReader read(tableName, rows);
        const int questionID = read.Int(0, "问题ID");
        const int index = read.Int(1, "正确答案索引");
        if (read.failed()) return engine::Result<CorrectAnswerMap>::Fail(read.error());
        answers[questionID].push_back(index);
    }
    return engine::Result<CorrectAnswerMap>::Ok(std::move(answers));
}

std::vector<int> LogTableParser::ParseCorrectIndices(std::string_view field) {
    std::vector<int> indices;
    std::size_t start = 0;
    while (start <= field.size()) {
        const std::size_t dash = field.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? field.size() : dash;
        if (std::optional<int> v = CsvReader::ParseInt(CsvReader::Trim(field.substr(start, end - start))))
            indices.push_back(*v);
        start = end + 1;
    }
    return indices;
}
