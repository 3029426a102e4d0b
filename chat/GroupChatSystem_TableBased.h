#pragma once
// The chat the player plays: the desktop builds it (scenes/DesktopScene.cpp).
// The unplayed scene-configured chat is in chat/unplayed/.
// The group-chat window of the act-1 desktop, driven by the chat tables: it
// starts chat events when the clock announces their minute, plays the message
// groups of other characters with their delays, offers the player's reply
// options on buttons, and saves and rebuilds its history.
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "chat/CharacterData.h"
#include "chat/TableChatEvent.h"
#include "chat/TableChatMessage.h"
#include "chat/TableMessageGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

class TimeManager;

class GroupChatSystem_TableBased : public engine::Component {
public:
    // Scene configuration.
    engine::Ref<engine::Node> chatWindow;
    engine::Ref<engine::Node> chatContentParent;
    engine::Ref<engine::ScrollView> chatScrollRect;
    engine::Ref<engine::Node> newMessageIndicator;
    engine::Ref<engine::Animator> newMessageAnimator;
    std::vector<engine::Ref<engine::Button>> messageOptionButtons;
    engine::Ref<engine::Text> timeInfoText;
    engine::Ref<engine::Text> eventInfoText;
    engine::Template textMessageTemplate;
    engine::Template imageMessageTemplate;
    engine::Template playerMessageTemplate;
    float messageSpacing = 10;
    engine::Color systemMessageColor{0.5f, 0.5f, 0.5f, 1};
    // Seconds between the starts of two events that are due together.
    float timeCheckInterval = 1;
    bool enableDebugLog = true;
    bool autoInitialize = true;
    // Developer aid: one second after start-up, start the next event regardless of the clock.
    bool testMode = false;
    float initDelay = 1;

    engine::Event<int> OnMessageSent;
    engine::Event<const std::string&> OnChatEventTriggered;
    engine::Event<const std::shared_ptr<TableChatEvent>&> OnEventStarted;
    engine::Event<const std::shared_ptr<TableChatEvent>&> OnEventCompleted;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeChatSystem();
    void TriggerChatEvent(const std::shared_ptr<TableChatEvent>& chatEvent);
    void TriggerChatEventByName(std::string_view eventName);
    void OpenChatWindow();
    void CloseChatWindow();
    int GetSentMessagesCount() const { return sentMessagesCount_; }
    const std::shared_ptr<TableChatEvent>& GetCurrentEvent() const { return currentEvent_; }
    // Start-up has taken the tables (or a reload has).
    bool IsInitialized() const { return initialized_; }
    // A conversation is under way: groups are playing or a reply is on offer.
    bool IsProcessingGroup() const { return processingGroup_; }
    bool IsWaitingForPlayerChoice() const { return waitingForPlayerChoice_; }
    // The events this chat plays, shared with the loader that read them.
    const std::shared_ptr<ChatEventList>& ChatEvents() const { return chatEvents_; }
    // The entries of the chat history, oldest first, system lines included.
    const std::vector<engine::Ref<engine::Node>>& HistoryEntries() const { return historyEntries_; }
    // Whether the event of that ID has started (or been passed over for its condition) since the last reset.
    bool IsEventTriggered(int eventID) const { return triggeredEvents_.contains(eventID); }
    // Whether the message group of that ID has played whole (or been answered or passed over).
    bool IsGroupProcessed(int groupID) const { return processedGroups_.contains(groupID); }
    // Chosen option by reply group ID, in the order the groups were first answered.
    const std::vector<std::pair<int, int>>& PlayerChoiceResults() const { return playerChoiceResults_; }
    void ReloadData();
    SaveSystem::ChatSystemSaveData GetSaveData() const;
    // Null: nothing. Before start-up has taken the tables, the record is kept
    // and applied as soon as it has.
    void LoadSaveData(const SaveSystem::ChatSystemSaveData* data);
    void ResetChatSystem();
    void ClearChatHistory();

    // Reply button `buttonIndex` was clicked (the buttons show the options on offer, in table order).
    void OnMessageOptionSelected(int buttonIndex);

    // A message of this type is a file the player can open with a click on its entry.
    static constexpr const char* kFileMessageType = "File";
    // The player clicked the entry of a file message.
    void OpenFileMessage(const std::shared_ptr<TableChatMessage>& message, const engine::Ref<engine::Node>& entry);
    bool IsFileOpened(int messageID) const { return openedFiles_.contains(messageID); }
    // Events that became due while another one was still playing, in the order they will start.
    const std::deque<std::shared_ptr<TableChatEvent>>& PendingEvents() const { return pendingEvents_; }
    // Whatever the chat is saying gives way at once: the groups still to play are dropped and an offered
    // reply is withdrawn, so the next event starts without waiting (for benchmarks and tools).
    void CutConversation();

private:
    template <class... A>
    void DebugLog(fmt::format_string<A...> f, A&&... a) const;

    engine::Sequence StartUpSequence();
    engine::Sequence ReloadSequence();
    // From start-up on, a minute the clock announces wakes the time check.
    void WatchClock();
    void StopWatchingClock();
    // `now`: the first check runs at once, else on the next frame. Then one due event starts per
    // interval until none is left; the check sleeps until the clock's next minute.
    void StartTimeCheck(bool now);
    engine::Sequence TimeCheckRun(bool now);
    // Starts the first event in table order that has not run and whose minute has come; false if none.
    bool CheckForTimeTriggers();
    void RunTestTrigger();
    void StartEvent(const std::shared_ptr<TableChatEvent>& e);
    void StartNextPendingEvent();
    bool IsBusy() const;
    void StartQueueProcessing(float startDelay = 0);
    engine::Sequence ProcessMessageQueue(float startDelay);
    engine::Sequence PlayNonPlayerGroup(std::shared_ptr<TableMessageGroup> group);
    void ShowMessageOptions(const TableMessageGroup& group);
    void HideOptionButtons();
    // `revealNow`: the caller has already waited the message's delay.
    void DisplayMessage(const std::shared_ptr<TableChatMessage>& message, bool revealNow = false);
    void MakeFileEntry(engine::Node* entry, const std::shared_ptr<TableChatMessage>& message);
    static std::string FileLabel(const TableChatMessage& message, bool opened);
    engine::Sequence DelayedReveal(engine::Ref<engine::Node> entry, float delay);
    void RevealEntry(engine::Node* entry);
    void AddSystemMessage(const std::string& text);
    void ShowNewMessageIndicator();
    void HideNewMessageIndicator();
    void ScrollToBottom();
    engine::Sequence ScrollToBottomSequence();
    bool Triggered(const TableChatEvent& e) const { return IsEventTriggered(e.eventID); }
    bool Processed(const TableMessageGroup& g) const { return IsGroupProcessed(g.groupID); }
    void MarkProcessed(const TableMessageGroup& group);
    void UpdateUIInfo();
    void ShowTime(int minute);
    void ShowEventProgress();
    // Rebuilds the history and the conversation under way from a save, in three steps below.
    void Restore(const SaveSystem::ChatSystemSaveData& data);
    void ResetToSavedProgress(const SaveSystem::ChatSystemSaveData& data);
    std::vector<std::shared_ptr<TableChatEvent>> EventsInTriggerOrder() const;
    // Shows what had been shown up to the saved message; stops at a reply still to give.
    void RebuildHistory(const SaveSystem::ChatSystemSaveData& data,
                        const std::vector<std::shared_ptr<TableChatEvent>>& ordered);
    // The current event's unplayed groups and the events due behind it play on.
    void ResumeSavedConversation(const SaveSystem::ChatSystemSaveData& data,
                                 const std::vector<std::shared_ptr<TableChatEvent>>& ordered);
    std::optional<int> RecordedChoice(int groupID) const;
    // Whether reply message `messageID` is the option the player sent in its group.
    bool IsReplyChosen(int messageID) const;
    bool LineHolds(const TableChatMessage& message) const;
    // Lines with a condition that were shown, kept as a story variable (saved with the story, which a load
    // restores before the chat): a rebuilt history shows what was shown then, not what the condition says now.
    static constexpr const char* kShownLinesVariable = "群聊:已显示的条件台词";
    static void RememberJudgedLine(const TableChatMessage& message, bool shown);
    bool WasShown(const TableChatMessage& message) const;
    // The options of a reply group whose condition holds now, as indices into its messages.
    std::vector<int> OfferableOptions(const TableMessageGroup& group) const;
    void RecordChoice(int groupID, int optionIndex);

    std::shared_ptr<TableChatEvent> currentEvent_;
    int sentMessagesCount_ = 0;
    bool processingGroup_ = false;
    bool waitingForPlayerChoice_ = false;
    std::shared_ptr<TableMessageGroup> currentPlayerChoiceGroup_;
    // Button i sends option offeredOptions_[i] of the group on offer (options may be held back by a condition).
    std::vector<int> offeredOptions_;
    std::deque<std::shared_ptr<TableMessageGroup>> messageGroupQueue_;
    std::vector<engine::Ref<engine::Node>> historyEntries_;
    // Of the newest entry: kept apart from the entry, which goes with its scene (act 2 saves the evening too).
    int lastEntryMessageID_ = -1;
    std::shared_ptr<ChatEventList> chatEvents_ = std::make_shared<ChatEventList>();
    // What has played, by event and group ID: the tables stay as they were read.
    std::set<int> triggeredEvents_;
    std::set<int> processedGroups_;
    std::shared_ptr<CharacterData> playerCharacter_;
    bool initialized_ = false;
    std::vector<std::pair<int, int>> playerChoiceResults_;
    // Rebuilding the history from a save: entries show at once, without their delays.
    bool reconstructing_ = false;
    engine::SequenceHandle startUp_;
    engine::SequenceHandle timeCheck_;
    engine::Ref<TimeManager> watchedClock_;
    engine::EventToken minuteToken_;
    engine::EventToken timeToken_;
    std::vector<engine::EventToken> buttonTokens_;
    std::optional<SaveSystem::ChatSystemSaveData> pendingRestore_;
    std::deque<std::shared_ptr<TableChatEvent>> pendingEvents_;
    std::set<int> openedFiles_;
    SaveSystem::SaveRegistration savePart_;
};
