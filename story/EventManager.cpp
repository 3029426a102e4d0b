/*
 * Runs the story: events that become due by the clock, by conditions or by a direct call are
 * triggered here, and their steps are carried out in order. The GameEvent records in allEvents
 * hold the definitions, while state, step flags and completion time live in runs_ under the
 * event's id. In play, TriggerEvent moves an event to Triggered and starts ExecuteEventActions as
 * a sequence, which hands each step to ExecuteAction and ends in Completed. Saving writes these
 * run records and the story variables; restoring puts them back and resumes step lists that were
 * cut off.
 */
#include "story/EventManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "shell/AudioManager.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SceneLoader.h"
#include "shell/SceneObjects.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"
#include "story/PresentationQueue.h"

using engine::Log;

namespace {

// The time is compared with the clock in minutes. Condition-based events pass 0, as the clock
// checks skip them.
std::shared_ptr<GameEvent> MakeEvent(const char* id, const char* name, EventTriggerType type, float time,
                                     std::vector<EventAction> actions) {
    auto e = std::make_shared<GameEvent>(id, name, type);
    e->triggerTime = time;
    e->actions = std::move(actions);
    return e;
}

}  // namespace

// The default story, used by Start when no events were supplied. Each step's delay counts from the
// end of the step before it: in "computer_virus" the dialog and the achievement follow each other
// without a wait, and the scene change comes 3 seconds later. The ids are also the keys of the
// saved states, so renaming one detaches it from existing saves.
std::vector<std::shared_ptr<GameEvent>> EventManager::BuiltInEvents() {
    using A = ActionType;
    using T = EventTriggerType;
    std::vector<std::shared_ptr<GameEvent>> events;
    events.push_back(
        MakeEvent("game_start", "游戏开始", T::TimeBased, 0, {{A::ShowDialog, "", "晚上10点，开始写工作日志...", 0}}));
    events.push_back(MakeEvent(
        "group_files", "群文件消息", T::TimeBased, 30,
        {{A::TriggerEvent, "group_chat_event", "", 0}, {A::ShowDialog, "", "群里突然弹出三条文件消息...", 0}}));
    events.push_back(MakeEvent("main_god", "主神弹窗", T::TimeBased, 40,
                               {{A::ShowDialog, "", "想明白生命的意义吗？", 0},
                                {A::OpenWindow, "MainGodPopup", "", 0},
                                {A::UnlockAchievement, "main_god", "", 2}}));
    events.push_back(
        MakeEvent("battlefield_open", "战地开服", T::TimeBased, 60,
                  {{A::OpenWindow, "BattlefieldQueue", "", 0}, {A::ShowDialog, "", "战地风云6开服了！", 0}}));
    events.push_back(
        MakeEvent("force_transition", "强制转场", T::TimeBased, 120, {{A::ChangeScene, "SecondAct", "", 0}}));
    auto virus = MakeEvent("computer_virus", "电脑中毒", T::ConditionBased, 0,
                           {{A::ShowDialog, "", "电脑突然蓝屏...", 0},
                            {A::UnlockAchievement, "computer_virus", "", 0},
                            {A::ChangeScene, "SecondAct", "", 3}});
    // Refers to an event by its id, so it must match the "group_files" entry above.
    virus->requiredEvents = {"group_files"};
    events.push_back(std::move(virus));
    return events;
}

void EventManager::Debug(const std::string& text) const {
    if (enableDebugLog) Log::Info("[EventSystem] " + text);
}

// The event table is built before the save callbacks are registered, because restoring looks
// events up in it. If the claim on the single instance fails, neither happens.
void EventManager::Awake() {
    if (!ClaimInstance(true)) return;
    InitializeEventSystem();
    savePart_ = SaveSystem::SaveRegistry::Register(
        *this, {.key = "eventData",
                .collect = [this](SaveSystem::GameSaveData& d) { d.eventData = GetSaveData(); },
                .restore = [this](const SaveSystem::GameSaveData& d) { LoadSaveData(&d.eventData); },
                .reset = [this] { ResetEventSystem(); }});
}

void EventManager::Start() {
    if (TimeManager* clock = TimeManager::Instance()) {
        // Remembered together with the tokens, so that OnDestroy unsubscribes from the very clock
        // that issued them and not from whichever one is the instance by then.
        subscribedClock_ = clock;
        // The handlers capture this reference and test it before each call, so one that fires
        // after the manager is gone does nothing.
        engine::Ref<EventManager> self(this);
        scheduledToken_ = clock->OnScheduledEvent.Add([self](const std::string& name) {
            if (self) self->OnScheduledTimeEvent(name);
        });
        minuteToken_ = clock->OnMinutePassed.Add([self](int minute) {
            if (self) self->OnMinutePassed(minute);
        });
    }
    // Awake has already initialised with an empty list in this case, so the tables are built a
    // second time from the built-in events.
    if (allEvents.empty()) {
        allEvents = BuiltInEvents();
        InitializeEventSystem();
    }
}

void EventManager::OnDestroy() {
    if (TimeManager* clock = subscribedClock_.get()) {
        clock->OnScheduledEvent.Remove(scheduledToken_);
        clock->OnMinutePassed.Remove(minuteToken_);
    }
}

void EventManager::Update() {
    CheckConditionEvents();
}

// Starts from a clean slate: run records and variables are dropped, so a caller that wants to keep
// them must take them out first, as ReplaceEvents does. Null entries are skipped. Of two events
// with the same id the first goes into the dictionary, and lookups by id reach that one.
void EventManager::InitializeEventSystem() {
    eventDictionary_.clear();
    runs_.clear();
    gameVariables_.clear();
    for (const auto& e : allEvents) {
        if (!e) continue;
        if (eventDictionary_.count(e->eventID) > 0) {
            Log::Warning("事件ID重复: " + e->eventID);
            continue;
        }
        eventDictionary_.emplace(e->eventID, e);
    }
    ActivateInitialEvents();
    Log::Info("事件系统初始化完成，共 {0} 个事件", eventDictionary_.size());
}

// Condition-based events start Active, which lets CheckConditionEvents look at them in each
// update. A time-based event starts Active if the clock has already reached its time; with the
// clock at 35 minutes, "group_files" (30) is Active and "main_god" (40) is Inactive. Without a
// clock all time-based events start Inactive.
void EventManager::ActivateInitialEvents() {
    const TimeManager* clock = TimeManager::Instance();
    for (const auto& e : allEvents) {
        if (!e) continue;
        if (e->triggerType != EventTriggerType::TimeBased)
            Run(*e).state = EventState::Active;
        else
            Run(*e).state =
                clock && clock->GetCurrentTimeInMinutes() >= e->triggerTime ? EventState::Active : EventState::Inactive;
    }
    Log::Info("初始事件激活完成");
}

// Creates the record on first use, so writers need no separate insertion. Readers that must not
// add one use RunOf, which answers with a shared default record instead.
EventManager::EventRun& EventManager::Run(const GameEvent& e) {
    return runs_[e.eventID];
}

const EventManager::EventRun& EventManager::RunOf(const GameEvent& e) const {
    static const EventRun kNotRun;
    const auto it = runs_.find(e.eventID);
    return it == runs_.end() ? kNotRun : it->second;
}

std::shared_ptr<GameEvent> EventManager::Find(const std::string& eventID) const {
    auto it = eventDictionary_.find(eventID);
    return it == eventDictionary_.end() ? nullptr : it->second;
}

// The common entry for the clock, the conditions, other events' steps and outside callers. An
// unknown id is logged and ignored, and CanTrigger has the final say. The state becomes Triggered
// before the steps start, so the condition check, which looks for Active events, does not start
// them again. The running sequence is kept under the event's id because a restore or a replacement
// of the events has to stop it.
void EventManager::TriggerEvent(const std::string& eventID) {
    std::shared_ptr<GameEvent> e = Find(eventID);
    if (!e) {
        Log::Warning("尝试触发不存在的事件: " + eventID);
        return;
    }
    if (!e->CanTrigger()) {
        Debug(fmt::format("事件无法触发: {0}，状态: {1}", e->eventName, ToString(StateOf(*e))));
        return;
    }
    Run(*e).state = EventState::Triggered;
    Debug("事件触发: " + e->eventName);
    stepRuns_[e->eventID] = StartSequence(ExecuteEventActions(e));
    OnEventTriggered.Invoke(e);
}

// Carries out the steps from index `from` on; a fresh run starts at 0, a resumed one later. The
// steps before `from` are marked done at once, so a save made during a resumed run is as complete
// as one made during the first. The event is held by shared pointer because the sequence can
// outlast its entry in allEvents.
engine::Sequence EventManager::ExecuteEventActions(std::shared_ptr<GameEvent> gameEvent, int from) {
    Run(*gameEvent).actionIndex = from;
    Run(*gameEvent).actionCompleted.assign(static_cast<std::size_t>(from), true);
    // Copied: a listener of a step may edit the event's list while this runs.
    const std::vector<EventAction> actions = gameEvent->actions;
    for (std::size_t i = static_cast<std::size_t>(from); i < actions.size(); ++i) {
        const EventAction& action = actions[i];
        // Entered as not done before the wait, so a save made during the delay shows this step as
        // the first one still to run.
        Run(*gameEvent).actionCompleted.push_back(false);
        if (action.delay > 0) co_await engine::WaitSeconds(action.delay);
        ExecuteAction(action);
        // Looked up again: a restore or a second run of the same event may have replaced the flags meanwhile.
        EventRun& run = Run(*gameEvent);
        const auto index = static_cast<std::size_t>(run.actionIndex);
        if (run.actionIndex >= 0 && index < run.actionCompleted.size()) run.actionCompleted[index] = true;
        ++run.actionIndex;
    }
    // Reached at once when `from` equals the number of steps, so an event saved after its last
    // step still completes. Completed means that the steps were handed over: nothing here waits
    // for a dialog to be read or a scene to load. The recorded time is that of completion, or 0
    // without a clock.
    const TimeManager* clock = TimeManager::Instance();
    EventRun& run = Run(*gameEvent);
    run.state = EventState::Completed;
    run.actualTriggerTime = clock ? clock->GetCurrentTimeInMinutes() : 0.0f;
    OnEventCompleted.Invoke(gameEvent);
}

// Sends one step to the system responsible for it. A step whose system has no instance is passed
// over silently and the event goes on. Most steps use targetID; a dialog takes its text from
// parameter, and a variable uses both, as name and value.
void EventManager::ExecuteAction(const EventAction& action) {
    Debug(fmt::format("执行动作: {0} -> {1}", ToString(action.actionType), action.targetID));
    switch (action.actionType) {
        // Dialogs, windows and scene changes go through the queue where there is one, so that
        // each is seen in story order and none covers another.
        case ActionType::ShowDialog:
            if (PresentationQueue* queue = PresentationQueue::Instance())
                queue->ShowDialog(action.parameter);
            else if (UIManager* ui = UIManager::Instance())
                ui->ShowDialog(action.parameter);
            return;
        case ActionType::PlaySound:
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(action.targetID);
            return;
        case ActionType::ChangeScene:
            if (PresentationQueue* queue = PresentationQueue::Instance())
                queue->ChangeScene(action.targetID);
            else if (SceneLoader* loader = SceneLoader::Instance())
                loader->LoadScene(action.targetID);
            return;
        case ActionType::UnlockAchievement:
            if (AchievementSystem* achievements = AchievementSystem::Instance())
                achievements->UnlockAchievement(action.targetID);
            return;
        case ActionType::TriggerEvent:
            // The other event gets a sequence of its own, so the current one does not wait for its
            // steps.
            TriggerEvent(action.targetID);
            return;
        case ActionType::SetVariable:
            SetGameVariable(action.targetID, action.parameter);
            return;
        case ActionType::OpenWindow:
            if (PresentationQueue* queue = PresentationQueue::Instance())
                queue->OpenWindow(action.targetID);
            else if (UIManager* ui = UIManager::Instance())
                ui->OpenWindow(action.targetID);
            return;
        case ActionType::CloseWindow:
            // Unlike the steps above, closing addresses both: the queue is told to forget the
            // window and the UI manager closes it directly, without waiting for a turn.
            if (PresentationQueue* queue = PresentationQueue::Instance()) queue->ForgetWindow(action.targetID);
            if (UIManager* ui = UIManager::Instance()) ui->CloseWindow(action.targetID);
            return;
        case ActionType::SpawnObject:
            if (ObjectPoolManager* pool = ObjectPoolManager::Instance()) pool->SpawnObject(action.targetID);
            return;
        case ActionType::DestroyObject:
            if (engine::Node* target = SceneObjects::FindActive(action.targetID)) engine::Destroy(target);
            return;
    }
    Log::Warning("未知的动作类型: {0}", static_cast<int>(action.actionType));
}

// Activates and triggers the time-based events that are due and still Inactive. The comparison
// accepts times already passed, so an event is not lost if its exact minute never arrives:
// "main_god" at 40 is also caught by minute 42. Events already Active, Triggered or Completed are
// left alone, which keeps later minutes from repeating them.
void EventManager::OnMinutePassed(int minute) {
    const auto minutes = static_cast<float>(minute);
    // A snapshot: steps may register events while this loop runs.
    const std::vector<std::shared_ptr<GameEvent>> events = allEvents;
    for (const auto& e : events) {
        if (!e || e->triggerType != EventTriggerType::TimeBased || StateOf(*e) != EventState::Inactive ||
            e->triggerTime > minutes)
            continue;
        Run(*e).state = EventState::Active;
        TriggerEvent(e->eventID);
        Debug("时间事件激活: " + e->eventName + " 在 " + TimeManager::FormatMinutes(minutes));
    }
}

// Matches the time point against the event's display name, not its id, and stops at the first hit.
// The event is made Active here but not triggered.
void EventManager::OnScheduledTimeEvent(const std::string& timePointName) {
    for (const auto& e : allEvents) {
        if (!e || e->eventName != timePointName || e->triggerType != EventTriggerType::TimeBased) continue;
        Run(*e).state = EventState::Active;
        Debug("时间事件激活: " + timePointName);
        return;
    }
}

void EventManager::CheckConditionEvents() {
    // A snapshot for the same reason as in OnMinutePassed: what TriggerEvent sets off may register
    // events and move the list.
    const std::vector<std::shared_ptr<GameEvent>> events = allEvents;
    for (const auto& e : events)
        if (e && e->triggerType == EventTriggerType::ConditionBased && StateOf(*e) == EventState::Active &&
            e->CanTrigger())
            TriggerEvent(e->eventID);
}

// Stores an empty value: the variable exists and is found by name, but holds nothing.
void EventManager::SetGameVariable(const std::string& variableName, std::nullptr_t) {
    StoreVariable(variableName, StoryVariable{});
}

// Overwrites a variable in place or appends a new one, so the list keeps the order of first
// assignment. Listeners are called after the value is stored, and so see the new value when they
// look it up.
void EventManager::StoreVariable(const std::string& variableName, StoryVariable v) {
    auto it = std::find_if(gameVariables_.begin(), gameVariables_.end(),
                           [&](const auto& entry) { return entry.first == variableName; });
    if (it == gameVariables_.end()) {
        gameVariables_.emplace_back(variableName, std::move(v));
        it = std::prev(gameVariables_.end());
    } else {
        it->second = std::move(v);
    }
    // Copied: a listener may write variables again and move the list.
    const std::any value = it->second.value;
    const StoryVariable& stored = it->second;
    // The log text is made before the listeners run, because `stored` points into the list they
    // may move. An empty value gives empty text, text is used as it is, and other types go through
    // their JSON form.
    const std::string text = !stored.value.has_value() ? std::string()
                             : stored.isText           ? std::any_cast<const std::string&>(stored.value)
                                                       : stored.toJson(stored.value);
    OnVariableChanged.Invoke(variableName, value);
    Debug(fmt::format("设置变量: {0} = {1}", variableName, text));
}

const EventManager::StoryVariable* EventManager::FindVariable(const std::string& variableName) const {
    for (const auto& [name, v] : gameVariables_)
        if (name == variableName) return &v;
    return nullptr;
}

// Sets the state whatever it was before, so a Completed event becomes Active again. A
// condition-based one is then considered at the next update; an unknown id is ignored.
void EventManager::ActivateEvent(const std::string& eventID) {
    std::shared_ptr<GameEvent> e = Find(eventID);
    if (!e) return;
    Run(*e).state = EventState::Active;
    Debug("手动激活事件: " + eventID);
}

// A Completed event counts as triggered too, so this stays true after the steps have ended.
bool EventManager::IsEventTriggered(const std::string& eventID) const {
    std::shared_ptr<GameEvent> e = Find(eventID);
    return e && (StateOf(*e) == EventState::Triggered || StateOf(*e) == EventState::Completed);
}

bool EventManager::IsEventCompleted(const std::string& eventID) const {
    std::shared_ptr<GameEvent> e = Find(eventID);
    return e && StateOf(*e) == EventState::Completed;
}

EventState EventManager::GetEventState(const std::string& eventID) const {
    std::shared_ptr<GameEvent> e = Find(eventID);
    return e ? StateOf(*e) : EventState::Inactive;
}

// Refuses null and an id already in use, leaving the existing event untouched. The new event goes
// into both the list and the dictionary: the clock and condition checks walk the list,
// TriggerEvent looks in the dictionary.
void EventManager::RegisterEvent(std::shared_ptr<GameEvent> newEvent) {
    if (!newEvent) return;
    if (eventDictionary_.count(newEvent->eventID) > 0) {
        Log::Warning("事件已存在: " + newEvent->eventID);
        return;
    }
    allEvents.push_back(newEvent);
    eventDictionary_.emplace(newEvent->eventID, newEvent);
    Debug("注册新事件: " + newEvent->eventName);
}

// Exchanges the definitions while the story keeps its progress. The order matters: progress is
// taken first because InitializeEventSystem clears it, the old sequences are stopped before their
// events go, and loading then matches the kept states to the new events by id. An event caught in
// the middle of its steps continues with the new record's steps from the first one not done.
void EventManager::ReplaceEvents(std::vector<std::shared_ptr<GameEvent>> events) {
    const SaveSystem::EventSaveData kept = GetSaveData();
    // A running step list belongs to an old record: it would finish the old event, not the new one.
    for (auto& [id, run] : stepRuns_) StopSequence(run);
    stepRuns_.clear();
    allEvents = std::move(events);
    InitializeEventSystem();
    LoadSaveData(&kept);
}

void EventManager::ResetEventSystem() {
    for (const auto& e : allEvents)
        if (e) Run(*e).state = EventState::Inactive;
    ActivateInitialEvents();
    gameVariables_.clear();
    Debug("事件系统已重置");
}

std::vector<std::shared_ptr<GameEvent>> EventManager::GetActiveEvents() const {
    std::vector<std::shared_ptr<GameEvent>> out;
    for (const auto& e : allEvents)
        if (e && StateOf(*e) == EventState::Active) out.push_back(e);
    return out;
}

std::vector<std::shared_ptr<GameEvent>> EventManager::GetCompletedEvents() const {
    std::vector<std::shared_ptr<GameEvent>> out;
    for (const auto& e : allEvents)
        if (e && StateOf(*e) == EventState::Completed) out.push_back(e);
    return out;
}

void EventManager::SceneLeadsTo(const std::string& scene, const std::string& next) {
    sceneLeadsTo_[scene] = next;
}

// Returns the target of the first scene-change step of a Completed event that the active scene
// does not account for, or an empty string. Such a step only hands over its request, so an event
// can be Completed while the change is still to come.
std::string EventManager::SceneChangeNotMade(const std::string& activeScene) const {
    // A change counts as made if the active scene is the target or can be reached from it along
    // the recorded links. With the single link "SecondAct" to "Ending" and "Ending" active, the
    // first pass compares "SecondAct", the second finds "Ending". With n links there are at most n
    // + 1 comparisons, enough for the longest chain without a circle.
    const auto made = [&](const std::string& target) {
        std::string scene = target;
        // Bounded: a chain written in a circle ends too.
        for (std::size_t i = 0; i <= sceneLeadsTo_.size(); ++i) {
            if (scene == activeScene) return true;
            const auto next = sceneLeadsTo_.find(scene);
            if (next == sceneLeadsTo_.end()) return false;
            scene = next->second;
        }
        return false;
    };
    for (const auto& e : allEvents) {
        if (!e || StateOf(*e) != EventState::Completed) continue;
        for (const EventAction& a : e->actions)
            if (a.actionType == ActionType::ChangeScene && !a.targetID.empty() && !made(a.targetID)) return a.targetID;
    }
    return {};
}

// Writes one state record per event, in list order, and then the variables. The two id lists
// exclude each other: a Completed event appears in completedEventIDs alone, although its record
// has hasTriggered set as well.
SaveSystem::EventSaveData EventManager::GetSaveData() const {
    SaveSystem::EventSaveData data;
    for (const auto& e : allEvents) {
        if (!e) continue;
        SaveSystem::EventStateData s;
        s.eventID = e->eventID;
        s.eventName = e->eventName;
        const EventRun& run = RunOf(*e);
        s.state = ToString(run.state);
        s.hasTriggered = run.state == EventState::Triggered || run.state == EventState::Completed;
        s.isCompleted = run.state == EventState::Completed;
        s.triggerType = ToString(e->triggerType);
        s.triggerTime = e->triggerTime;
        s.requiredEvents = e->requiredEvents;
        s.actualTriggerTime = run.actualTriggerTime;
        s.actionIndex = run.actionIndex;
        s.actionCompleted = run.actionCompleted;
        data.eventStates.push_back(std::move(s));
        if (run.state == EventState::Completed)
            data.completedEventIDs.push_back(e->eventID);
        else if (run.state == EventState::Triggered)
            data.triggeredEventIDs.push_back(e->eventID);
    }
    for (const auto& [name, v] : gameVariables_) {
        SaveSystem::VariableData d;
        d.variableName = name;
        d.variableType = v.typeName;
        if (v.value.has_value()) d.variableValue = v.toJson(v.value);
        data.gameVariables.push_back(std::move(d));
    }
    return data;
}

// Null changes nothing. Otherwise all events first become Inactive, so one that the save does not
// mention ends up Inactive, and saved ids without a matching event are skipped. A state text that
// cannot be parsed leaves the event Inactive too.
void EventManager::LoadSaveData(const SaveSystem::EventSaveData* data) {
    if (!data) return;
    for (const auto& e : allEvents)
        if (e) Run(*e).state = EventState::Inactive;
    for (const SaveSystem::EventStateData& s : data->eventStates) {
        auto it = std::find_if(allEvents.begin(), allEvents.end(),
                               [&](const auto& e) { return e && e->eventID == s.eventID; });
        if (it == allEvents.end()) continue;
        const GameEvent& e = **it;
        EventRun& run = Run(e);
        if (auto state = ParseEventState(s.state)) run.state = *state;
        run.actualTriggerTime = s.actualTriggerTime;
        run.actionIndex = s.actionIndex;
        run.actionCompleted = s.actionCompleted;
        // Saved while its steps ran (the new day's auto-save lands in the evening's last
        // wait): the steps not yet done run again from the first of them, else the
        // event would stay running for ever and what it leads to (act 2) never come.
        if (run.state == EventState::Triggered) {
            // The first false flag is the first step not done; if there is none, the search ends
            // at the number of flags. "computer_virus" saved during its last wait has true, true,
            // false, so `from` is 2 and the scene change runs after its full 3 seconds again. The
            // minimum keeps the index within an event that now has fewer steps.
            const auto done = std::find(run.actionCompleted.begin(), run.actionCompleted.end(), false);
            const int from = static_cast<int>(std::min<std::ptrdiff_t>(done - run.actionCompleted.begin(),
                                                                       static_cast<std::ptrdiff_t>(e.actions.size())));
            // Stopped first, or two sequences would carry out the same event's steps side by side.
            // Resuming does not raise OnEventTriggered again; OnEventCompleted follows at the end
            // as usual.
            if (auto run = stepRuns_.find(e.eventID); run != stepRuns_.end()) StopSequence(run->second);
            stepRuns_[e.eventID] = StartSequence(ExecuteEventActions(*it, from));
        }
    }
    gameVariables_.clear();
    for (const SaveSystem::VariableData& d : data->gameVariables) {
        // Reads the saved text as type T, so that the variable gets back the type it was saved
        // with. The type is chosen below by name, and a name not listed there keeps the value as
        // text.
        auto readBack = [&]<class T>() {
            auto value = engine::Json::ReadValue<T>(d.variableValue);
            if (value) {
                SetGameVariable(d.variableName, std::move(value).value());
                return;
            }
            // A damaged value is kept as its text rather than failing the whole restore.
            Log::Warning("变量存档值无法读取: {0} ({1})，按文本恢复", d.variableName, d.variableType);
            SetGameVariable(d.variableName, d.variableValue);
        };
        // Whichever build wrote the file, its type names read as ours.
        const std::string type = SaveSystem::CanonicalVariableTypeName(d.variableType);
        if (type == "Int32")
            readBack.template operator()<int>();
        else if (type == "Single")
            readBack.template operator()<float>();
        else if (type == "String")
            readBack.template operator()<std::string>();
        else if (type == "Boolean")
            readBack.template operator()<bool>();
        else
            SetGameVariable(d.variableName, d.variableValue);
    }
    Log::Info("事件系统已从存档恢复，共恢复 {0} 个事件状态", data->eventStates.size());
}
