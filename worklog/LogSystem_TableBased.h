#pragma once
// The work log the player plays: the desktop builds it (scenes/DesktopScene.cpp).
// The unplayed scene-configured work log is in worklog/unplayed/.
// The work-log window driven by the work-log tables: segments open as the game
// clock announces their minute, their questions are asked one by one, every click spends the
// question's time cost and is written into the running log text. The state can
// be saved into a record and restored from it, rebuilding the log text.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SaveSystem/Records/LogSystemSaveData.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "worklog/TimeTriggerSegment.h"

class TimeManager;

class LogSystem_TableBased : public engine::Component {
public:
    static constexpr engine::Color ReadyColor = engine::Color::FromBytes(191, 194, 247);
    static constexpr engine::Color RightColor = engine::Color::FromBytes(135, 242, 212);
    static constexpr engine::Color WrongColor = engine::Color::FromBytes(240, 138, 178);
    static constexpr float NextQuestionDelay = 1.5f;
    static constexpr float RetryDelay = 0.5f;

    // Scene configuration. The component should sit on an object that stays
    // active while the window is closed: its timed steps stop with its object.
    engine::Ref<engine::Node> logWindow;
    engine::Ref<engine::Text> questionText;
    // Button i answers option i; its label is the first text inside it.
    std::vector<engine::Ref<engine::Button>> optionButtons;
    engine::Ref<engine::ScrollView> contentScrollView;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> timeInfoText;
    engine::Ref<engine::Text> progressText;
    // Shown only while an opened segment waits for it (bound to StartCurrentSegment by the scene).
    engine::Ref<engine::Node> startButton;
    bool autoInitialize = true;
    bool enableDebugLog = true;

    engine::Event<int> OnAnswerSelected;
    engine::Event<int> OnCorrectAnswer;
    engine::Event<> OnSegmentComplete;
    engine::Event<> OnAllSegmentsComplete;
    engine::Event<int> OnTimeSegmentTriggered;
    engine::Event<float> OnProgressUpdated;

    void InitializeLogSystem();
    void StartCurrentSegment();
    void ShowNextQuestion();
    void OpenLogWindow();
    void CloseLogWindow();
    float GetOverallProgress() const;
    float GetAccuracyRate() const;
    void ResetLogSystem();

    SaveSystem::LogSystemSaveData GetSaveData() const;
    // A null record is ignored.
    void LoadSaveData(const SaveSystem::LogSystemSaveData* data);

    // An opened segment waits for the start button; nothing of it is asked before the press.
    bool IsAwaitingStart() const { return awaitingStart_; }
    // Whether it listens to the clock for segments to open (it stops after the last segment).
    bool IsWatchingClock() const { return watchingClock_; }
    // A question is on screen and waits for a click.
    bool IsAnswering() const { return answering_; }
    bool IsSegmentActive() const { return segmentActive_; }
    // Index of the segment opened last in Segments(); -1 before the first.
    int GetCurrentSegmentIndex() const { return currentSegmentIndex_; }
    // Whether segment `index` of Segments() has opened since the last reset.
    bool IsSegmentOpened(int index) const;
    // Counts the segments before `index` as opened and passed: the next check opens the first after them
    // that is due (a start late in the evening).
    void PassSegmentsBefore(int index);
    // After start-up the very list held by the work-log tables, read-only.
    const std::shared_ptr<TimeSegmentList>& Segments() const { return timeTriggerSegments_; }
    // The questions of the current segment not shown yet.
    const std::deque<std::shared_ptr<LogQuestion>>& QuestionQueue() const { return questionQueue_; }
    int GetCorrectAnswersCount() const { return correctAnswersCount_; }
    // Every accepted click, wrong tries included.
    int GetTotalQuestionsAnswered() const { return totalQuestionsAnswered_; }
    // Questions in all segments.
    int TotalQuestionsCount() const { return totalQuestionsCount_; }
    const std::set<int>& AnsweredQuestions() const { return answeredQuestions_; }
    // Questions not answered right and with options left to try, in every segment.
    int GetOpenQuestionCount() const { return OpenQuestionCount(); }
    // Game minute of the last click on each question, by question ID (not saved).
    const std::map<int, float>& AnswerTimes() const { return questionAnswerTimes_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnOptionButtonClick(int optionIndex);
    void TriggerTimeSegment(int segmentIndex);
    // Opens the first segment not opened yet whose minute has come, unless one is under way.
    void CheckForTimeTriggers();
    // The check and the labels, on the frame after the clock announced a minute (or was reset or restored).
    void CheckOnNextFrame();
    engine::Sequence CheckAfterFrame();
    void CompleteCurrentSegment();
    void UpdateProgressUI();
    void ShowTime(int minute);
    static std::string GetOptionLetter(int index);
    void RebuildLogContent();
    static std::string GetTimeString(int minutes);
    bool IsQuestionAnswered(int questionID) const { return answeredQuestions_.contains(questionID); }
    bool IsQuestionCorrect(int questionID) const { return correctQuestions_.contains(questionID); }
    std::vector<int> GetSelectedOptions(int questionID) const;
    float GetAnswerTime(int questionID) const;
    void RestoreScrollPosition(float pos);
    void ScrollToBottom() { RestoreScrollPosition(0); }
    void DebugLog(const std::string& message) const;

    static bool IsRightOption(const LogQuestion& q, int optionIndex);
    // Options a question can show: no more than there are buttons.
    int ShownOptionCount(const LogQuestion& q) const;
    // Answered right, or every shown option tried: nothing of it is left to ask.
    bool IsQuestionDone(const LogQuestion& q) const;
    int OpenQuestionCount() const;
    // The question's time cost, held back at the day's last minute while other questions are open.
    int MinutesToSpend(const LogQuestion& q, int optionIndex, bool right, const TimeManager& clock) const;
    // The current segment's questions not done yet, in table order.
    void QueueOpenQuestions();
    // The question's place in the current segment, from 1.
    int QuestionNumber(const LogQuestion& q) const;
    static std::string SegmentHeader(const TimeTriggerSegment& segment);

    void BindOptionButtons();
    void UnbindOptionButtons();
    // The list to play; a new one starts with nothing opened.
    void TakeSegments(std::shared_ptr<TimeSegmentList> segments);
    bool AdoptSegments();
    void WatchClock();
    void StopWatchingClock();
    void WatchClockIfStopped();
    void CancelPendingNextQuestion();
    void ClearQuestion();
    void UpdateStartButton();
    void AppendLog(const std::string& text);
    std::string LogText() const;

    engine::Sequence RetryInitialization();
    engine::Sequence NextQuestionAfterDelay();
    engine::Sequence ScrollAtEndOfFrame(float pos);

    int currentSegmentIndex_ = -1;
    int currentQuestionIndex_ = 0;  // questions of the current segment shown so far
    bool segmentActive_ = false;
    std::shared_ptr<TimeSegmentList> timeTriggerSegments_ = std::make_shared<TimeSegmentList>();
    // Which segments have opened, by their place in the list: the tables stay as they were read.
    std::vector<bool> opened_;
    std::shared_ptr<LogQuestionList> currentSegmentQuestions_ = std::make_shared<LogQuestionList>();
    std::deque<std::shared_ptr<LogQuestion>> questionQueue_;
    std::shared_ptr<LogQuestion> currentQuestion_;
    std::shared_ptr<TimeTriggerSegment> currentSegment_;
    int correctAnswersCount_ = 0;
    int totalQuestionsAnswered_ = 0;  // every accepted click, wrong tries included
    int totalQuestionsCount_ = 0;
    bool answering_ = false;
    std::set<int> answeredQuestions_;
    std::set<int> correctQuestions_;
    std::map<int, std::vector<int>> questionSelections_;
    std::map<int, float> questionAnswerTimes_;
    std::map<int, std::shared_ptr<LogQuestion>> questionDict_;

    engine::SequenceHandle nextQuestion_;
    engine::SequenceHandle pendingCheck_;
    engine::Ref<TimeManager> watchedClock_;
    engine::EventToken minuteToken_;
    engine::EventToken timeToken_;
    bool watchingClock_ = false;
    bool awaitingStart_ = false;
    bool initialized_ = false;
    std::vector<engine::EventToken> buttonBindings_;
    SaveSystem::SaveRegistration savePart_;
};
