/*
 * Runs a timed question log: when the game clock reaches a stage's trigger minute the stage opens,
 * its questions are asked one at a time, and accepted clicks can spend game time and are appended
 * to a running text. Control goes from the clock check through TriggerTimeSegment,
 * ShowNextQuestion and OnOptionButtonClick, then loops through a short delay until the queue is
 * empty and CompleteCurrentSegment looks for the next due stage. The flags segmentActive_,
 * awaitingStart_ and answering_ decide which step may run. Segments must be taken and adopted
 * before the clock is watched, because opened_ runs parallel to the segment list. Loading a save
 * restores the state, then the text, and then re-enters the same loop.
 */
#include "worklog/LogSystem_TableBased.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/media/Speech.h"
#include "shell/TimeManager.h"
#include "worklog/LogDataManager.h"
#include "worklog/OptionButtonView.h"

using engine::Log;

namespace {

constexpr const char* kPrefix = "[LogSystem] ";
constexpr const char* kReadyText = "工作日志系统 - 就绪\n";
// Shared by the live log and RebuildLogContent, so a restored text matches the one the player saw.
constexpr const char* kStartPrompt = "\n[点击【开始阶段】按钮开始本阶段的问题]\n";

// The letter comes from the position, so index 2 gives "C. ...". The subscript is unchecked: index
// must lie within q.options.
std::string OptionLine(const LogQuestion& q, int index) {
    return fmt::format("{}. {}", static_cast<char>('A' + index), q.options[static_cast<std::size_t>(index)]);
}

// The question as the voice reads it: its number, its text and the options still to try.
std::string SpokenQuestion(int n, const LogQuestion& q, const std::vector<int>& tried) {
    std::string out = fmt::format("{0}. {1}", n, q.questionText);
    for (int i = 0; i < static_cast<int>(q.options.size()); ++i) {
        // Skipped options keep the letters of the others: with three options and index 1 already
        // tried, the voice reads A and C, matching the labels on the buttons.
        if (q.options[static_cast<std::size_t>(i)].empty() || std::find(tried.begin(), tried.end(), i) != tried.end())
            continue;
        out += "  " + OptionLine(q, i);
    }
    return out;
}

}  // namespace

void LogSystem_TableBased::Awake() {
    // The hooks capture this, so the registration is held in a member rather than outliving the
    // component elsewhere. Restore passes the address of a field, so LoadSaveData gets a non-null
    // record on this path.
    savePart_ = SaveSystem::SaveRegistry::Register(
        *this, {.key = "logSystemData",
                .collect = [this](SaveSystem::GameSaveData& d) { d.logSystemData = GetSaveData(); },
                .restore = [this](const SaveSystem::GameSaveData& d) { LoadSaveData(&d.logSystemData); },
                .reset = [this] { ResetLogSystem(); },
                .presence = SaveSystem::RecordPresence::WhileActiveInScene});
}

void LogSystem_TableBased::Start() {
    if (autoInitialize) InitializeLogSystem();
}

void LogSystem_TableBased::OnDestroy() {
    UnbindOptionButtons();
    StopWatchingClock();
    // StopWatchingClock drops just the minute listener; the time label's listener is separate and
    // has to be removed here.
    if (TimeManager* clock = watchedClock_.get()) clock->OnTimeChanged.Remove(timeToken_);
}

void LogSystem_TableBased::DebugLog(const std::string& message) const {
    if (enableDebugLog) Log::Info(kPrefix + message);
}

std::string LogSystem_TableBased::GetOptionLetter(int index) {
    return std::string(1, static_cast<char>('A' + index));
}

std::string LogSystem_TableBased::GetTimeString(int minutes) {
    return TimeManager::FormatMinutes(static_cast<float>(minutes));
}

std::string LogSystem_TableBased::LogText() const {
    return contentText ? contentText->text() : std::string();
}

void LogSystem_TableBased::AppendLog(const std::string& text) {
    if (contentText) contentText->SetText(contentText->text() + text);
}

// ---- start-up -------------------------------------------------------------

void LogSystem_TableBased::InitializeLogSystem() {
    LogDataManager* tables = LogDataManager::Instance();
    // Without the tables nothing is bound and initialized_ stays false, so later resets and loads
    // do not start the clock watch.
    if (!tables) {
        Log::Error(std::string(kPrefix) + "LogDataManager未找到！请确保已添加到场景中");
        return;
    }
    // Binding before any segment is known is harmless, since OnOptionButtonClick ignores clicks
    // while no question is being answered.
    BindOptionButtons();
    if (contentText) contentText->SetText(kReadyText);
    UpdateProgressUI();

    TakeSegments(tables->GetTimeTriggerSegments());
    // An empty list gets one delayed retry. AdoptSegments is left to that retry, so initialized_
    // stays false until there are segments to play.
    if (timeTriggerSegments_->empty()) {
        Log::Warning(std::string(kPrefix) + "没有找到时间段数据，尝试从数据管理器加载...");
        StartSequence(RetryInitialization());
        return;
    }
    AdoptSegments();
    DebugLog(fmt::format("日志系统初始化完成，共 {0} 个时间段，{1} 个问题", timeTriggerSegments_->size(),
                         totalQuestionsCount_));
}

engine::Sequence LogSystem_TableBased::RetryInitialization() {
    // The tables are looked up again after the wait because the earlier pointer may no longer
    // hold. If they are still empty an error is logged and no further try is made.
    co_await engine::WaitSeconds(RetryDelay);
    LogDataManager* tables = LogDataManager::Instance();
    if (tables && tables->GetTimeTriggerSegments() && !tables->GetTimeTriggerSegments()->empty()) {
        TakeSegments(tables->GetTimeTriggerSegments());
        AdoptSegments();
    } else {
        Log::Error(std::string(kPrefix) + "仍然无法获取时间段数据");
    }
}

void LogSystem_TableBased::TakeSegments(std::shared_ptr<TimeSegmentList> segments) {
    // A missing list becomes an empty one, which lets the rest of the class dereference
    // timeTriggerSegments_ without a null check.
    if (!segments) segments = std::make_shared<TimeSegmentList>();
    // Segments read again start unopened; the same list keeps what has opened.
    if (segments != timeTriggerSegments_ || opened_.size() != segments->size()) opened_.assign(segments->size(), false);
    // Assigned last, because the test above compares the new pointer with the old one. After this,
    // opened_ has exactly one entry per segment.
    timeTriggerSegments_ = std::move(segments);
}

bool LogSystem_TableBased::AdoptSegments() {
    questionDict_.clear();
    totalQuestionsCount_ = 0;
    for (const auto& segment : *timeTriggerSegments_) {
        // Entries are shared with the tables, not copied. If an ID occurs twice the later question
        // wins in the dictionary, while the total below still counts both.
        for (const auto& q : segment->questions) questionDict_[q->questionID] = q;
        totalQuestionsCount_ += static_cast<int>(segment->questions.size());
    }
    // From here on a reset or a load may resume the clock watch through WatchClockIfStopped.
    initialized_ = true;
    WatchClock();
    return true;
}

void LogSystem_TableBased::BindOptionButtons() {
    // Initialising a second time would otherwise leave two listeners on a button, and one click
    // would be handled twice.
    UnbindOptionButtons();
    for (std::size_t i = 0; i < optionButtons.size(); ++i) {
        engine::Button* b = optionButtons[i].get();
        if (!b) {
            // An empty token holds the place of a missing button, so buttonBindings_[i] still
            // belongs to optionButtons[i] when UnbindOptionButtons pairs them by index.
            buttonBindings_.push_back({});
            continue;
        }
        const int index = static_cast<int>(i);
        buttonBindings_.push_back(b->onClick.Add([this, index] { OnOptionButtonClick(index); }));
    }
}

void LogSystem_TableBased::UnbindOptionButtons() {
    for (std::size_t i = 0; i < buttonBindings_.size() && i < optionButtons.size(); ++i)
        if (engine::Button* b = optionButtons[i].get(); b && buttonBindings_[i]) b->onClick.Remove(buttonBindings_[i]);
    buttonBindings_.clear();
}

// ---- the clock -------------------------------------------------------------

void LogSystem_TableBased::WatchClock() {
    // Must run before watchedClock_ changes: the old minute token has to be removed from the clock
    // it was added to. It also keeps repeated calls from stacking minute listeners.
    StopWatchingClock();
    TimeManager* clock = TimeManager::Instance();
    if (clock && watchedClock_.get() != clock) {
        // A different clock object has taken over, so the label stops following the old one. With
        // the same clock this block is skipped and the existing time listener stays in place.
        if (TimeManager* old = watchedClock_.get()) old->OnTimeChanged.Remove(timeToken_);
        watchedClock_ = clock;
        // The listener tests this reference before using it, so an announcement that comes after
        // the component is gone does nothing.
        const engine::Ref<LogSystem_TableBased> self(this);
        // The time label follows the clock for good; the segments only until the last one has opened.
        timeToken_ = clock->OnTimeChanged.Add([self](int minute) {
            if (self) self->ShowTime(minute);
        });
    }
    if (clock) {
        const engine::Ref<LogSystem_TableBased> self(this);
        // The announced minute is ignored on purpose; the check reads the clock itself when it
        // runs a frame later.
        minuteToken_ = clock->OnMinutePassed.Add([self](int) {
            if (self) self->CheckOnNextFrame();
        });
    }
    // Set before the check below, which returns at once while this flag is false. That immediate
    // check opens a stage whose minute had already passed when the watch began.
    watchingClock_ = true;
    CheckForTimeTriggers();
    UpdateProgressUI();
}

// Ends the search for new stages and drops a check still waiting for its frame. The time listener
// is untouched, so the label keeps running after the last stage.
void LogSystem_TableBased::StopWatchingClock() {
    watchingClock_ = false;
    StopSequence(pendingCheck_);
    if (TimeManager* clock = watchedClock_.get()) clock->OnMinutePassed.Remove(minuteToken_);
    minuteToken_ = {};
}

void LogSystem_TableBased::WatchClockIfStopped() {
    // Before start-up has adopted the segments there is nothing to open; AdoptSegments starts the
    // watch itself.
    if (!initialized_) return;
    if (watchingClock_)
        CheckOnNextFrame();
    else
        WatchClock();
}

void LogSystem_TableBased::CheckOnNextFrame() {
    // However many minutes are announced before the check runs, one pending check covers them all,
    // since it looks at the clock's latest minute.
    if (watchingClock_ && !pendingCheck_.IsRunning()) pendingCheck_ = StartSequence(CheckAfterFrame());
}

engine::Sequence LogSystem_TableBased::CheckAfterFrame() {
    // The click that spent the minute plays out first, as a check a moment later would see it.
    co_await engine::NextFrame();
    CheckForTimeTriggers();
    UpdateProgressUI();
}

void LogSystem_TableBased::CheckForTimeTriggers() {
    const TimeManager* clock = TimeManager::Instance();
    // A stage the clock has overtaken keeps its questions: the next one opens once it is done.
    if (!clock || !watchingClock_ || segmentActive_) return;
    // The minute as it stands now: a reset or a restore since the last announcement says nothing.
    const int minute = clock->GetWholeMinutes();
    const auto& segments = *timeTriggerSegments_;
    // Takes the first due stage in list order. With trigger times 1080 and 1140 and the clock at
    // 1150, index 0 opens now and index 1 follows when CompleteCurrentSegment checks again.
    // Indices up to the current one are passed over even if they never opened.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TimeTriggerSegment& s = *segments[i];
        if (minute >= s.triggerTime && !IsSegmentOpened(static_cast<int>(i)) &&
            static_cast<int>(i) > currentSegmentIndex_) {
            TriggerTimeSegment(static_cast<int>(i));
            // One stage per pass. TriggerTimeSegment can itself finish a stage without open
            // questions and check again, so going on with this loop could open a second one on
            // top.
            return;
        }
    }
}

// ---- questions left, and the minutes they may spend ------------------------

bool LogSystem_TableBased::IsRightOption(const LogQuestion& q, int optionIndex) {
    // Several options may be right; picking any one of them is enough for the question to count as
    // correct.
    return std::find(q.correctOptionIndices.begin(), q.correctOptionIndices.end(), optionIndex) !=
           q.correctOptionIndices.end();
}

// A question with six options on four buttons counts four. The other two can't be clicked, so
// waiting for them would keep the question open for good.
int LogSystem_TableBased::ShownOptionCount(const LogQuestion& q) const {
    return static_cast<int>(std::min(q.options.size(), optionButtons.size()));
}

bool LogSystem_TableBased::IsQuestionDone(const LogQuestion& q) const {
    if (IsQuestionCorrect(q.questionID)) return true;
    // Every shown option tried (or none to show): nothing is left to click.
    const auto tried = questionSelections_.find(q.questionID);
    // Looks for one shown option that was not tried: with three shown and clicks {0, 2}, index 1
    // is missing and the question stays open.
    for (int k = 0; k < ShownOptionCount(q); ++k)
        if (tried == questionSelections_.end() ||
            std::find(tried->second.begin(), tried->second.end(), k) == tried->second.end())
            return false;
    return true;
}

// Covers the whole list, including stages that have not opened yet, so questions still to come
// also hold the clock back in MinutesToSpend.
int LogSystem_TableBased::OpenQuestionCount() const {
    int open = 0;
    for (const auto& segment : *timeTriggerSegments_)
        for (const auto& q : segment->questions)
            if (!IsQuestionDone(*q)) ++open;
    return open;
}

int LogSystem_TableBased::MinutesToSpend(const LogQuestion& q, int optionIndex, bool right,
                                         const TimeManager& clock) const {
    // Whether this click leaves questions open: a wrong try with options left keeps its own open.
    int tried = 0;
    // The click has not been recorded yet, so it is counted here by hand. With three options
    // shown, option 0 tried and option 2 clicked, tried becomes 2 of 3, and a wrong answer leaves
    // the question open.
    const auto it = questionSelections_.find(q.questionID);
    for (int k = 0; k < ShownOptionCount(q); ++k)
        if (k == optionIndex ||
            (it != questionSelections_.end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end()))
            ++tried;
    const bool closesThis = right || tried >= ShownOptionCount(q);
    // This question is still in OpenQuestionCount, so a click that closes it takes one off. With
    // one question open and a closing click, openAfter is 0 and the full cost is spent. The
    // IsQuestionDone test avoids subtracting a question that was not counted.
    const int openAfter = OpenQuestionCount() - (closesThis && !IsQuestionDone(q) ? 1 : 0);
    // Past this return timeCost is above zero, as std::clamp below needs: its upper limit may not
    // be smaller than its lower one.
    if (openAfter <= 0 || q.timeCost <= 0) return q.timeCost;
    // Work still on the desk never runs the evening out: an answer stops the clock at the day's last
    // minute, and the last question of the log spends its full time.
    const int now = static_cast<int>(clock.GetCurrentTimeInMinutes());
    // Integer division finds the current day. If a day has 1440 minutes, now = 2870 gives (1 + 1)
    // * 1440 - 1 = 2879, so a 15-minute question spends 9. At 2879 itself it spends 0.
    const int lastMinute = (now / TimeManager::MinutesPerGameDay + 1) * TimeManager::MinutesPerGameDay - 1;
    const int spend = std::clamp(lastMinute - now, 0, q.timeCost);
    if (spend < q.timeCost) DebugLog(fmt::format("临近零点，问题 {0} 只花 {1} 分钟", q.questionID, spend));
    return spend;
}

void LogSystem_TableBased::QueueOpenQuestions() {
    questionQueue_.clear();
    if (!currentSegment_) return;
    for (const auto& q : currentSegment_->questions)
        if (!IsQuestionDone(*q)) questionQueue_.push_back(q);
}

// Compares addresses, not IDs, so q has to be the object held by the current segment. Anything
// else, or no current segment, gives 0.
int LogSystem_TableBased::QuestionNumber(const LogQuestion& q) const {
    if (!currentSegment_) return 0;
    const auto& questions = currentSegment_->questions;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (questions[i].get() == &q) return static_cast<int>(i) + 1;
    return 0;
}

std::string LogSystem_TableBased::SegmentHeader(const TimeTriggerSegment& segment) {
    // The stage's own time, live and rebuilt alike: a stage that waited for the one before opens late.
    return "\n\n=== [" + GetTimeString(segment.triggerTime) + "] 阶段: " + segment.segmentName + " ===\n";
}

// ---- segments and questions -----------------------------------------------

void LogSystem_TableBased::TriggerTimeSegment(int segmentIndex) {
    if (segmentIndex < 0 || static_cast<std::size_t>(segmentIndex) >= timeTriggerSegments_->size()) return;
    // A local owner keeps the segment alive through the events below, whose listeners could
    // replace currentSegment_.
    const std::shared_ptr<TimeTriggerSegment> segment = (*timeTriggerSegments_)[static_cast<std::size_t>(segmentIndex)];
    opened_[static_cast<std::size_t>(segmentIndex)] = true;
    currentSegmentIndex_ = segmentIndex;
    currentSegment_ = segment;
    // This shares ownership of the segment while pointing at its question list. Nothing is copied,
    // and the list lives as long as this pointer does.
    currentSegmentQuestions_ = std::shared_ptr<LogQuestionList>(segment, &segment->questions);
    // Set before the event goes out, so a clock check made by a listener can't open another stage
    // over this one.
    segmentActive_ = true;
    QueueOpenQuestions();
    currentQuestionIndex_ = 0;

    AppendLog(SegmentHeader(*segment));
    ScrollToBottom();

    OnTimeSegmentTriggered.Invoke(segmentIndex);
    DebugLog(fmt::format("触发时间段: {0} (触发时间: {1}分钟)", segment->segmentName, segment->triggerTime));

    // Has to be settled before ShowNextQuestion, which shows nothing while a stage waits for its
    // button.
    awaitingStart_ = !segment->autoStart;
    if (segment->autoStart) {
        ShowNextQuestion();
    } else {
        // The next question of the last answer would otherwise ask this segment's first one unbidden.
        CancelPendingNextQuestion();
        if (!answering_) ClearQuestion();
        AppendLog(kStartPrompt);
        ScrollToBottom();
        UpdateStartButton();
    }
}

void LogSystem_TableBased::ClearQuestion() {
    // With no current question and answering_ off, OnOptionButtonClick drops any click that still
    // arrives.
    currentQuestion_.reset();
    answering_ = false;
    if (questionText) questionText->SetText("");
    for (const auto& b : optionButtons)
        if (b) OptionButtonView::Show(*b, false);
}

void LogSystem_TableBased::UpdateStartButton() {
    // An open question is answered first; the button would otherwise skip it.
    if (startButton) startButton->SetActive(segmentActive_ && awaitingStart_ && !answering_);
}

void LogSystem_TableBased::StartCurrentSegment() {
    // The flag is cleared first because ShowNextQuestion would otherwise just clear the screen and
    // return. A second press ends in the warning below: showing again would take another question
    // off the queue and skip the one on screen.
    if (segmentActive_ && currentSegmentIndex_ >= 0 && awaitingStart_) {
        awaitingStart_ = false;
        ShowNextQuestion();
    } else if (segmentActive_ && currentSegmentIndex_ >= 0) {
        Log::Warning(std::string(kPrefix) + "本阶段已经开始，无需再次开始");
    } else {
        Log::Warning(std::string(kPrefix) + "没有活跃的时间段可以开始");
    }
}

void LogSystem_TableBased::CancelPendingNextQuestion() {
    // A question shown by another way (start button, a new segment) replaces
    // the one the delay would show; otherwise that one would flash past unasked.
    StopSequence(nextQuestion_);
}

void LogSystem_TableBased::ShowNextQuestion() {
    CancelPendingNextQuestion();
    if (awaitingStart_) {
        // The answer before belonged to the last segment; this one waits for its button.
        ClearQuestion();
        UpdateStartButton();
        return;
    }
    // Also reached by a stage whose questions are all done or that has none: it completes in the
    // same call that opened it.
    if (questionQueue_.empty()) {
        CompleteCurrentSegment();
        return;
    }
    currentQuestion_ = questionQueue_.front();
    // The question on screen is no longer queued. A save made now loses nothing, because loading
    // refills the queue with every question not yet done.
    questionQueue_.pop_front();
    answering_ = true;
    // Numbered by its place in the stage, as the rebuilt log numbers it.
    const int n = currentQuestionIndex_ = QuestionNumber(*currentQuestion_);
    const LogQuestion& q = *currentQuestion_;
    if (questionText) questionText->SetText(fmt::format("{0}. {1}", n, q.questionText));

    OptionButtonView::ShowOptions(
        optionButtons, q, [&q](int i) { return std::string(OptionLine(q, i)); }, ReadyColor);

    // A question tried before a load keeps its tried options greyed out, and its line is in the log already.
    const std::vector<int> tried = GetSelectedOptions(q.questionID);
    for (int k : tried) {
        // Saved clicks may name an option the question lacks or one without a button; those have
        // nothing to grey out.
        if (!OptionButtonView::HasOption(q, k) || static_cast<std::size_t>(k) >= optionButtons.size()) continue;
        if (engine::Button* b = optionButtons[static_cast<std::size_t>(k)].get()) {
            OptionButtonView::SetColor(*b, WrongColor);
            b->interactable = false;
        }
    }
    // RebuildLogContent skips questions without clicks, so one that was merely on screen at save
    // time gets its line here, and one with clicks is not written twice.
    if (tried.empty()) AppendLog(fmt::format("\n{0}. {1}", n, q.questionText));
    engine::Speech::Announce(SpokenQuestion(n, q, tried));
    ScrollToBottom();
    UpdateProgressUI();
    DebugLog(fmt::format("显示问题: {0} ({1}/{2})", q.questionID, n, currentSegmentQuestions_->size()));
}

void LogSystem_TableBased::OnOptionButtonClick(int optionIndex) {
    if (!answering_ || !currentQuestion_) return;
    const std::shared_ptr<LogQuestion> question = currentQuestion_;  // listeners may replace the current one
    const LogQuestion& q = *question;
    // Checked before any state changes, so a click on a button without an option leaves the
    // question open and costs nothing.
    if (!OptionButtonView::HasOption(q, optionIndex)) {
        Log::Error(fmt::format("{}无效的选项索引: {}", kPrefix, optionIndex));
        return;
    }
    // Blocks further clicks while this one is handled and during the delay before the next
    // question. A wrong try with options left turns it on again below.
    answering_ = false;
    ++totalQuestionsAnswered_;
    OnAnswerSelected.Invoke(optionIndex);

    const bool right = IsRightOption(q, optionIndex);
    TimeManager* clock = TimeManager::Instance();
    // The cost is worked out before the click is stored, since MinutesToSpend adds this click
    // itself. Minute listeners may run inside AddTime, but opening a stage is put off to the next
    // frame.
    if (clock) clock->AddTime(MinutesToSpend(q, optionIndex, right, *clock));

    answeredQuestions_.insert(q.questionID);
    if (right) correctQuestions_.insert(q.questionID);
    questionSelections_[q.questionID].push_back(optionIndex);
    // The clock is fetched again because AddTime may have run listeners. The stored time includes
    // the minutes this answer cost.
    if ((clock = TimeManager::Instance())) questionAnswerTimes_[q.questionID] = clock->GetCurrentTimeInMinutes();

    engine::Button* button = static_cast<std::size_t>(optionIndex) < optionButtons.size()
                                 ? optionButtons[static_cast<std::size_t>(optionIndex)].get()
                                 : nullptr;
    // The feedback once, after the first try: a second try would only repeat it (a rebuilt log shows it once too).
    const bool firstTry = questionSelections_[q.questionID].size() == 1;
    // The click is already in the list, so a size of one marks the first try.
    const std::string feedbackLine = q.feedback.empty() || !firstTry ? std::string() : "\n     " + q.feedback;
    if (right) {
        if (button) OptionButtonView::SetColor(*button, RightColor);
        ++correctAnswersCount_;
        AppendLog("\n   → 回答: " + OptionLine(q, optionIndex) + " ✓" + feedbackLine);
        OnCorrectAnswer.Invoke(correctAnswersCount_);
        DebugLog(fmt::format("正确回答！当前正确计数: {0}/{1}", correctAnswersCount_, totalQuestionsAnswered_));
    } else {
        if (button) {
            OptionButtonView::SetColor(*button, WrongColor);
            button->interactable = false;
        }
        AppendLog("\n   → 回答: " + OptionLine(q, optionIndex) + " ✗" + feedbackLine);
        DebugLog("错误回答，选项 " + GetOptionLetter(optionIndex) + " 被禁用");
        // The button just clicked is disabled by now, so any button still enabled means another
        // try: the question stays on screen and no next one is scheduled.
        for (std::size_t i = 0; i < optionButtons.size() && i < q.options.size(); ++i) {
            if (engine::Button* b = optionButtons[i].get(); b && b->interactable) {
                answering_ = true;
                ScrollToBottom();
                return;
            }
        }
        // Reached when every shown option has been used up without a right answer, so the solution
        // no longer gives anything away.
        if (!q.correctOptionIndices.empty()) {
            AppendLog("\n     [正确答案: " +
                      OptionButtonView::CorrectAnswerList(q, [&q](int j) { return std::string(OptionLine(q, j)); }) +
                      "]");
        }
    }
    ScrollToBottom();
    nextQuestion_ = StartSequence(NextQuestionAfterDelay());
}

engine::Sequence LogSystem_TableBased::NextQuestionAfterDelay() {
    co_await engine::WaitSeconds(NextQuestionDelay);
    ShowNextQuestion();
}

void LogSystem_TableBased::CompleteCurrentSegment() {
    if (!segmentActive_) return;
    // Cleared before the check at the end, which would refuse to open the next stage while this
    // one counts as active. currentSegment_ is kept, so a save made between stages still names the
    // last one.
    segmentActive_ = false;
    awaitingStart_ = false;
    ClearQuestion();
    AppendLog("\n=== 阶段完成 ===\n");
    UpdateProgressUI();
    OnSegmentComplete.Invoke();

    // Stages run one at a time and this one has just ended, so once all are marked opened none is
    // left to play. Those marked by PassSegmentsBefore count too.
    const bool allOpened = std::all_of(opened_.begin(), opened_.end(), [](bool o) { return o; });
    if (allOpened) {
        // Measured against clicks, not questions: 3 right answers in 4 clicks give 75.0. Without
        // clicks the rate is 0 and the division is skipped.
        const float rate = totalQuestionsAnswered_ > 0 ? static_cast<float>(correctAnswersCount_) /
                                                             static_cast<float>(totalQuestionsAnswered_) * 100.0f
                                                       : 0.0f;
        AppendLog("\n\n=== 所有日志记录完成 ===\n");
        AppendLog(fmt::format("最终成绩: {0}/{1} 正确\n", correctAnswersCount_, totalQuestionsAnswered_));
        AppendLog(fmt::format("正确率: {0:.1f}%", rate));
        OnAllSegmentsComplete.Invoke();
        DebugLog("所有时间段的问题已全部完成");
        StopWatchingClock();
    } else {
        // A stage that waited for this one opens now, not at the next minute.
        CheckForTimeTriggers();
    }
    ScrollToBottom();
}

// ---- labels, window, scrolling ----------------------------------------------

void LogSystem_TableBased::UpdateProgressUI() {
    if (progressText) {
        const auto opened = std::count(opened_.begin(), opened_.end(), true);
        progressText->SetText(fmt::format("进度: {0}/{1} 阶段 | 问题: {2}/{3} | 正确: {4}", opened,
                                          timeTriggerSegments_->size(), totalQuestionsAnswered_, totalQuestionsCount_,
                                          correctAnswersCount_));
    }
    // The label is set here as well as by the clock's listener, so it is right after a start,
    // reset or load with no announcement.
    if (const TimeManager* clock = TimeManager::Instance()) ShowTime(clock->GetWholeMinutes());
    UpdateStartButton();
    OnProgressUpdated.Invoke(GetOverallProgress());
}

bool LogSystem_TableBased::IsSegmentOpened(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < opened_.size() && opened_[static_cast<std::size_t>(index)];
}

void LogSystem_TableBased::PassSegmentsBefore(int index) {
    // An index of 2 marks segments 0 and 1; one past the end marks them all. Questions and the
    // current index stay as they are, so skipped questions still count as open.
    for (std::size_t i = 0; i < opened_.size() && static_cast<int>(i) < index; ++i) opened_[i] = true;
}

void LogSystem_TableBased::ShowTime(int minute) {
    if (timeInfoText) timeInfoText->SetText("游戏时间: " + GetTimeString(minute));
}

void LogSystem_TableBased::OpenLogWindow() {
    if (logWindow) logWindow->SetActive(true);
    UpdateProgressUI();
    DebugLog("打开日志窗口");
}

void LogSystem_TableBased::CloseLogWindow() {
    if (logWindow) logWindow->SetActive(false);
    DebugLog("关闭日志窗口");
}

void LogSystem_TableBased::RestoreScrollPosition(float pos) {
    StartSequence(ScrollAtEndOfFrame(pos));
}

engine::Sequence LogSystem_TableBased::ScrollAtEndOfFrame(float pos) {
    // By the end of the frame the text appended during it has been set, so the scroll applies to
    // the longer log. ScrollToBottom uses position 0 for the bottom.
    co_await engine::EndOfFrame();
    if (contentScrollView) OptionButtonView::ScrollTo(*contentScrollView, pos);
}

float LogSystem_TableBased::GetOverallProgress() const {
    return totalQuestionsCount_ > 0
               ? static_cast<float>(totalQuestionsAnswered_) / static_cast<float>(totalQuestionsCount_)
               : 0.0f;
}

float LogSystem_TableBased::GetAccuracyRate() const {
    // A fraction, unlike the percentage in the final result: 3 right in 4 clicks give 0.75, and no
    // clicks give 0.
    return totalQuestionsAnswered_ > 0
               ? static_cast<float>(correctAnswersCount_) / static_cast<float>(totalQuestionsAnswered_)
               : 0.0f;
}

std::vector<int> LogSystem_TableBased::GetSelectedOptions(int questionID) const {
    const auto it = questionSelections_.find(questionID);
    return it == questionSelections_.end() ? std::vector<int>{} : it->second;
}

float LogSystem_TableBased::GetAnswerTime(int questionID) const {
    const auto it = questionAnswerTimes_.find(questionID);
    // Minus one stands for a question without a recorded click.
    return it == questionAnswerTimes_.end() ? -1.0f : it->second;
}

// ---- reset, save and restore ------------------------------------------------

void LogSystem_TableBased::ResetLogSystem() {
    // Stops the delayed step first; otherwise a question from before the reset could appear
    // afterwards.
    CancelPendingNextQuestion();
    // CheckForTimeTriggers opens only indices above this one, so without -1 the early stages would
    // stay shut even with opened_ cleared.
    currentSegmentIndex_ = -1;
    currentSegment_.reset();
    correctAnswersCount_ = 0;
    totalQuestionsAnswered_ = 0;
    segmentActive_ = false;
    awaitingStart_ = false;
    opened_.assign(timeTriggerSegments_->size(), false);
    answeredQuestions_.clear();
    correctQuestions_.clear();
    questionSelections_.clear();
    questionAnswerTimes_.clear();
    if (contentText) contentText->SetText(kReadyText);
    if (questionText) questionText->SetText("");
    for (const auto& b : optionButtons)
        if (b) OptionButtonView::Show(*b, false);
    UpdateProgressUI();
    // The segments can open again, so the watch that ended after the last one resumes.
    WatchClockIfStopped();
}

SaveSystem::LogSystemSaveData LogSystem_TableBased::GetSaveData() const {
    SaveSystem::LogSystemSaveData data;
    // An ID is saved rather than an index, so the stage is found again even if its place in the
    // list has changed. Minus one means no stage.
    data.currentSegmentID = currentSegment_ ? currentSegment_->segmentID : -1;
    data.currentQuestionIndex = currentQuestionIndex_;
    // Walking the tables writes the answers in table order and leaves out IDs that no longer
    // belong to a question. Clicks keep the order in which they were made.
    for (const auto& segment : *timeTriggerSegments_)
        for (const auto& q : segment->questions)
            if (IsQuestionAnswered(q->questionID))
                data.answeredQuestions.push_back(
                    {q->questionID, GetSelectedOptions(q->questionID), IsQuestionCorrect(q->questionID)});
    data.correctAnswersCount = correctAnswersCount_;
    data.totalQuestionsAnswered = totalQuestionsAnswered_;
    return data;
}

void LogSystem_TableBased::LoadSaveData(const SaveSystem::LogSystemSaveData* data) {
    if (!data) return;
    CancelPendingNextQuestion();
    answeredQuestions_.clear();
    correctQuestions_.clear();
    questionSelections_.clear();
    // Saved numbers are outside input: kept to what play can reach, so the next answer cannot overflow them.
    constexpr int kMaxPlayCount = 1 << 20;
    // A saved -5 becomes 0 and 2000000000 becomes 1048576, far below where the increment in
    // OnOptionButtonClick would overflow an int.
    correctAnswersCount_ = std::clamp(data->correctAnswersCount, 0, kMaxPlayCount);
    totalQuestionsAnswered_ = std::clamp(data->totalQuestionsAnswered, 0, kMaxPlayCount);
    for (const auto& a : data->answeredQuestions) {
        answeredQuestions_.insert(a.questionID);
        if (a.isCorrect) correctQuestions_.insert(a.questionID);
        // Indices are kept as saved. ShowNextQuestion and RebuildLogContent skip those that match
        // no option.
        questionSelections_[a.questionID] = a.selectedOptions;
    }

    currentSegment_.reset();
    currentSegmentIndex_ = -1;
    // An ID not found in the list ends like -1: no current segment, and the clock check decides
    // what opens next.
    if (data->currentSegmentID != -1) {
        for (std::size_t i = 0; i < timeTriggerSegments_->size(); ++i) {
            if ((*timeTriggerSegments_)[i]->segmentID == data->currentSegmentID) {
                currentSegment_ = (*timeTriggerSegments_)[i];
                currentSegmentIndex_ = static_cast<int>(i);
                break;
            }
        }
    }

    // Stages open one after the other, so every stage up to the current one has opened; a later one
    // has when it has answers (a save from before stages waited for each other).
    for (std::size_t i = 0; i < timeTriggerSegments_->size(); ++i) {
        const auto& segment = (*timeTriggerSegments_)[i];
        // With the current stage at index 1 of four and an answer in the one at index 3, the
        // result is opened, opened, closed, opened. Index 2 can still open later. Answers whose ID
        // is not in questionDict_ are ignored.
        opened_[i] = static_cast<int>(i) <= currentSegmentIndex_ ||
                     std::any_of(answeredQuestions_.begin(), answeredQuestions_.end(), [&](int id) {
                         const auto q = questionDict_.find(id);
                         return q != questionDict_.end() && q->second->segmentID == segment->segmentID;
                     });
    }

    // Whatever was on screen belongs to the state before the load: no stale question with dead buttons.
    ClearQuestion();
    awaitingStart_ = false;
    questionQueue_.clear();
    if (currentSegment_) {
        // A stage finished before the save becomes active again too. Its queue is empty, so
        // ShowNextQuestion completes it once more, which writes its end line and checks for the
        // next stage.
        segmentActive_ = true;
        currentSegmentQuestions_ = std::shared_ptr<LogQuestionList>(currentSegment_, &currentSegment_->questions);
        currentQuestionIndex_ =
            std::clamp(data->currentQuestionIndex, 0, static_cast<int>(currentSegment_->questions.size()));
        // Every question not done yet, the one on screen at save time first: none is dropped, none asked twice.
        QueueOpenQuestions();
    } else {
        segmentActive_ = false;
        currentSegmentQuestions_ = std::make_shared<LogQuestionList>();
    }

    // Needs the restored clicks, opened_ and currentSegment_, and has to come before
    // ShowNextQuestion, which appends to this text.
    RebuildLogContent();
    UpdateProgressUI();
    DebugLog("日志系统已从存档恢复，当前段: " + (currentSegment_ ? currentSegment_->segmentName : std::string("无")));

    if (currentSegment_) {
        // A stage still waiting for its start button waits again (its prompt is in the rebuilt text);
        // otherwise the log goes on where it was: the next question, or the stage's end.
        const bool started = currentSegment_->autoStart || currentQuestionIndex_ > 0 ||
                             std::any_of(currentSegment_->questions.begin(), currentSegment_->questions.end(),
                                         [&](const auto& q) { return IsQuestionAnswered(q->questionID); });
        if (started)
            ShowNextQuestion();
        else
            awaitingStart_ = true;
    }
    // UpdateProgressUI ran before awaitingStart_ was decided, so the button is set again.
    UpdateStartButton();
    WatchClockIfStopped();
}

void LogSystem_TableBased::RebuildLogContent() {
    // The log as it was written live, from the stored clicks: the same headers, numbers and answer lines.
    std::string text = kReadyText;
    for (std::size_t n = 0; n < timeTriggerSegments_->size(); ++n) {
        const auto& segment = (*timeTriggerSegments_)[n];
        if (!opened_[n]) continue;
        text += SegmentHeader(*segment);
        if (!segment->autoStart) text += kStartPrompt;
        for (std::size_t i = 0; i < segment->questions.size(); ++i) {
            const LogQuestion& q = *segment->questions[i];
            const std::vector<int> clicks = GetSelectedOptions(q.questionID);
            // A question without clicks is left out; if it is the next one to ask,
            // ShowNextQuestion writes its line.
            if (clicks.empty()) continue;
            text += fmt::format("\n{0}. {1}", i + 1, q.questionText);
            bool first = true;
            bool right = false;
            // For clicks {2, 0} with option 0 right, this writes C with a cross, the feedback,
            // then A with a tick. right stays true once set, so no solution line follows.
            for (int k : clicks) {
                if (!OptionButtonView::HasOption(q, k)) continue;
                right = right || IsRightOption(q, k);
                text += "\n   → 回答: " + OptionLine(q, k) + (IsRightOption(q, k) ? " ✓" : " ✗");
                if (first && !q.feedback.empty()) text += "\n     " + q.feedback;
                first = false;
            }
            // The same condition as in live play: all shown options tried, none of them right, and
            // a right answer on record to show.
            if (!right && IsQuestionDone(q) && !q.correctOptionIndices.empty())
                text += "\n     [正确答案: " +
                        OptionButtonView::CorrectAnswerList(q, [&q](int j) { return std::string(OptionLine(q, j)); }) +
                        "]";
        }
        // The current stage's end is written again when the restore goes on with it.
        if (segment != currentSegment_) text += "\n=== 阶段完成 ===\n";
    }
    if (contentText) contentText->SetText(text);
    ScrollToBottom();
}
