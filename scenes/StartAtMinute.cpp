#include "scenes/StartAtMinute.h"

#include <algorithm>
#include <string>
#include <vector>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "SaveSystem/Records/LogSystemSaveData.h"
#include "chat/ChatDataManager.h"
#include "chat/ChatStoryLink.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

namespace {

// The chat events due before the minute, as history: every line of those that
// play (their condition judged in order, as the replies before them set the
// variables), each reply group answered with its first option.
void CatchUpChat(GroupChatSystem_TableBased& chat, int minute) {
    std::vector<std::shared_ptr<TableChatEvent>> ordered;
    if (const ChatDataManager* loader = ChatDataManager::Instance())
        ordered = loader->GetAllChatEventsSorted();
    else if (chat.ChatEvents())
        ordered = *chat.ChatEvents();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->triggerTime < b->triggerTime; });
    SaveSystem::ChatSystemSaveData record;
    for (const auto& e : ordered) {
        if (e->triggerTime >= minute) break;
        record.triggeredEventIDs.push_back(e->eventID);
        if (!ChatStoryLink::ConditionHolds(e->condition)) continue;
        int last = -1;
        for (const auto& g : e->messageGroups) {
            if (g->messages.empty()) continue;
            if (g->groupType == MessageGroupType::PlayerChoiceGroup) {
                const auto& reply = g->messages.front();
                record.playerChoices.push_back({g->groupID, 0});
                // The reply's variables only: what it would fire (a dialog, an achievement) was not seen.
                ChatStoryLink::ApplyEffects(reply->specialFlag, false);
                last = reply->messageID;
                ++record.sentMessagesCount;
            } else {
                last = g->messages.back()->messageID;
            }
        }
        if (last != -1) {
            record.lastEventID = e->eventID;
            record.lastMessageID = last;
        }
    }
    if (record.triggeredEventIDs.empty()) return;
    chat.LoadSaveData(&record);
}

bool ChangesScene(const GameEvent& e) {
    return std::any_of(e.actions.begin(), e.actions.end(),
                       [](const EventAction& a) { return a.actionType == ActionType::ChangeScene; });
}

// Story events due before the minute are done; their variables are set, their dialogs and windows
// skipped. One that changes the scene still runs: it is how the evening ends. Returns the windows
// the skipped steps would have opened.
std::vector<std::string> CatchUpStory(EventManager& story, int minute) {
    std::vector<std::string> opened;
    std::vector<std::string> seen;
    for (const auto& e : story.allEvents) {
        if (!e || e->triggerType != EventTriggerType::TimeBased || e->triggerTime >= static_cast<float>(minute) ||
            ChangesScene(*e) || story.IsEventTriggered(e->eventID))
            continue;
        for (const EventAction& a : e->actions) {
            if (a.actionType == ActionType::SetVariable) story.SetGameVariable(a.targetID, a.parameter);
            if (a.actionType == ActionType::OpenWindow) opened.push_back(a.targetID);
        }
        seen.push_back(e->eventID);
    }
    if (seen.empty()) return opened;
    SaveSystem::EventSaveData data = story.GetSaveData();
    for (SaveSystem::EventStateData& s : data.eventStates) {
        if (std::find(seen.begin(), seen.end(), s.eventID) == seen.end()) continue;
        s.state = ToString(EventState::Completed);
        s.hasTriggered = s.isCompleted = true;
        s.actualTriggerTime = s.triggerTime;
        s.actionCompleted.assign(s.actionCompleted.size(), true);
        data.completedEventIDs.push_back(s.eventID);
    }
    story.LoadSaveData(&data);
    return opened;
}

// The segment in force at the minute (the last one opened by then) opens on the log's next check;
// the ones before it count as opened and passed.
void CatchUpLog(LogSystem_TableBased& log, int minute) {
    const auto& segments = *log.Segments();
    int inForce = -1;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i]->triggerTime <= minute) inForce = static_cast<int>(i);
    if (inForce < 1 || log.GetCurrentSegmentIndex() >= inForce) return;
    // An empty record clears what the first minute put on screen.
    const SaveSystem::LogSystemSaveData nothing;
    log.LoadSaveData(&nothing);
    // The log's check opens the first due segment not yet opened: the one in force.
    log.PassSegmentsBefore(inForce);
}

}  // namespace

void StartAtMinute::Start() {
    StartSequence(MoveClock());
}

void StartAtMinute::CatchUp(int minute) {
    if (minute <= 0) return;
    UIManager* ui = UIManager::Instance();
    // The opening hint belongs to the first minute.
    for (int i = 0; ui && ui->dialogPanel && ui->dialogPanel->activeSelf() && i < 16; ++i) ui->DismissDialog();
    std::vector<std::string> opened;
    if (EventManager* story = EventManager::Instance()) opened = CatchUpStory(*story, minute);
    if (auto* chat = engine::World::FindInCurrent<GroupChatSystem_TableBased>()) CatchUpChat(*chat, minute);
    if (auto* log = engine::World::FindInCurrent<LogSystem_TableBased>()) CatchUpLog(*log, minute);
    // The server queue is a window the player works with, not a one-off: it waits on the taskbar.
    if (ui && ui->battlefieldQueue)
        for (const std::string& name : opened)
            if (ui->GetWindow(name) == ui->battlefieldQueue.get())
                if (engine::World* world = engine::World::Current())
                    if (engine::Node* button = world->SceneRoot()->FindChild("Canvas/Taskbar/Queue"))
                        button->SetActive(true);
}

engine::Sequence StartAtMinute::MoveClock() {
    // One frame: every manager has started and subscribed to the clock by then. The chat and the
    // work log take their tables a little later; what came before is marked once they have.
    co_await engine::NextFrame();
    for (float waited = 0; minute > 0 && waited < 5; waited += engine::Time::unscaledDeltaTime()) {
        const auto* chat = engine::World::FindInCurrent<GroupChatSystem_TableBased>();
        const auto* log = engine::World::FindInCurrent<LogSystem_TableBased>();
        if ((!chat || chat->IsInitialized()) && (!log || !log->Segments()->empty())) break;
        co_await engine::NextFrame();
    }
    TimeManager* clock = TimeManager::Instance();
    if (!clock) {
        engine::Log::Warning("没有游戏时钟，无法从第 {0} 分钟开始", minute);
    } else if (const int step = minute - static_cast<int>(clock->GetCurrentTimeInMinutes()); step > 0) {
        engine::Log::Info("从第 {0} 分钟开始", minute);
        CatchUp(minute);
        clock->AddTime(step);
    }
    engine::Destroy(node());
}
