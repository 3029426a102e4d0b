/*
 * Runs a quiz-like work log: the clock opens segments, each segment queues its questions, and
 * clicks on the option buttons answer them. A minute event wakes the time check, which opens a due
 * segment; that refills the queue, and each question leads to the next through a delayed sequence
 * until the empty queue completes the segment. One set of state serves whichever segment is
 * current, so opening another replaces the queue. `answering_` decides whether a click counts, and
 * `awaitingStart_` holds questions back until StartCurrentSegment.
 */
#include "worklog/unplayed/LogSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "shell/TimeManager.h"
#include "worklog/OptionButtonView.h"

using engine::Log;

namespace {

// The index is not checked here: callers pass one that HasOption accepted or that comes from the
// question's own options.
const std::string& OptionText(const LogQuestion& q, int index) {
    return q.options[static_cast<std::size_t>(index)];
}

}  // namespace

void LogSystem::Start() {
    InitializeLogSystem();
}

// The clock is reached through the reference kept at start-up, so the token goes back to the clock
// that issued it, and nothing is removed when that clock is already gone.
void LogSystem::OnDestroy() {
    if (TimeManager* clock = watchedClock_.get()) clock->OnMinutePassed.Remove(minuteToken_);
    for (std::size_t i = 0; i < buttonBindings_.size() && i < optionButtons.size(); ++i)
        if (engine::Button* b = optionButtons[i].get()) b->onClick.Remove(buttonBindings_[i]);
    buttonBindings_.clear();
}

void LogSystem::InitializeLogSystem() {
    // Sorted before the first check, so that a configured list out of time
    // order cannot record a late position first and block the earlier segments.
    std::stable_sort(timeTriggerSegments.begin(), timeTriggerSegments.end(),
                     [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    // Resizing keeps the flags already set, so a repeated call does not mark opened segments as
    // unopened.
    opened_.resize(timeTriggerSegments.size(), false);

    // Without a clock `initialized_` stays false, so a later call can still subscribe; once set,
    // it prevents a second subscription to the clock and buttons.
    if (!TimeManager::Instance()) {
        Log::Error("TimeManager实例未找到！日志系统需要TimeManager才能正常工作。");
    } else if (!initialized_) {
        TimeManager* clock = TimeManager::Instance();
        watchedClock_ = clock;
        const engine::Ref<LogSystem> self(this);
        minuteToken_ = clock->OnMinutePassed.Add([self](int) {
            if (self) self->WakeTimeCheck();
        });
        for (std::size_t i = 0; i < optionButtons.size(); ++i) {
            const int index = static_cast<int>(i);
            engine::Button* b = optionButtons[i].get();
            // A missing button still gets an empty token, which keeps the tokens at the same
            // positions as `optionButtons`; OnDestroy pairs them by index.
            buttonBindings_.push_back(b ? b->onClick.Add([this, index] { OnOptionButtonClick(index); })
                                        : engine::EventToken{});
        }
        initialized_ = true;
        if (contentText) contentText->SetText("工作日志 - 开始记录...\n");
        timeCheck_ = StartSequence(TimeCheckRun(true));
        Log::Info("日志系统初始化完成");
    }
    Log::Info("日志系统初始化完成，共 {0} 个时间触发段", timeTriggerSegments.size());
}

// The run ends once nothing is due, so each minute may have to start it again. While one is still
// spacing out openings, a second would break the interval.
void LogSystem::WakeTimeCheck() {
    if (!timeCheck_.IsRunning()) timeCheck_ = StartSequence(TimeCheckRun(false));
}

// Opens one segment per pass. With trigger times 0, 0 and 30 at minute 0, the first opens, the
// second follows after one interval, the next pass finds nothing and the run ends until a minute
// event wakes it.
engine::Sequence LogSystem::TimeCheckRun(bool now) {
    // The click that spent the minute plays out first, as a check a moment later would see it.
    if (!now) co_await engine::NextFrame();
    while (CheckForTimeTriggers()) co_await engine::WaitSeconds(timeCheckInterval);
}

bool LogSystem::CheckForTimeTriggers() {
    TimeManager* clock = TimeManager::Instance();
    if (!clock) return false;
    for (std::size_t i = 0; i < timeTriggerSegments.size(); ++i) {
        const TimeTriggerSegment& s = *timeTriggerSegments[i];
        // Openings only move forward: once segment 2 is opened through DebugTriggerSegment, this
        // check no longer opens 0 or 1.
        if (clock->GetCurrentTimeInMinutes() >= static_cast<float>(s.triggerTime) && !Opened(i) &&
            static_cast<int>(i) > currentSegmentIndex_) {
            TriggerTimeSegment(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void LogSystem::DebugTriggerSegment(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < timeTriggerSegments.size()) TriggerTimeSegment(index);
}

void LogSystem::TriggerTimeSegment(int segmentIndex) {
    if (segmentIndex < 0 || static_cast<std::size_t>(segmentIndex) >= timeTriggerSegments.size()) return;
    const std::shared_ptr<TimeTriggerSegment> segment = timeTriggerSegments[static_cast<std::size_t>(segmentIndex)];
    // The configured list may have grown since start-up.
    if (opened_.size() < timeTriggerSegments.size()) opened_.resize(timeTriggerSegments.size(), false);
    opened_[static_cast<std::size_t>(segmentIndex)] = true;
    currentSegmentIndex_ = segmentIndex;
    // Shares ownership of the whole segment while pointing at its question list, so the list stays
    // valid without a copy.
    currentSegmentQuestions_ = std::shared_ptr<LogQuestionList>(segment, &segment->questions);
    segmentActive_ = true;
    waitingForNextSegment_ = false;
    // Questions left over from the previous segment are dropped here.
    questionQueue_.assign(segment->questions.begin(), segment->questions.end());
    currentQuestionIndex_ = 0;

    TimeManager* clock = TimeManager::Instance();
    const std::string time = clock ? clock->GetFormattedTime() : fmt::format("{0}分钟", segment->triggerTime);
    AppendLog("\n\n=== 时间: " + time + " | 阶段: " + segment->segmentName + " ===\n");
    ScrollToBottom();

    OnTimeSegmentTriggered.Invoke(segmentIndex);
    Log::Info("触发时间段: {0} (触发时间: {1}分钟)", segment->segmentName, segment->triggerTime);

    awaitingStart_ = !segment->autoStart;
    if (segment->autoStart)
        ShowNextQuestion();
    else
        Log::Info("时间段 " + segment->segmentName + " 已就绪，等待手动开始...");
}

void LogSystem::StartCurrentSegment() {
    if (segmentActive_ && currentSegmentIndex_ >= 0) {
        awaitingStart_ = false;
        ShowNextQuestion();
    } else
        Log::Warning("没有活跃的时间段可以开始");
}

void LogSystem::SkipCurrentSegment() {
    if (!segmentActive_) return;
    if (auto segment = GetSegment(currentSegmentIndex_)) Log::Info("跳过时间段: " + segment->segmentName);
    questionQueue_.clear();
    CompleteCurrentSegment();
}

void LogSystem::CancelPendingSteps() {
    // A hide or a next question still pending from the last answer must not
    // act on the question shown now.
    StopSequence(nextQuestion_);
    for (const auto& h : pendingHides_) StopSequence(h);
    pendingHides_.clear();
}

void LogSystem::ShowNextQuestion() {
    CancelPendingSteps();
    if (questionQueue_.empty()) {
        CompleteCurrentSegment();
        return;
    }
    currentQuestion_ = questionQueue_.front();
    questionQueue_.pop_front();
    answering_ = true;
    // Counting restarts at 0 with each segment, so its first question is numbered 1.
    const int n = ++currentQuestionIndex_;
    const LogQuestion& q = *currentQuestion_;
    if (questionText) questionText->SetText(fmt::format("{0}. {1}", n, q.questionText));
    OptionButtonView::ShowOptions(
        optionButtons, q, [&q](int i) { return std::string(OptionText(q, i)); }, ReadyColor);
    AppendLog(fmt::format("\n{0}. {1}", n, q.questionText));
    ScrollToBottom();
    Log::Info("显示问题: {0} ({1}/{2})", q.questionID, n,
              currentSegmentQuestions_ ? currentSegmentQuestions_->size() : 0);
}

// Judges one click. A right answer, or a wrong one that leaves no clickable option, schedules the
// next question; any other wrong answer reopens the same question.
void LogSystem::OnOptionButtonClick(int optionIndex) {
    if (!answering_ || !currentQuestion_) return;
    // This copy keeps the question alive even if a listener invoked below changes the current one.
    const std::shared_ptr<LogQuestion> question = currentQuestion_;
    const LogQuestion& q = *question;
    if (!OptionButtonView::HasOption(q, optionIndex)) {
        Log::Error("无效的选项索引: {0}", optionIndex);
        return;
    }
    // Cleared before the events go out, so a click raised from a listener is ignored.
    answering_ = false;
    // Counts clicks, not questions: two wrong picks and then the right one add 3 here and 1 to the
    // correct count, an accuracy of one third.
    ++totalQuestionsAnswered_;
    OnAnswerSelected.Invoke(optionIndex);
    if (TimeManager* clock = TimeManager::Instance())
        clock->AddTime(MinutesPerClick);
    else
        Log::Warning("TimeManager实例未找到！");

    // One match is enough: with correct indices 0 and 2, clicking either finishes the question.
    const bool right = std::find(q.correctOptionIndices.begin(), q.correctOptionIndices.end(), optionIndex) !=
                       q.correctOptionIndices.end();
    AppendLog("\n   → 回答: " + OptionText(q, optionIndex) + (right ? " ✓" : " ✗"));
    if (!q.feedback.empty()) AppendLog("\n     " + q.feedback);

    const std::size_t shown = std::min(optionButtons.size(), q.options.size());
    if (right) {
        ++correctAnswersCount_;
        OnCorrectAnswer.Invoke(correctAnswersCount_);
        Log::Info("正确回答！当前正确计数：{0}/{1}", correctAnswersCount_, totalQuestionsAnswered_);
        for (std::size_t i = 0; i < shown; ++i)
            if (engine::Button* b = optionButtons[i].get()) OptionButtonView::Show(*b, false);
    } else {
        engine::Button* button = static_cast<std::size_t>(optionIndex) < optionButtons.size()
                                     ? optionButtons[static_cast<std::size_t>(optionIndex)].get()
                                     : nullptr;
        if (button) {
            OptionButtonView::SetColor(*button, WrongColor);
            // Not clickable while it waits to be hidden, so a quick second click cannot count it again.
            button->interactable = false;
            pendingHides_.push_back(StartSequence(HideAfterDelay(button)));
        }
        Log::Info("错误回答，选项 {0} 被隐藏", optionIndex);
        for (std::size_t i = 0; i < shown; ++i) {
            engine::Button* b = optionButtons[i].get();
            // A button picked wrongly moments ago can still be visible while its hide is pending,
            // so visibility alone is not enough; `interactable` rules it out.
            if (b && static_cast<int>(i) != optionIndex && b->node()->activeSelf() && b->interactable) {
                answering_ = true;
                ScrollToBottom();
                return;
            }
        }
        if (!q.correctOptionIndices.empty()) {
            AppendLog("\n     [正确答案: " +
                      OptionButtonView::CorrectAnswerList(q, [&q](int j) { return std::string(OptionText(q, j)); }) +
                      "]");
        }
    }
    ScrollToBottom();
    // This delay is longer than HideWrongDelay, so the last wrong button disappears before the
    // next question is shown.
    nextQuestion_ = StartSequence(NextQuestionAfterDelay());
}

engine::Sequence LogSystem::HideAfterDelay(engine::Ref<engine::Button> button) {
    co_await engine::WaitSeconds(HideWrongDelay);
    // The button may have been destroyed during the wait, hence the check after it.
    if (button) OptionButtonView::Show(*button, false);
}

engine::Sequence LogSystem::NextQuestionAfterDelay() {
    co_await engine::WaitSeconds(NextQuestionDelay);
    // A segment that opened meanwhile and waits for its button keeps its questions until the press.
    if (!awaitingStart_) ShowNextQuestion();
}

void LogSystem::CompleteCurrentSegment() {
    // Makes completion happen once per opening; further calls on an emptied queue raise no events.
    if (!segmentActive_) return;
    segmentActive_ = false;
    waitingForNextSegment_ = true;
    AppendLog("\n=== 阶段完成 ===\n");
    OnSegmentComplete.Invoke();
    if (AreAllSegmentsComplete()) {
        AppendLog("\n\n=== 所有日志记录完成 ===");
        OnAllSegmentsComplete.Invoke();
        Log::Info("所有时间段的问题已全部完成");
    }
    ScrollToBottom();
}

void LogSystem::OpenLogWindow() {
    if (logWindow) logWindow->SetActive(true);
    Log::Info("打开日志窗口");
}

void LogSystem::CloseLogWindow() {
    if (logWindow) logWindow->SetActive(false);
    Log::Info("关闭日志窗口");
}

float LogSystem::GetAccuracyRate() const {
    return totalQuestionsAnswered_ > 0
               ? static_cast<float>(correctAnswersCount_) / static_cast<float>(totalQuestionsAnswered_)
               : 0.0f;
}

std::shared_ptr<TimeTriggerSegment> LogSystem::GetSegment(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= timeTriggerSegments.size()) return nullptr;
    return timeTriggerSegments[static_cast<std::size_t>(index)];
}

// Looks at opening, not at answers: a segment counts as soon as it is triggered, and an empty list
// counts as complete.
bool LogSystem::AreAllSegmentsComplete() const {
    for (std::size_t i = 0; i < timeTriggerSegments.size(); ++i)
        if (!Opened(i)) return false;
    return true;
}

// Includes the segment still being answered, since its flag is set on opening.
int LogSystem::GetCompletedSegmentCount() const {
    return static_cast<int>(std::count(opened_.begin(), opened_.end(), true));
}

void LogSystem::AppendLog(const std::string& text) {
    if (contentText) contentText->SetText(contentText->text() + text);
}

void LogSystem::ScrollToBottom() {
    StartSequence(ScrollAtEndOfFrame());
}

engine::Sequence LogSystem::ScrollAtEndOfFrame() {
    // Waiting for the end of the frame lets text appended later in the same frame be included in
    // the scroll.
    co_await engine::EndOfFrame();
    if (contentScrollView) OptionButtonView::ScrollTo(*contentScrollView, 0);
}
