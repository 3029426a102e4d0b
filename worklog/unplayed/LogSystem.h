#pragma once
// Not played: the game's work log is LogSystem_TableBased (worklog/), which the
// desktop builds. This one is built only by its tests. It is the older work-log
// window: its segments come from the scene's configuration, they open as the
// clock announces their minute, wrong options are hidden, every click spends two
// minutes, and there is no save record. The game manager's achievement counting
// can listen to its OnCorrectAnswer as to the played one's.
#include <deque>
#include <memory>
#include <vector>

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

class LogSystem : public engine::Component {
public:
    static constexpr engine::Color ReadyColor = engine::Color::FromBytes(255, 255, 255);
    static constexpr engine::Color WrongColor = engine::Color::FromBytes(240, 138, 178);
    static constexpr int MinutesPerClick = 2;
    static constexpr float HideWrongDelay = 0.5f;
    static constexpr float NextQuestionDelay = 1.0f;

    // Scene configuration.
    engine::Ref<engine::Node> logWindow;
    engine::Ref<engine::Text> questionText;
    std::vector<engine::Ref<engine::Button>> optionButtons;
    engine::Ref<engine::ScrollView> contentScrollView;
    engine::Ref<engine::Text> contentText;
    TimeSegmentList timeTriggerSegments;
    // Seconds between the openings of two segments that are due together.
    float timeCheckInterval = 1.0f;

    engine::Event<int> OnAnswerSelected;
    engine::Event<int> OnCorrectAnswer;
    engine::Event<> OnSegmentComplete;
    engine::Event<> OnAllSegmentsComplete;
    engine::Event<int> OnTimeSegmentTriggered;

    void InitializeLogSystem();
    void StartCurrentSegment();
    void SkipCurrentSegment();
    void ShowNextQuestion();
    void OpenLogWindow();
    void CloseLogWindow();
    int GetCorrectAnswersCount() const { return correctAnswersCount_; }
    int GetTotalQuestionsAnswered() const { return totalQuestionsAnswered_; }
    float GetAccuracyRate() const;
    int GetCurrentSegmentIndex() const { return currentSegmentIndex_; }
    // A question is on screen and waits for a click.
    bool IsAnswering() const { return answering_; }
    bool IsSegmentActive() const { return segmentActive_; }
    // Null outside the list.
    std::shared_ptr<TimeTriggerSegment> GetSegment(int index) const;
    bool AreAllSegmentsComplete() const;
    int GetCompletedSegmentCount() const;
    void DebugTriggerSegment(int index);

    void Start() override;
    void OnDestroy() override;

private:
    void OnOptionButtonClick(int optionIndex);
    void TriggerTimeSegment(int segmentIndex);
    // Opens the first segment in list order whose minute has come, not opened and after the current one.
    bool CheckForTimeTriggers();
    // `now`: the first check at once, else on the next frame; then one segment per interval while any is due.
    engine::Sequence TimeCheckRun(bool now);
    void WakeTimeCheck();
    void CompleteCurrentSegment();
    void AppendLog(const std::string& text);
    void ScrollToBottom();
    void CancelPendingSteps();
    bool Opened(std::size_t index) const { return index < opened_.size() && opened_[index]; }

    engine::Sequence HideAfterDelay(engine::Ref<engine::Button> button);
    engine::Sequence NextQuestionAfterDelay();
    engine::Sequence ScrollAtEndOfFrame();

    int currentSegmentIndex_ = -1;
    int currentQuestionIndex_ = 0;
    bool segmentActive_ = false;
    bool waitingForNextSegment_ = true;
    std::shared_ptr<LogQuestionList> currentSegmentQuestions_;
    std::deque<std::shared_ptr<LogQuestion>> questionQueue_;
    std::shared_ptr<LogQuestion> currentQuestion_;
    int correctAnswersCount_ = 0;
    int totalQuestionsAnswered_ = 0;
    bool answering_ = false;

    // Which configured segments have opened, by their place in the sorted list.
    std::vector<bool> opened_;
    bool initialized_ = false;
    engine::SequenceHandle nextQuestion_;
    engine::SequenceHandle timeCheck_;
    engine::Ref<TimeManager> watchedClock_;
    engine::EventToken minuteToken_;
    // A segment that waits for its start button has opened; no question of it is asked before the press.
    bool awaitingStart_ = false;
    std::vector<engine::SequenceHandle> pendingHides_;
    std::vector<engine::EventToken> buttonBindings_;
};
