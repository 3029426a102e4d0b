#include "worklog/LogDataManager.h"

#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"

using engine::Log;

namespace {

// Resource paths carry no extension.
std::string WithoutCsv(std::string path) {
    for (std::size_t at = path.find(".csv"); at != std::string::npos; at = path.find(".csv", at)) path.erase(at, 4);
    return path;
}

std::optional<std::string> LoadResourceText(const std::string& path) {
    auto text = engine::Resources::LoadText(WithoutCsv(path));
    if (!text) return std::nullopt;
    return std::move(text).value();
}

}  // namespace

void LogDataManager::Awake() {
    ClaimInstance(true);
}

void LogDataManager::Start() {
    if (loadOnStart) LoadAllData();
}

void LogDataManager::LoadAllData() {
    StopSequence(loading_);
    loading_ = StartSequence(LoadSequence());
}

engine::Sequence LogDataManager::LoadSequence() {
    Log::Info("开始加载日志系统数据...");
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
        Log::Error("无法加载时间段数据: " + timeSegmentsCSV);
        co_return;
    }
    auto parsed = LogTableParser::ParseTimeSegments(*text, timeSegmentsCSV);
    if (!parsed) {
        Log::Error(parsed.error());
        co_return;
    }
    timeSegments = std::make_shared<TimeSegmentList>(std::move(parsed).value());
}

void LogDataManager::LoadQuestions() {
    std::optional<std::string> text;
    if (dataSource == DataSource::Resources) text = LoadResourceText(questionsCSV);
    if (!text) {
        Log::Error("无法加载问题数据: " + questionsCSV);
        return;
    }
    auto parsed = LogTableParser::ParseQuestions(*text, questionsCSV);
    if (!parsed) {
        Log::Error(parsed.error());
        return;
    }
    allQuestions = std::make_shared<LogQuestionList>(std::move(parsed).value());
}

void LogDataManager::LoadCorrectAnswers() {
    correctAnswersDict.clear();
    std::optional<std::string> text;
    if (dataSource == DataSource::Resources) text = LoadResourceText(correctAnswersCSV);
    if (!text) {
        Log::Info("未找到正确答案配置文件，使用问题中的默认配置");
        return;
    }
    auto parsed = LogTableParser::ParseCorrectAnswers(*text, correctAnswersCSV);
    if (!parsed) {
        Log::Error(parsed.error());
        return;
    }
    correctAnswersDict = std::move(parsed).value();
}

void LogDataManager::AssociateData() {
    // A repeated segment ID links to the segment that opens first (sorted order),
    // the one that GetQuestionsForSegment and a save restore also find.
    std::map<int, TimeTriggerSegment*> byID;
    for (const auto& segment : *timeSegments) {
        auto [it, inserted] = byID.emplace(segment->segmentID, segment.get());
        if (!inserted)
            Log::Warning("时间段ID重复: {0}，问题只关联到先触发的时间段 \"{1}\"，忽略 \"{2}\"", segment->segmentID,
                         it->second->segmentName, segment->segmentName);
        segment->questions.clear();
    }
    for (const auto& question : *allQuestions) {
        const auto it = byID.find(question->segmentID);
        if (it == byID.end()) {
            Log::Warning("问题 {0} 找不到对应的时间段 {1}", question->questionID, question->segmentID);
            continue;
        }
        it->second->questions.push_back(question);
        if (const auto answers = correctAnswersDict.find(question->questionID); answers != correctAnswersDict.end())
            question->correctOptionIndices = answers->second;
    }
    Log::Info("数据关联完成");
}

LogQuestionList LogDataManager::GetQuestionsForSegment(int segmentID) const {
    for (const auto& segment : *timeSegments)
        if (segment->segmentID == segmentID) return segment->questions;
    return {};
}
