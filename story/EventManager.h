#pragma once
// Runs the story of act 1: events fired by the clock, by conditions on other
// events or on request, each running its steps as a timed sequence; story
// variables of any type; its part of the saved game.
#include <any>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "SaveSystem/Records/EventSaveData.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "SaveSystem/Records/VariableTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/io/Json.h"
#include "shell/IEventTrigger.h"
#include "story/GameEvent.h"

class TimeManager;

class EventManager : public engine::Component, public engine::SingleInstance<EventManager>, public IEventTrigger {
public:
    // Configured list, in check order; the built-in table replaces an empty one.
    std::vector<std::shared_ptr<GameEvent>> allEvents;
    bool enableDebugLog = true;

    engine::Event<const std::shared_ptr<GameEvent>&> OnEventTriggered;
    engine::Event<const std::shared_ptr<GameEvent>&> OnEventCompleted;
    engine::Event<const std::string&, const std::any&> OnVariableChanged;

    void TriggerEvent(const std::string& eventID) override;

    // Any value with a JSON form; its text is what a save stores.
    template <class T>
    void SetGameVariable(const std::string& variableName, T value) {
        using V = std::decay_t<T>;
        StoryVariable v;
        v.value = std::any(V(std::move(value)));
        v.typeName = SaveSystem::VariableTypeName<V>();
        v.toJson = [](const std::any& a) { return engine::Json::WriteValue(std::any_cast<const V&>(a)); };
        if constexpr (std::is_same_v<V, std::string>) v.isText = true;
        StoreVariable(variableName, std::move(v));
    }
    void SetGameVariable(const std::string& variableName, const char* value) {
        SetGameVariable(variableName, std::string(value ? value : ""));
    }
    // A variable without a value.
    void SetGameVariable(const std::string& variableName, std::nullptr_t);

    // The stored value when it is exactly a T; otherwise the default (no conversion).
    template <class T>
    T GetGameVariable(const std::string& variableName, T defaultValue) const {
        const StoryVariable* v = FindVariable(variableName);
        if (!v) return defaultValue;
        if (const T* p = std::any_cast<T>(&v->value)) return *p;
        return defaultValue;
    }

    // What an event has done in this playthrough, kept here by event ID: the event
    // records stay as configured or read, so a reload hands over new ones freely.
    struct EventRun {
        EventState state = EventState::Inactive;
        float actualTriggerTime = -1;  // clock minutes when the last step finished
        int actionIndex = 0;           // the next step to complete
        std::vector<bool> actionCompleted;
    };
    // The run of an event (a fresh one for an event not run).
    const EventRun& RunOf(const GameEvent& e) const;
    EventState StateOf(const GameEvent& e) const { return RunOf(e).state; }

    void ActivateEvent(const std::string& eventID);
    bool IsEventTriggered(const std::string& eventID) const;
    bool IsEventCompleted(const std::string& eventID) const;
    EventState GetEventState(const std::string& eventID) const;
    void RegisterEvent(std::shared_ptr<GameEvent> newEvent);
    void ResetEventSystem();
    std::vector<std::shared_ptr<GameEvent>> GetActiveEvents() const;
    std::vector<std::shared_ptr<GameEvent>> GetCompletedEvents() const;

    // A new list of events (the story file read again) in place of the old one:
    // states, step progress and variables carry over to the events whose ids
    // remain, as a load would restore them; steps running now stop first.
    void ReplaceEvents(std::vector<std::shared_ptr<GameEvent>> events);

    SaveSystem::EventSaveData GetSaveData() const;
    void LoadSaveData(const SaveSystem::EventSaveData* data);
    // The scene a finished event changed to when it is not the one shown: after a load, a change
    // asked for (it waits for the dialog on screen) but not made before the save. Empty when none.
    std::string SceneChangeNotMade(const std::string& activeScene) const;
    // A scene that plays a moment and then goes on by itself to `next` (an ending before act 2):
    // a change to it counts as made once the game stands in any scene it leads to.
    static void SceneLeadsTo(const std::string& scene, const std::string& next);

    // The six events installed when no list is configured.
    static std::vector<std::shared_ptr<GameEvent>> BuiltInEvents();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct StoryVariable {
        std::any value;  // empty: a variable without a value
        std::string typeName = "null";
        std::string (*toJson)(const std::any&) = nullptr;
        bool isText = false;
    };

    void InitializeEventSystem();
    void ActivateInitialEvents();
    // From step `from` on; the steps before it are taken as done (a restored event resumes).
    engine::Sequence ExecuteEventActions(std::shared_ptr<GameEvent> gameEvent, int from = 0);
    void ExecuteAction(const EventAction& action);
    // The clock's whole minute: time-based events whose time has come fire.
    void OnMinutePassed(int minute);
    void OnScheduledTimeEvent(const std::string& timePointName);
    void CheckConditionEvents();
    void StoreVariable(const std::string& variableName, StoryVariable v);
    const StoryVariable* FindVariable(const std::string& variableName) const;
    std::shared_ptr<GameEvent> Find(const std::string& eventID) const;
    EventRun& Run(const GameEvent& e);
    void Debug(const std::string& text) const;

    std::map<std::string, std::shared_ptr<GameEvent>> eventDictionary_;
    std::map<std::string, EventRun> runs_;
    // The running step sequence of each event, so a restore can take its place.
    std::map<std::string, engine::SequenceHandle> stepRuns_;
    // In the order of first writing, which is the order a save lists them.
    std::vector<std::pair<std::string, StoryVariable>> gameVariables_;

    static inline std::map<std::string, std::string> sceneLeadsTo_;

    engine::Ref<TimeManager> subscribedClock_;
    engine::EventToken scheduledToken_;
    engine::EventToken minuteToken_;
    SaveSystem::SaveRegistration savePart_;
};
