#pragma once
// Loads the three work-log tables, sorts the segments by trigger time and links
// each question (with its correct answers) to its segment. The runtimes read
// `timeSegments` directly and keep which segments have opened themselves.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "worklog/LogTableParser.h"
#include "worklog/TimeTriggerSegment.h"

class LogDataManager : public engine::Component, public engine::SingleInstance<LogDataManager> {
public:
    // Where the tables are read from. Only Resources, and StreamingAssets for
    // the segment table, load anything.
    enum class DataSource { Resources = 0, TextAsset = 1, StreamingAssets = 2, EditorOnly = 3 };

    std::string timeSegmentsCSV = "Data/TimeSegments.csv";
    std::string questionsCSV = "Data/Questions.csv";
    std::string correctAnswersCSV = "Data/CorrectAnswers.csv";
    DataSource dataSource = DataSource::Resources;
    bool loadOnStart = true;

    // A reload replaces the lists with new ones; holders of an old list keep its records.
    std::shared_ptr<TimeSegmentList> timeSegments = std::make_shared<TimeSegmentList>();
    std::shared_ptr<LogQuestionList> allQuestions = std::make_shared<LogQuestionList>();
    CorrectAnswerMap correctAnswersDict;

    // Both start the loading sequence and return; a load already running is replaced.
    void LoadAllData();
    void ReloadData() { LoadAllData(); }

    const std::shared_ptr<TimeSegmentList>& GetTimeTriggerSegments() const { return timeSegments; }
    // The questions of the first segment (in trigger order) with that ID; empty when none.
    LogQuestionList GetQuestionsForSegment(int segmentID) const;
    // What the last load found wrong in the tables (missing or unreadable
    // tables, repeated segment IDs, references that lead nowhere), in the order it was logged.
    const std::vector<engine::ContentFinding>& LoadProblems() const { return loadProblems_; }

    void Awake() override;
    void Start() override;

private:
    engine::Sequence LoadSequence();
    engine::Sequence LoadTimeSegments();
    void LoadQuestions();
    void LoadCorrectAnswers();
    void AssociateData();
    void Fail(engine::ContentFinding finding);
    void Fail(const std::string& table, std::string message);
    void Warn(const std::string& table, int line, std::string message);

    engine::SequenceHandle loading_;
    std::map<int, int> correctAnswerLines_;  // question ID -> line of its first correct-answer row
    std::vector<engine::ContentFinding> loadProblems_;
};
