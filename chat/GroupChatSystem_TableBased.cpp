/*
 * Runs a scripted group chat against the game clock. A passing minute starts a time check, which
 * hands a due event to TriggerChatEvent; StartEvent then fills messageGroupQueue_, and
 * ProcessMessageQueue plays it until a player choice stops the run and a button click starts a new
 * one. Events that come due meanwhile wait in pendingEvents_. The triggered events, processed
 * groups and recorded choices are the shared state that decides what may still play, and Restore
 * rebuilds the visible history from them. InitializeChatSystem must run after the tables are
 * loaded, so a save that arrives during start-up is held until then.
 */
#include "chat/GroupChatSystem_TableBased.h"

#include <algorithm>

#include "chat/ChatDataManager.h"
#include "chat/ChatMessageDisplay.h"
#include "chat/ChatStoryLink.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Speech.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/SizeFitter.h"
#include "shell/TimeManager.h"
#include "story/EventManager.h"

using engine::Log;
using engine::Node;
using engine::Ref;
using engine::Sequence;

// The arguments are evaluated at the call even when the flag is off; the flag saves the formatting
// and the log line.
template <class... A>
void GroupChatSystem_TableBased::DebugLog(fmt::format_string<A...> f, A&&... a) const {
    if (enableDebugLog) Log::Info("[GroupChat] " + fmt::format(f, std::forward<A>(a)...));
}

void GroupChatSystem_TableBased::Awake() {
    // A fresh record is the start of the evening: putting it back also stops a message group still playing.
    savePart_ = SaveSystem::SaveRegistry::Register(
        *this, {.key = "chatSystemData",
                .collect = [this](SaveSystem::GameSaveData& d) { d.chatSystemData = GetSaveData(); },
                .restore = [this](const SaveSystem::GameSaveData& d) { LoadSaveData(&d.chatSystemData); },
                .reset =
                    [this] {
                        // A new evening takes the same path as a load, with a record that names no
                        // progress, so both leave the same members in a consistent state.
                        const SaveSystem::ChatSystemSaveData fresh;
                        LoadSaveData(&fresh);
                    },
                .presence = SaveSystem::RecordPresence::WhileActiveInScene});
}

// The handle in startUp_ is kept because LoadSaveData asks it whether a start-up is still pending.
void GroupChatSystem_TableBased::Start() {
    if (autoInitialize && !initialized_) startUp_ = StartSequence(StartUpSequence());
}

void GroupChatSystem_TableBased::OnDestroy() {
    StopWatchingClock();
}

// Waits out initDelay, then any load in progress, and then initializes. The order matters because
// InitializeChatSystem takes the loader's event list as it finds it.
Sequence GroupChatSystem_TableBased::StartUpSequence() {
    DebugLog("等待 {0} 秒后初始化...", initDelay);
    co_await engine::WaitSeconds(initDelay);
    // Take the tables once they are loaded, not the lists a running load is about to replace.
    while (true) {
        // Looked up again in each round, since the loader may have gone or begun another load
        // while this sequence was suspended.
        ChatDataManager* loader = ChatDataManager::Instance();
        if (!loader || !loader->IsLoading()) break;
        co_await loader->LoadingSequence();
    }
    InitializeChatSystem();
    if (testMode) {
        co_await engine::WaitSeconds(1);
        RunTestTrigger();
    }
}

// Called at start-up and again after a reload, so it has to undo what an earlier call set up. With
// no loader or no events it returns before the buttons, the history and initialized_ are touched.
void GroupChatSystem_TableBased::InitializeChatSystem() {
    DebugLog("=== 开始初始化群聊系统 ===");
    ChatDataManager* loader = ChatDataManager::Instance();
    if (!loader) {
        Log::Error("ChatDataManager实例未找到！");
        return;
    }
    // Kept for a comparison by pointer further down: the same list object means the same tables.
    // Holding the old list also keeps its address from being reused by a new one, which would make
    // the two look equal.
    const std::shared_ptr<ChatEventList> before = chatEvents_;
    chatEvents_ = loader->ChatEvents();
    DebugLog("获取到 {0} 个聊天事件", chatEvents_ ? chatEvents_->size() : 0);
    if (!chatEvents_ || chatEvents_->empty()) {
        Log::Error("聊天事件列表为空！");
        DebugLog("可能的原因：");
        DebugLog("1. CSV文件路径错误");
        DebugLog("2. CSV文件格式错误");
        DebugLog("3. 数据未加载完成");
        chatEvents_ = loader->GetAllChatEvents();
        DebugLog("通过反射获取到 {0} 个事件", chatEvents_->size());
        if (chatEvents_->empty()) return;
    }
    DebugLog("成功获取到 {0} 个聊天事件", chatEvents_->size());
    // Tables read again start with nothing played; the same tables keep what has been.
    if (chatEvents_ != before) {
        triggeredEvents_.clear();
        processedGroups_.clear();
    }
    for (std::size_t i = 0; i < chatEvents_->size(); ++i) {
        const TableChatEvent& e = *(*chatEvents_)[i];
        DebugLog("[{0}] {1} (ID: {2}, 触发时间: {3}, 消息组数: {4})", i, e.eventName, e.eventID, e.triggerTime,
                 e.messageGroups.size());
    }
    playerCharacter_ = loader->GetPlayerCharacter();
    DebugLog("玩家角色: {0}", playerCharacter_ ? playerCharacter_->characterName : std::string());

    // A second start-up (a reload) must not leave the first click actions behind.
    for (std::size_t i = 0; i < buttonTokens_.size() && i < messageOptionButtons.size(); ++i)
        if (messageOptionButtons[i]) messageOptionButtons[i]->onClick.Remove(buttonTokens_[i]);
    buttonTokens_.clear();
    // The click actions belong to the buttons, so they hold a Ref and test it before use instead
    // of relying on this object still being there.
    const Ref<GroupChatSystem_TableBased> self(this);
    for (std::size_t i = 0; i < messageOptionButtons.size(); ++i) {
        engine::Button* button = messageOptionButtons[i].get();
        // An empty slot gets an empty token too, which keeps buttonTokens_[i] matched to
        // messageOptionButtons[i] when the actions are removed at the next initialization.
        buttonTokens_.push_back(button ? button->onClick.Add([self, i] {
            if (self) self->OnMessageOptionSelected(static_cast<int>(i));
        })
                                       : engine::EventToken{});
        if (button) button->node()->SetActive(false);
    }

    ClearChatHistory();
    messageGroupQueue_.clear();
    AddSystemMessage(" 群聊系统已连接");
    // Set before the held save is applied; from here on LoadSaveData restores at once instead of
    // putting the record aside.
    initialized_ = true;
    DebugLog("=== 群聊系统初始化完成 ===");
    if (pendingRestore_) {
        // A save was loaded while start-up was pending: it decides the state, and starts the time check.
        const SaveSystem::ChatSystemSaveData data = std::move(*pendingRestore_);
        // Moving the record out leaves the optional engaged, so without this reset a later reload
        // would restore the same save again.
        pendingRestore_.reset();
        Restore(data);
        return;
    }
    WatchClock();
    StartTimeCheck(true);
}

// May be called repeatedly: with the same clock it does nothing, and with a new clock it drops the
// old subscriptions first, so that a minute is not handled twice.
void GroupChatSystem_TableBased::WatchClock() {
    TimeManager* clock = TimeManager::Instance();
    if (!clock || watchedClock_.get() == clock) return;
    StopWatchingClock();
    watchedClock_ = clock;
    const Ref<GroupChatSystem_TableBased> self(this);
    // A running check already looks again after each event it starts. Restarting it here would cut
    // short its pause between two events.
    minuteToken_ = clock->OnMinutePassed.Add([self](int) {
        if (self && !self->timeCheck_.IsRunning()) self->StartTimeCheck(false);
    });
    timeToken_ = clock->OnTimeChanged.Add([self](int minute) {
        if (self) self->ShowTime(minute);
    });
}

// Both tokens belong to watchedClock_, so they are removed from that clock and not from the
// current TimeManager instance, which may be another one.
void GroupChatSystem_TableBased::StopWatchingClock() {
    if (TimeManager* clock = watchedClock_.get()) {
        clock->OnMinutePassed.Remove(minuteToken_);
        clock->OnTimeChanged.Remove(timeToken_);
    }
    watchedClock_ = nullptr;
}

// Stops the check under way before starting another, so at most one runs. With `now` true the
// first look is not put off to the next frame.
void GroupChatSystem_TableBased::StartTimeCheck(bool now) {
    if (timeCheck_.IsRunning()) StopSequence(timeCheck_);
    timeCheck_ = StartSequence(TimeCheckRun(now));
}

// Triggers one due event per round and pauses timeCheckInterval between rounds, until a round
// finds nothing. With three events due it makes four rounds: three that trigger and a last one
// that ends the sequence; the next clock minute then starts a new check.
Sequence GroupChatSystem_TableBased::TimeCheckRun(bool now) {
    // A reply's minute plays out its own click first, as a check a moment later would.
    if (!now) co_await engine::NextFrame();
    while (true) {
        const bool started = CheckForTimeTriggers();
        UpdateUIInfo();
        if (!started) co_return;
        co_await engine::WaitSeconds(timeCheckInterval);
    }
}

// Takes the first due event in table order, not the earliest by time, and leaves the rest to the
// next round. True means an event was handed on, even if it then had to wait or was passed over
// for its condition.
bool GroupChatSystem_TableBased::CheckForTimeTriggers() {
    const TimeManager* clock = TimeManager::Instance();
    // Held here: a listener of the event start may reload the tables and replace the list.
    const std::shared_ptr<ChatEventList> events = chatEvents_;
    if (!clock || !events) return false;
    // The minute as it stands now: a reset or a restore since the last announcement says nothing.
    const int now = clock->GetWholeMinutes();
    for (const auto& e : *events) {
        // Compared with <= so that a jump of the clock loses nothing: going from 599 to 610 still
        // triggers an event set for 605.
        if (!Triggered(*e) && e->triggerTime <= now) {
            TriggerChatEvent(e);
            return true;
        }
    }
    return false;
}

// Lets an event through once. It either begins now or joins pendingEvents_, and in both cases it
// already counts as triggered.
void GroupChatSystem_TableBased::TriggerChatEvent(const std::shared_ptr<TableChatEvent>& chatEvent) {
    if (!chatEvent || Triggered(*chatEvent)) return;
    // A copy: the caller's reference may not outlive the listeners.
    const std::shared_ptr<TableChatEvent> e = chatEvent;  // NOLINT(performance-unnecessary-copy-initialization)
    // Marked before the busy test: a waiting event would otherwise be found due again by the next
    // check and be queued twice.
    triggeredEvents_.insert(e->eventID);
    if (IsBusy()) {
        // The conversation under way plays out first; cutting it would lose lines the player never saw.
        pendingEvents_.push_back(e);
        DebugLog("聊天事件 {0} 等待上一段对话结束", e->eventName);
        return;
    }
    StartEvent(e);
}

// The chat is busy while a run is playing or pausing, while a choice is open, or while groups are
// still queued. pendingEvents_ is left out on purpose: StartNextPendingEvent asks this first and
// could never start one if waiting events counted.
bool GroupChatSystem_TableBased::IsBusy() const {
    return processingGroup_ || waitingForPlayerChoice_ || !messageGroupQueue_.empty();
}

// Expects that no conversation is under way, since it replaces currentEvent_ and empties the
// queue. An event whose condition fails stays marked as triggered, so the time check does not
// bring it up again.
void GroupChatSystem_TableBased::StartEvent(const std::shared_ptr<TableChatEvent>& e) {
    // Judged when the event would begin, so that a reply given while it waited still counts.
    if (!ChatStoryLink::ConditionHolds(e->condition, [this](int id) { return IsReplyChosen(id); })) {
        DebugLog("聊天事件 {0} 的条件不满足（{1}），跳过", e->eventName, e->condition);
        // Calls back into this method for the next waiting event, so a series of failing
        // conditions is worked through until one holds or none is left.
        StartNextPendingEvent();
        return;
    }
    currentEvent_ = e;
    messageGroupQueue_.clear();
    // The queue gets what is still to play, in table order. The event's own list stays whole,
    // because the progress text and the completion test count over it.
    for (const auto& g : e->messageGroups)
        if (!Processed(*g)) messageGroupQueue_.push_back(g);
    ShowEventProgress();
    OnEventStarted.Invoke(e);
    AddSystemMessage("【" + e->eventName + "】开始了");
    DebugLog("触发聊天事件: {0}，共 {1} 个消息组", e->eventName, e->messageGroups.size());
    // The flags are tested again because the listeners of OnEventStarted have just run and may
    // have changed the state.
    if (!processingGroup_ && !waitingForPlayerChoice_ && !messageGroupQueue_.empty()) StartQueueProcessing();
    OnChatEventTriggered.Invoke(e->eventName);
    // An event with no groups left to play starts no run, and it is the end of a run that normally
    // brings on the next waiting event. Without this line the waiting events would be stuck behind
    // it.
    if (!IsBusy()) StartNextPendingEvent();
}

void GroupChatSystem_TableBased::StartNextPendingEvent() {
    if (pendingEvents_.empty() || IsBusy()) return;
    const std::shared_ptr<TableChatEvent> next = pendingEvents_.front();
    // Removed before it starts, because StartEvent may come back here when the condition fails and
    // would then find the same event at the front.
    pendingEvents_.pop_front();
    StartEvent(next);
}

// Clears everything IsBusy looks at, so that another event can begin. The waiting events, the
// triggered and processed marks and the lines already shown are left as they are.
void GroupChatSystem_TableBased::CutConversation() {
    processingGroup_ = false;
    waitingForPlayerChoice_ = false;
    currentPlayerChoiceGroup_ = nullptr;
    messageGroupQueue_.clear();
    HideOptionButtons();
}

// Ignores the trigger time and the clock, but still goes through TriggerChatEvent, so an event
// already triggered is not repeated and a busy chat makes it wait.
void GroupChatSystem_TableBased::TriggerChatEventByName(std::string_view eventName) {
    if (ChatDataManager* loader = ChatDataManager::Instance())
        if (auto e = loader->GetChatEventByName(eventName)) TriggerChatEvent(e);
}

// Picks the first event in table order that has not been triggered; if there is none, the first
// event of the table is forced.
void GroupChatSystem_TableBased::RunTestTrigger() {
    const std::shared_ptr<ChatEventList> events = chatEvents_;
    if (!events || events->empty()) {
        DebugLog("没有聊天事件可触发");
        return;
    }
    DebugLog("=== 测试模式：触发第一个聊天事件 ===");
    std::shared_ptr<TableChatEvent> target;
    for (const auto& e : *events) {
        if (!Triggered(*e)) {
            target = e;
            break;
        }
    }
    if (target) {
        DebugLog("触发事件: {0}", target->eventName);
    } else {
        target = events->front();
        // TriggerChatEvent turns away an event that is marked as triggered, so the mark has to go
        // before it can be forced.
        triggeredEvents_.erase(target->eventID);
        DebugLog("强制触发事件: {0}", target->eventName);
    }
    TriggerChatEvent(target);
}

void GroupChatSystem_TableBased::StartQueueProcessing(float startDelay) {
    StartSequence(ProcessMessageQueue(startDelay));
}

// Plays groups from the front of the queue until it is empty or a player choice comes up. At a
// choice the run ends with processingGroup_ still true, which keeps other events waiting;
// OnMessageOptionSelected starts a new run for what remains.
Sequence GroupChatSystem_TableBased::ProcessMessageQueue(float startDelay) {
    processingGroup_ = true;
    // After a reply with a delay of its own, the others answer once it is visible.
    if (startDelay > 0) co_await engine::WaitSeconds(startDelay);
    while (!messageGroupQueue_.empty()) {
        if (waitingForPlayerChoice_) co_return;
        const std::shared_ptr<TableMessageGroup> group = messageGroupQueue_.front();
        // Taken off before it plays, so the front of the queue is the group that comes next, which
        // is what GetSaveData writes as lastGroupID.
        messageGroupQueue_.pop_front();
        if (group->groupType == MessageGroupType::PlayerChoiceGroup) {
            if (OfferableOptions(*group).empty()) {
                // Nothing to offer: count it as answered instead of halting the chat for good.
                MarkProcessed(*group);
                DebugLog("选择组 {0} 没有选项，已跳过", group->groupID);
                continue;
            }
            // Both members are set before the buttons appear, since a click is ignored while there
            // is no current choice group.
            currentPlayerChoiceGroup_ = group;
            waitingForPlayerChoice_ = true;
            ShowMessageOptions(*group);
            break;
        }
        // Awaited, so the next group is not taken from the queue until the last line of this one
        // has been shown.
        if (group->groupType == MessageGroupType::NonPlayerGroup) co_await PlayNonPlayerGroup(group);
    }
    if (waitingForPlayerChoice_) co_return;
    // Has to be cleared before the end of the run, or StartNextPendingEvent would see a busy chat
    // and return.
    processingGroup_ = false;
    if (currentEvent_ && std::all_of(currentEvent_->messageGroups.begin(), currentEvent_->messageGroups.end(),
                                     [this](const auto& g) { return Processed(*g); })) {
        // Held locally because a listener of OnEventCompleted may change currentEvent_ before its
        // name is used below.
        const std::shared_ptr<TableChatEvent> done = currentEvent_;
        OnEventCompleted.Invoke(done);
        AddSystemMessage("【" + done->eventName + "】已结束");
        DebugLog("聊天事件完成: {0}", done->eventName);
    }
    StartNextPendingEvent();
}

// Takes the pointer by value: the sequence keeps its own share of the group across the waits, even
// if a reload replaces the tables.
Sequence GroupChatSystem_TableBased::PlayNonPlayerGroup(std::shared_ptr<TableMessageGroup> group) {
    for (std::size_t i = 0; i < group->messages.size(); ++i) {
        const std::shared_ptr<TableChatMessage> message = group->messages[i];
        // Judged as the line comes up, so that what the player did a moment ago counts; a line held back
        // costs no wait.
        const bool shown = LineHolds(*message);
        // Lines without a condition are not recorded; WasShown takes them as shown without looking
        // at the list.
        if (!message->condition.empty()) RememberJudgedLine(*message, shown);
        if (!shown) continue;
        // The delay is waited here, once; the message then shows at once, in table order.
        if (message->delay > 0) co_await engine::WaitSeconds(message->delay);
        DisplayMessage(message, true);
    }
    // Marked after the last line, so the progress text and the completion test do not count a
    // group that is still playing.
    MarkProcessed(*group);
}

// Puts the offerable options on the buttons without gaps. If the second of three options does not
// hold, offeredOptions_ is {0, 2}: button 0 shows option 0, button 1 shows option 2 and button 2
// is hidden. Options beyond the number of buttons are not shown.
void GroupChatSystem_TableBased::ShowMessageOptions(const TableMessageGroup& group) {
    offeredOptions_ = OfferableOptions(group);
    if (offeredOptions_.empty()) return;
    for (std::size_t i = 0; i < messageOptionButtons.size(); ++i) {
        engine::Button* button = messageOptionButtons[i].get();
        if (!button) continue;
        if (i < offeredOptions_.size()) {
            if (auto* label = button->node()->GetComponentInChildren<engine::Text>(true))
                label->SetText(group.messages[static_cast<std::size_t>(offeredOptions_[i])]->content);
            button->node()->SetActive(true);
        } else {
            button->node()->SetActive(false);
        }
    }
    DebugLog("显示玩家选择，{0} 个选项", offeredOptions_.size());
}

// Returns indices into group.messages, not message IDs or button numbers. Saved choices use the
// same indices, so an answer keeps its meaning when other options are held back.
std::vector<int> GroupChatSystem_TableBased::OfferableOptions(const TableMessageGroup& group) const {
    std::vector<int> offered;
    for (std::size_t i = 0; i < group.messages.size(); ++i)
        if (LineHolds(*group.messages[i])) offered.push_back(static_cast<int>(i));
    return offered;
}

// A line with no condition holds; otherwise ChatStoryLink decides, asking IsReplyChosen about
// earlier answers.
bool GroupChatSystem_TableBased::LineHolds(const TableChatMessage& message) const {
    return message.condition.empty() ||
           ChatStoryLink::ConditionHolds(message.condition, [this](int id) { return IsReplyChosen(id); });
}

namespace {

// Stands for "no such variable": a save from before conditional lines were remembered.
constexpr const char* kMissing = "\x1f";

// The commas on both sides make the search match whole numbers: 12 is looked for as ",12," and so
// is not found in ",112,".
std::string ShownKey(int messageID) {
    return "," + std::to_string(messageID) + ",";
}

}  // namespace

// Keeps the IDs of the conditional lines that were shown in a story variable of the form
// ",12,15,". The first judged line creates the list even when it is held back, leaving just ",";
// that tells \"judged, none shown\" apart from \"never recorded\". A line already listed is not
// added again.
void GroupChatSystem_TableBased::RememberJudgedLine(const TableChatMessage& message, bool shown) {
    EventManager* story = EventManager::Instance();
    if (!story) return;
    std::string list = story->GetGameVariable<std::string>(kShownLinesVariable, kMissing);
    if (list == kMissing)
        list = ",";
    else if (!shown || list.find(ShownKey(message.messageID)) != std::string::npos)
        return;
    if (shown) list += std::to_string(message.messageID) + ",";
    story->SetGameVariable(kShownLinesVariable, list);
}

bool GroupChatSystem_TableBased::WasShown(const TableChatMessage& message) const {
    if (message.condition.empty()) return true;
    const EventManager* story = EventManager::Instance();
    const std::string list = story ? story->GetGameVariable<std::string>(kShownLinesVariable, kMissing) : kMissing;
    // Nothing remembered (an older save, or a history made up for a late start): the condition decides.
    if (list == kMissing) return LineHolds(message);
    return list.find(ShownKey(message.messageID)) != std::string::npos;
}

// Goes from the message to its group, from the group to the recorded option index, and compares
// the ID found there. With choice 2 recorded, the answer is true for the message at index 2 of
// that group and false for its other options. Anything that cannot be found counts as not chosen.
bool GroupChatSystem_TableBased::IsReplyChosen(int messageID) const {
    const ChatDataManager* loader = ChatDataManager::Instance();
    if (!loader) return false;
    const auto message = loader->GetMessageByID(messageID);
    if (!message) return false;
    const auto group = loader->groupDict.find(message->groupID);
    const std::optional<int> choice = RecordedChoice(message->groupID);
    // The negative test has to come before the cast below, which would turn -1 into a huge index,
    // and the end test before the iterator is used.
    if (group == loader->groupDict.end() || !choice || *choice < 0) return false;
    const auto& options = group->second->messages;
    return static_cast<std::size_t>(*choice) < options.size() &&
           options[static_cast<std::size_t>(*choice)]->messageID == messageID;
}

void GroupChatSystem_TableBased::HideOptionButtons() {
    for (const auto& button : messageOptionButtons)
        if (button) button->node()->SetActive(false);
}

// Translates the button into an option through offeredOptions_, then records, shows and applies
// the answer before the conversation goes on. A click with no open choice, or on a button beyond
// the offered options, does nothing.
void GroupChatSystem_TableBased::OnMessageOptionSelected(int buttonIndex) {
    if (!currentPlayerChoiceGroup_ || buttonIndex < 0 ||
        static_cast<std::size_t>(buttonIndex) >= offeredOptions_.size())
        return;
    const int optionIndex = offeredOptions_[static_cast<std::size_t>(buttonIndex)];
    if (static_cast<std::size_t>(optionIndex) >= currentPlayerChoiceGroup_->messages.size()) return;
    HideOptionButtons();
    // A share of its own, because effects, clock and listeners run before the method ends and the
    // member is cleared below.
    const std::shared_ptr<TableMessageGroup> group = currentPlayerChoiceGroup_;
    // Recorded first, so that a condition judged during the steps below already finds this answer
    // through IsReplyChosen.
    RecordChoice(group->groupID, optionIndex);
    const std::shared_ptr<TableChatMessage> reply = group->messages[static_cast<std::size_t>(optionIndex)];
    DisplayMessage(reply);
    // Before the clock moves, so that what the minute sets off already sees the answer.
    ChatStoryLink::ApplyEffects(reply->specialFlag);
    if (TimeManager* clock = TimeManager::Instance()) clock->AddTime(1);
    sentMessagesCount_ += 1;
    OnMessageSent.Invoke(sentMessagesCount_);
    MarkProcessed(*group);
    // Cleared only after the clock and the listeners have run: an event they trigger finds the
    // chat busy and waits its turn instead of starting in the middle of this click.
    waitingForPlayerChoice_ = false;
    currentPlayerChoiceGroup_ = nullptr;
    // With an empty queue but events waiting, a run is still needed: it skips the loop, and its
    // end starts the next event. The reply's delay is passed on so that this does not happen
    // before the reply is visible.
    if (messageGroupQueue_.empty() && pendingEvents_.empty())
        processingGroup_ = false;
    else
        StartQueueProcessing(reply->delay);
    DebugLog("玩家选择选项 {0}，已发送 {1} 条消息", optionIndex + 1, sentMessagesCount_);
}

// Builds one entry from a template, adds the parts the template lacks, and reveals it at once or
// after the message's delay. `revealNow` is for callers that have already waited out the delay;
// without it the delay would be served twice.
void GroupChatSystem_TableBased::DisplayMessage(const std::shared_ptr<TableChatMessage>& message, bool revealNow) {
    if (!message) return;
    // An image message takes the image template even when the player sent it. If the special
    // template is not set, the text template is used.
    const engine::Template* chosen = &textMessageTemplate;
    if (message->isImageMessage() && imageMessageTemplate)
        chosen = &imageMessageTemplate;
    else if (message->isPlayerMessage && playerMessageTemplate)
        chosen = &playerMessageTemplate;
    if (!*chosen) {
        Log::Error("无法找到适合的消息预制体，消息ID: {0}", message->messageID);
        return;
    }
    Node* entry = chosen->Instantiate(chatContentParent.get());
    if (!entry) return;  // no container to put it in
    auto* display = entry->GetComponent<ChatMessageDisplay>();
    if (!display) display = entry->AddComponent<ChatMessageDisplay>();
    const TimeManager* clock = TimeManager::Instance();
    display->SetMessage(*message, clock ? clock->GetCurrentTimeInMinutes() : static_cast<float>(engine::Time::time()));

    auto* fitter = entry->GetComponent<engine::SizeFitter>();
    if (!fitter) fitter = entry->AddComponent<engine::SizeFitter>();
    fitter->horizontalFit = engine::FitMode::Unconstrained;
    fitter->verticalFit = engine::FitMode::PreferredSize;
    // A template that lays out its own row (which side the bubble sits on) keeps it.
    if (!entry->GetComponent<engine::HorizontalLayoutGroup>()) {
        auto* row = entry->AddComponent<engine::HorizontalLayoutGroup>();
        row->childAlignment = engine::Alignment::UpperLeft;
        row->controlChildWidth = false;
        row->controlChildHeight = false;
        row->spacing = messageSpacing;
        row->padding = engine::Padding{10, 10, 5, 5};
    }
    // Comes after SetMessage so that the file label is the text that stays on the entry.
    if (message->messageType == kFileMessageType) MakeFileEntry(entry, message);

    historyEntries_.emplace_back(entry);
    // Recorded when the entry is made, not when it becomes visible, so a save taken during a
    // reply's delay already includes that reply.
    lastEntryMessageID_ = message->messageID;
    if (!reconstructing_ && !revealNow && message->delay > 0) {
        StartSequence(DelayedReveal(entry, message->delay));
        return;
    }
    RevealEntry(entry);
}

std::string GroupChatSystem_TableBased::FileLabel(const TableChatMessage& message, bool opened) {
    return "【文件】" + message.content + (opened ? "（已打开）" : "（点击打开）");
}

// Turns a finished entry into a clickable card. The opened state has to be worked out before the
// label is written, since the label says whether the file was opened.
void GroupChatSystem_TableBased::MakeFileEntry(Node* entry, const std::shared_ptr<TableChatMessage>& message) {
    // A file reads as a card the player can click, not as a line of chat; the whole row takes the click.
    auto* hitArea = entry->GetComponent<engine::Image>();
    if (!hitArea) hitArea = entry->AddComponent<engine::Image>();
    hitArea->color = engine::Color::Clear();
    if (auto* display = entry->GetComponent<ChatMessageDisplay>()) display->ShowAsFile();
    // A file opened before the game was saved shows as opened after a load.
    if (ChatStoryLink::EventsAlreadyFired(message->specialFlag)) openedFiles_.insert(message->messageID);
    auto* button = entry->GetComponent<engine::Button>();
    if (!button) button = entry->AddComponent<engine::Button>();
    if (auto* display = entry->GetComponent<ChatMessageDisplay>())
        if (engine::Text* label = display->contentText.get()) {
            label->SetText(FileLabel(*message, IsFileOpened(message->messageID)));
            // The text lies over the row's hit area and would otherwise be a pointer target
            // itself.
            label->raycastTarget = false;
        }
    const Ref<GroupChatSystem_TableBased> self(this);
    const Ref<Node> entryRef(entry);
    // The action shares ownership of the message, which therefore outlives a reload of the tables,
    // but holds the entry and this object by Ref, so both are tested before use.
    button->onClick.Add([self, message, entryRef] {
        if (self) self->OpenFileMessage(message, entryRef);
    });
}

void GroupChatSystem_TableBased::OpenFileMessage(const std::shared_ptr<TableChatMessage>& message,
                                                 const Ref<Node>& entry) {
    // insert() reports whether the ID was new, so the effects run on the first click and a second
    // click, or a file found opened after a load, ends here.
    if (!message || !openedFiles_.insert(message->messageID).second) return;
    if (Node* e = entry.get())
        if (auto* display = e->GetComponent<ChatMessageDisplay>())
            if (engine::Text* label = display->contentText.get()) label->SetText(FileLabel(*message, true));
    DebugLog("打开群文件: {0}", message->content);
    ChatStoryLink::ApplyEffects(message->specialFlag);
}

Sequence GroupChatSystem_TableBased::DelayedReveal(Ref<Node> entry, float delay) {
    entry->SetActive(false);
    co_await engine::WaitSeconds(delay);
    // The entry may have been destroyed during the wait, for example by ClearChatHistory in a
    // reset, which does not stop this sequence.
    if (entry) RevealEntry(entry.get());
}

// The last step for each entry, whether it appears at once or after a delay.
void GroupChatSystem_TableBased::RevealEntry(Node* entry) {
    entry->SetActive(true);
    // During a rebuild nothing is spoken; a load would otherwise read out the whole history.
    if (!reconstructing_)
        if (const auto* display = entry->GetComponent<ChatMessageDisplay>())
            engine::Speech::Announce(display->SpokenText());
    if (chatWindow && !chatWindow->activeInHierarchy()) ShowNewMessageIndicator();
    ScrollToBottom();
}

// Makes a message that is in no table and sends it through DisplayMessage like any other, so it
// also becomes an entry of the history. The avatar is left unset when the tables have no such
// character or it has no picture.
void GroupChatSystem_TableBased::AddSystemMessage(const std::string& text) {
    auto message = std::make_shared<TableChatMessage>();
    message->sender = "系统";
    message->content = text;
    message->messageType = "Text";
    message->senderColor = systemMessageColor;
    if (const ChatDataManager* loader = ChatDataManager::Instance())
        if (auto system = loader->GetCharacter("系统"); system && system->avatarSprite)
            message->avatar = system->avatarSprite;
    DisplayMessage(message);
}

void GroupChatSystem_TableBased::ShowNewMessageIndicator() {
    if (newMessageIndicator) newMessageIndicator->SetActive(true);
    if (newMessageAnimator) newMessageAnimator->SetBool("Blink", true);
}

void GroupChatSystem_TableBased::HideNewMessageIndicator() {
    if (newMessageIndicator) newMessageIndicator->SetActive(false);
    if (newMessageAnimator) newMessageAnimator->SetBool("Blink", false);
}

void GroupChatSystem_TableBased::ScrollToBottom() {
    StartSequence(ScrollToBottomSequence());
}

// The position can be set correctly only once the new entry has its size, hence the order: wait
// for the end of the frame, rebuild the layout, wait once more, then scroll.
Sequence GroupChatSystem_TableBased::ScrollToBottomSequence() {
    co_await engine::EndOfFrame();
    // Climbs to the highest ancestor below the root, so the rebuild covers the containers around
    // the chat and not just the content node.
    Node* top = chatContentParent ? chatContentParent.get() : node();
    while (top->parent() && !top->parent()->IsRoot()) top = top->parent();
    engine::LayoutRebuilder::RebuildNow(top);
    if (!chatScrollRect) co_return;
    co_await engine::EndOfFrame();
    // Tested a second time because the scroll area may have been destroyed during the wait. A
    // normalized position of 0 is the bottom.
    if (chatScrollRect) chatScrollRect->SetVerticalNormalizedPosition(0);
}

void GroupChatSystem_TableBased::OpenChatWindow() {
    if (chatWindow) chatWindow->SetActive(true);
    HideNewMessageIndicator();
    ScrollToBottom();
    DebugLog("打开群聊窗口");
}

void GroupChatSystem_TableBased::CloseChatWindow() {
    if (chatWindow) chatWindow->SetActive(false);
    DebugLog("关闭群聊窗口");
}

void GroupChatSystem_TableBased::UpdateUIInfo() {
    if (const TimeManager* clock = TimeManager::Instance()) ShowTime(clock->GetWholeMinutes());
    ShowEventProgress();
}

// Groups are kept by ID in a set, so marking one twice changes nothing. The progress text is
// refreshed here because its count depends on this set.
void GroupChatSystem_TableBased::MarkProcessed(const TableMessageGroup& group) {
    processedGroups_.insert(group.groupID);
    ShowEventProgress();
}

void GroupChatSystem_TableBased::ShowTime(int minute) {
    if (timeInfoText) timeInfoText->SetText("游戏时间: " + TimeManager::FormatMinutes(static_cast<float>(minute)));
}

// Shows processed groups out of all groups of the current event: with two of three done it ends in
// (2/3). With no current event the old text stays.
void GroupChatSystem_TableBased::ShowEventProgress() {
    if (eventInfoText && currentEvent_) {
        const auto& groups = currentEvent_->messageGroups;
        const auto processed =
            std::count_if(groups.begin(), groups.end(), [this](const auto& g) { return Processed(*g); });
        eventInfoText->SetText(fmt::format("当前: {0} ({1}/{2})", currentEvent_->eventName, processed, groups.size()));
    }
}

// Destroys whatever lies under the content node, including children that no entry refers to, and
// sets the last message back to -1, the value for no entry.
void GroupChatSystem_TableBased::ClearChatHistory() {
    if (chatContentParent)
        for (const auto& child : chatContentParent->children()) engine::Destroy(child.get());
    historyEntries_.clear();
    lastEntryMessageID_ = -1;
}

void GroupChatSystem_TableBased::ResetChatSystem() {
    DebugLog("重置群聊系统...");
    // Done before the reset notice is added below, which then stands as the first entry of the new
    // history.
    ClearChatHistory();
    triggeredEvents_.clear();
    processedGroups_.clear();
    currentEvent_ = nullptr;
    currentPlayerChoiceGroup_ = nullptr;
    processingGroup_ = false;
    waitingForPlayerChoice_ = false;
    sentMessagesCount_ = 0;
    messageGroupQueue_.clear();
    pendingEvents_.clear();
    openedFiles_.clear();
    HideOptionButtons();
    HideNewMessageIndicator();
    UpdateUIInfo();
    AddSystemMessage("群聊系统已重置");
    DebugLog("群聊系统重置完成");
    // The events the clock has already passed come again.
    if (initialized_) StartTimeCheck(false);
}

void GroupChatSystem_TableBased::ReloadData() {
    if (ChatDataManager::Instance()) StartSequence(ReloadSequence());
}

Sequence GroupChatSystem_TableBased::ReloadSequence() {
    ChatDataManager* loader = ChatDataManager::Instance();
    if (!loader) co_return;
    loader->LoadAllData();
    // Starting before the load has finished would take the lists it is about to replace.
    co_await loader->LoadingSequence();
    // If the load produced a new list object, this also clears the triggered and processed marks,
    // and the new events are checked against the clock from the beginning.
    InitializeChatSystem();
}

// A linear search that returns the option index, or nullopt for a group that was never answered,
// so that index 0 is not mistaken for no answer.
std::optional<int> GroupChatSystem_TableBased::RecordedChoice(int groupID) const {
    for (const auto& [group, option] : playerChoiceResults_)
        if (group == groupID) return option;
    return std::nullopt;
}

// Keeps one entry per group: recording option 0 and then option 2 for the same group leaves a
// single pair with 2, in its first position.
void GroupChatSystem_TableBased::RecordChoice(int groupID, int optionIndex) {
    for (auto& [group, option] : playerChoiceResults_) {
        if (group == groupID) {
            option = optionIndex;
            return;
        }
    }
    playerChoiceResults_.emplace_back(groupID, optionIndex);
}

// Writes down the facts Restore works from. Neither the queue nor the waiting events are saved as
// such; both are worked out again from the processed groups after a load.
SaveSystem::ChatSystemSaveData GroupChatSystem_TableBased::GetSaveData() const {
    SaveSystem::ChatSystemSaveData data;
    data.lastMessageID = lastEntryMessageID_;
    if (currentEvent_) data.lastEventID = currentEvent_->eventID;
    // Restore does not read this field; it refills the queue from the groups the rebuild has not
    // marked as processed.
    if (!messageGroupQueue_.empty()) data.lastGroupID = messageGroupQueue_.front()->groupID;
    for (const auto& [group, option] : playerChoiceResults_) data.playerChoices.push_back({group, option});
    // Goes through the tables, so the IDs come out in table order. Waiting events are among them,
    // since they are marked as triggered before they begin.
    if (chatEvents_)
        for (const auto& e : *chatEvents_)
            if (Triggered(*e)) data.triggeredEventIDs.push_back(e->eventID);
    data.sentMessagesCount = sentMessagesCount_;
    return data;
}

void GroupChatSystem_TableBased::LoadSaveData(const SaveSystem::ChatSystemSaveData* data) {
    if (!data) return;
    // Restoring now would stop the start-up sequence along with the others and would rebuild from
    // tables that may not be loaded. The record waits for InitializeChatSystem; a later one
    // replaces it.
    if (!initialized_ && startUp_.IsRunning()) {
        pendingRestore_ = *data;
        return;
    }
    Restore(*data);
}

// The steps depend on each other: the marks and choices must be in place before the history is
// rebuilt, and the rebuild's processed groups decide what ResumeSavedConversation queues.
void GroupChatSystem_TableBased::Restore(const SaveSystem::ChatSystemSaveData& data) {
    // First, because a group still playing or a delayed reveal would otherwise add to the history
    // that is about to be rebuilt.
    StopAllSequences();
    // While this is set, entries appear without their delay and are not spoken.
    reconstructing_ = true;
    ClearChatHistory();
    ResetToSavedProgress(data);
    const std::vector<std::shared_ptr<TableChatEvent>> ordered = EventsInTriggerOrder();
    RebuildHistory(data, ordered);
    ResumeSavedConversation(data, ordered);
    reconstructing_ = false;
    // A saved count is outside input: kept to what play can reach, so the next reply cannot overflow it.
    constexpr int kMaxPlayCount = 1 << 20;
    // For example, -5 becomes 0 and 2000000 becomes 1048576.
    sentMessagesCount_ = std::clamp(data.sentMessagesCount, 0, kMaxPlayCount);
    WatchClock();
    // Looks at once for events that are due by now but are not marked as triggered in the save.
    StartTimeCheck(true);
    Log::Info("群聊系统已从存档恢复，共重建 {0} 条消息", historyEntries_.size());
}

void GroupChatSystem_TableBased::ResetToSavedProgress(const SaveSystem::ChatSystemSaveData& data) {
    // The rebuild decides what is on offer and what is complete; nothing of the state before counts.
    waitingForPlayerChoice_ = false;
    currentPlayerChoiceGroup_ = nullptr;
    processingGroup_ = false;
    pendingEvents_.clear();
    openedFiles_.clear();
    HideOptionButtons();
    triggeredEvents_.clear();
    processedGroups_.clear();
    // Saved IDs that the current tables do not contain are dropped here, so triggeredEvents_ holds
    // known events only.
    if (chatEvents_)
        for (const auto& e : *chatEvents_)
            if (std::find(data.triggeredEventIDs.begin(), data.triggeredEventIDs.end(), e->eventID) !=
                data.triggeredEventIDs.end())
                triggeredEvents_.insert(e->eventID);
    playerChoiceResults_.clear();
    // Added through RecordChoice, so if the save has two records for one group, the later one
    // counts.
    for (const auto& record : data.playerChoices) RecordChoice(record.groupID, record.selectedIndex);
}

std::vector<std::shared_ptr<TableChatEvent>> GroupChatSystem_TableBased::EventsInTriggerOrder() const {
    if (const ChatDataManager* loader = ChatDataManager::Instance()) return loader->GetAllChatEventsSorted();
    std::vector<std::shared_ptr<TableChatEvent>> ordered;
    if (chatEvents_) {
        ordered = *chatEvents_;
        // A stable sort, so events with the same trigger time keep their table order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    }
    return ordered;
}

void GroupChatSystem_TableBased::RebuildHistory(const SaveSystem::ChatSystemSaveData& data,
                                                const std::vector<std::shared_ptr<TableChatEvent>>& ordered) {
    bool found = data.lastMessageID == -1;
    // An event passed over for its condition showed nothing; one still waiting behind the current one neither.
    const auto played = [&](const TableChatEvent& e) {
        return Triggered(e) && ChatStoryLink::ConditionHolds(e.condition, [this](int id) { return IsReplyChosen(id); });
    };
    for (const auto& e : ordered) {
        if (!played(*e)) continue;
        for (const auto& g : e->messageGroups) {
            if (g->groupType == MessageGroupType::PlayerChoiceGroup && !g->messages.empty()) {
                const std::optional<int> choice = RecordedChoice(g->groupID);
                if (choice && *choice >= 0 && static_cast<std::size_t>(*choice) < g->messages.size()) {
                    const auto& chosen = g->messages[static_cast<std::size_t>(*choice)];
                    DisplayMessage(chosen);
                    found = found || chosen->messageID == data.lastMessageID;
                    processedGroups_.insert(g->groupID);
                } else if (OfferableOptions(*g).empty()) {
                    // Nothing it could offer now: passed over, as in play.
                    processedGroups_.insert(g->groupID);
                } else {
                    // No reply yet, or one the group no longer has (the tables changed): ask again.
                    if (choice) {
                        // Removed so that conditions asking about this group, and the next save,
                        // no longer see an answer that does not exist.
                        std::erase_if(playerChoiceResults_, [&](const auto& r) { return r.first == g->groupID; });
                        DebugLog("存档中的选项 {0} 不在消息组 {1} 中，重新显示选项", *choice, g->groupID);
                    }
                    // The buttons are not shown yet; ResumeSavedConversation does that once the
                    // rebuild is over.
                    currentPlayerChoiceGroup_ = g;
                    waitingForPlayerChoice_ = true;
                }
            } else {
                for (const auto& m : g->messages) {
                    if (!WasShown(*m)) continue;
                    DisplayMessage(m);
                    found = found || m->messageID == data.lastMessageID;
                }
                processedGroups_.insert(g->groupID);
            }
            // The saved moment is reached: nothing after it had been shown.
            if (found || waitingForPlayerChoice_) return;
        }
        // The saved message was not met, for instance because the tables changed; the event that
        // was current then still marks the end of what had been shown.
        if (e->eventID == data.lastEventID) return;
    }
}

// Sets up the point at which play goes on: the current event, its remaining groups, the events
// waiting behind it, and then either the open choice or a new run.
void GroupChatSystem_TableBased::ResumeSavedConversation(const SaveSystem::ChatSystemSaveData& data,
                                                         const std::vector<std::shared_ptr<TableChatEvent>>& ordered) {
    currentEvent_ = nullptr;
    messageGroupQueue_.clear();
    if (data.lastEventID != -1 && chatEvents_) {
        for (const auto& e : *chatEvents_) {
            if (e->eventID == data.lastEventID) {
                currentEvent_ = e;
                break;
            }
        }
        // Whatever of the current event the rebuild did not show whole or answer plays again, in list order.
        if (currentEvent_)
            for (const auto& g : currentEvent_->messageGroups)
                if (!Processed(*g) && g != currentPlayerChoiceGroup_) messageGroupQueue_.push_back(g);
    }
    // Events that had become due but had not begun wait again behind the current one (their condition is
    // judged when they begin, as in play).
    for (const auto& e : ordered) {
        // The test for empty groups is needed because none_of is true for an empty list, and an
        // event with nothing to play would be taken for a waiting one.
        if (e == currentEvent_ || !Triggered(*e) || e->messageGroups.empty()) continue;
        // A single processed group shows that the rebuild went through this event, so it has begun
        // and must not be queued again.
        if (std::none_of(e->messageGroups.begin(), e->messageGroups.end(),
                         [this](const auto& g) { return Processed(*g); }))
            pendingEvents_.push_back(e);
    }

    if (waitingForPlayerChoice_ && currentPlayerChoiceGroup_) {
        // The same state in which ProcessMessageQueue leaves an open choice: the chat stays busy,
        // and the click starts the run for the groups queued above.
        processingGroup_ = true;
        ShowMessageOptions(*currentPlayerChoiceGroup_);
    } else if (!messageGroupQueue_.empty() || !pendingEvents_.empty()) {
        processingGroup_ = true;
        // Also right when only waiting events remain: the run finds an empty queue, passes the
        // loop, and starts the first of them at its end.
        StartQueueProcessing();
    }
}
