/*
 * Reads the segment, question and correct-answer tables and joins them into segments that hold
 * their questions. A load runs as one sequence: the segment table first, which may suspend while
 * its file is fetched, then the two others, then the join, which needs all three results. A
 * segment or question table that cannot be read leaves the previous list in place, while the
 * answers are emptied before each try. Problems go to the log and into a list that starts afresh
 * with each load.
 */
#include "worklog/LogDataManager.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"

using engine::Log;

namespace {

// Resource paths carry no extension.
std::string WithoutCsv(std::string path) {
    // Takes out every ".csv", not only a last one, and searches on from the place of the cut:
    // "a.csv.csv" becomes "a.csv", then "a".
    for (std::size_t at = path.find(".csv"); at != std::string::npos; at = path.find(".csv", at)) path.erase(at, 4);
    return path;
}

std::optional<std::string> LoadResourceText(const std::string& path) {
    auto text = engine::Resources::LoadText(WithoutCsv(path));
    if (!text) return std::nullopt;
    return std::move(text).value();
}

}  // namespace

void LogDataManager::Fail(engine::ContentFinding finding) {
    Log::Error(finding.message);
    loadProblems_.push_back(std::move(finding));
}

void LogDataManager::Fail(const std::string& table, std::string message) {
    Fail({engine::TableRowReader::TableFile(table), 0, engine::ContentFinding::Severity::Error, std::move(message)});
}

// The location is added to the log text alone; the stored finding carries file and line in its own
// fields.
void LogDataManager::Warn(const std::string& table, int line, std::string message) {
    Log::Warning(message + engine::TableRowReader::Where(LogTableParser::kFamily, table, line));
    loadProblems_.push_back({engine::TableRowReader::TableFile(table), line, engine::ContentFinding::Severity::Warning,
                             std::move(message)});
}

void LogDataManager::Awake() {
    ClaimInstance(true);
}

void LogDataManager::Start() {
    if (loadOnStart) LoadAllData();
}

void LogDataManager::LoadAllData() {
    // Stopped first, so that an earlier load still waiting for its file cannot write the lists
    // after this one.
    StopSequence(loading_);
    loading_ = StartSequence(LoadSequence());
}

engine::Sequence LogDataManager::LoadSequence() {
    Log::Info("开始加载日志系统数据...");
    loadProblems_.clear();
    co_await LoadTimeSegments();
    LoadQuestions();
    LoadCorrectAnswers();
    AssociateData();
    Log::Info("日志数据加载完成: {0} 个时间段, {1} 个问题", timeSegments->size(), allQuestions->size());
}

engine::Sequence LogDataManager::LoadTimeSegments() {
    std::optional<std::string> text;
    if (dataSource == DataSource::Resources) {
        text = LoadResourceText(timeSegmentsCSV);
    } else if (dataSource == DataSource::StreamingAssets) {
        // Awaited so that a platform whose streaming folder must be fetched can complete later.
        auto fetched = co_await engine::Resources::ReadStreamingAssetAsync(timeSegmentsCSV);
        if (fetched) text = std::move(fetched).value();
    }
    if (!text) {
        Fail(timeSegmentsCSV, "无法加载时间段数据: " + timeSegmentsCSV);
        co_return;
    }
    engine::ContentFinding failure;
    auto parsed = LogTableParser::ParseTimeSegments(*text, timeSegmentsCSV, &failure);
    if (!parsed) {
        Fail(std::move(failure));
        co_return;
    }
    timeSegments = std::make_shared<TimeSegmentList>(std::move(parsed).value());
}

void LogDataManager::LoadQuestions() {
    std::optional<std::string> text;
    if (dataSource == DataSource::Resources) text = LoadResourceText(questionsCSV);
    if (!text) {
        Fail(questionsCSV, "无法加载问题数据: " + questionsCSV);
        return;
    }
    engine::ContentFinding failure;
    auto parsed = LogTableParser::ParseQuestions(*text, questionsCSV, &failure);
    if (!parsed) {
        Fail(std::move(failure));
        return;
    }
    allQuestions = std::make_shared<LogQuestionList>(std::move(parsed).value());
}

void LogDataManager::LoadCorrectAnswers() {
    correctAnswersDict.clear();
    correctAnswerLines_.clear();
    std::optional<std::string> text;
    if (dataSource == DataSource::Resources) text = LoadResourceText(correctAnswersCSV);
    // Not a failure: no finding is recorded, and the questions keep whatever indices they already
    // hold.
    if (!text) {
        Log::Info("未找到正确答案配置文件，使用问题中的默认配置");
        return;
    }
    engine::ContentFinding failure;
    auto parsed = LogTableParser::ParseCorrectAnswers(*text, correctAnswersCSV, &correctAnswerLines_, &failure);
    if (!parsed) {
        // The parser may have noted lines before it gave up; left in, they would make
        // AssociateData warn about rows of a rejected table.
        correctAnswerLines_.clear();
        Fail(std::move(failure));
        return;
    }
    correctAnswersDict = std::move(parsed).value();
}

void LogDataManager::AssociateData() {
    // A repeated segment ID links to the segment that opens first (sorted order),
    // the one that GetQuestionsForSegment and a save restore also find.
    std::map<int, TimeTriggerSegment*> byID;
    for (const auto& segment : *timeSegments) {
        // emplace leaves an existing entry alone, so of two segments with ID 3 the earlier in the
        // list stays linked and the later only gets a warning.
        auto [it, inserted] = byID.emplace(segment->segmentID, segment.get());
        if (!inserted)
            Warn(timeSegmentsCSV, segment->sourceLine,
                 fmt::format("时间段ID重复: {0}，问题只关联到先触发的时间段 \"{1}\"，忽略 \"{2}\"", segment->segmentID,
                             it->second->segmentName, segment->segmentName));
        // A list kept from an earlier load still holds its links, and adding to them would ask
        // each question twice.
        segment->questions.clear();
    }
    for (const auto& question : *allQuestions) {
        const auto it = byID.find(question->segmentID);
        if (it == byID.end()) {
            Warn(questionsCSV, question->sourceLine,
                 engine::TableRowReader::MissingReference(fmt::format("问题 {0}", question->questionID), "时间段",
                                                          question->segmentID));
            // The question stays in allQuestions without a segment, so its answer row is not
            // reported below as a second problem.
            continue;
        }
        it->second->questions.push_back(question);
        // A row in the answer table replaces the question's own indices; without a row they stay.
        if (const auto answers = correctAnswersDict.find(question->questionID); answers != correctAnswersDict.end())
            question->correctOptionIndices = answers->second;
    }
    // Answers for a question the question table does not hold.
    std::set<int> questionIDs;
    for (const auto& question : *allQuestions) questionIDs.insert(question->questionID);
    for (const auto& [questionID, line] : correctAnswerLines_)
        if (!questionIDs.contains(questionID))
            Warn(correctAnswersCSV, line, engine::TableRowReader::MissingReference("正确答案", "问题", questionID));
    Log::Info("数据关联完成");
}

// The caller gets its own list, but the questions in it are shared with the segment.
LogQuestionList LogDataManager::GetQuestionsForSegment(int segmentID) const {
    for (const auto& segment : *timeSegments)
        if (segment->segmentID == segmentID) return segment->questions;
    return {};
}
