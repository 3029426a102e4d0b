/*
 * Checks the story events: how they are armed, fired, run step by step, saved and restored. An
 * event goes from Inactive to Active, then Triggered while its steps run, then Completed. The
 * clock's minutes and time point names, the frame update and direct calls move it along, and
 * required or blocking events can hold it back. The steps act on the other managers of the
 * fixture, so the tests look at windows, achievements, variables, scenes and the log. Definitions
 * are shared objects in allEvents, while state and progress are kept apart by ID and read through
 * StateOf and RunOf.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/io/Json.h"
#include "shell/ObjectPoolManager.h"

using engine::LogLevel;

namespace {

std::vector<std::string> Ids(const std::vector<std::shared_ptr<GameEvent>>& list) {
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e->eventID);
    return ids;
}

// The name is the ID followed by a suffix, so a log line that uses the name can be told from one
// that uses the ID. The time matters to time-based events, and manual ones leave it at 0.
std::shared_ptr<GameEvent> Event(const char* id, EventTriggerType type, std::vector<EventAction> actions = {},
                                 float time = 0) {
    auto e = std::make_shared<GameEvent>(id, std::string(id) + "名", type);
    e->actions = std::move(actions);
    e->triggerTime = time;
    return e;
}

class EventManagerTest : public StoryFixture {};

// Two of the six events are armed at once; the other four stay Inactive until something activates
// them. The start also tries to fire "GameStart", and as IDs are matched exactly, game_start does
// not answer to it.
TEST_F(EventManagerTest, EmptyListInstallsTheBuiltInTableAtFirstActivation) {
    Build();
    EXPECT_EQ(Ids(events->allEvents),
              (std::vector<std::string>{"game_start", "group_files", "main_god", "battlefield_open", "force_transition",
                                        "computer_virus"}));
    EXPECT_EQ(Ids(events->GetActiveEvents()), (std::vector<std::string>{"game_start", "computer_virus"}));
    EXPECT_TRUE(log.Contains("事件系统初始化完成，共 6 个事件"));
    EXPECT_EQ(log.Count("尝试触发不存在的事件: GameStart"), 1) << "the built-in table has no start event";
    const auto& main = *events->allEvents[2];
    // The third step waits 2 s, which the tests of delays and of restoring rely on.
    ASSERT_EQ(main.actions.size(), 3u);
    EXPECT_EQ(main.actions[2].actionType, ActionType::UnlockAchievement);
    EXPECT_EQ(main.actions[2].delay, 2.0f);
    EXPECT_EQ(events->allEvents[5]->requiredEvents, std::vector<std::string>{"group_files"});
}

// group_files has no delayed step, so one call both fires and completes it. The virus event needs
// it completed and is looked at once a frame, which is why it is still Active right after AddTime
// and fires in the next frame.
TEST_F(EventManagerTest, PlayThroughGroupFilesThenVirusThenSecondAct) {
    Build();
    clock->AddTime(30);
    EXPECT_EQ(State("group_files"), EventState::Completed) << "its steps all ran inside AddTime";
    EXPECT_TRUE(log.Contains("尝试触发不存在的事件: group_chat_event"));
    EXPECT_TRUE(log.Contains("[对话框] 群里突然弹出三条文件消息..."));
    EXPECT_EQ(State("computer_virus"), EventState::Active);

    Frames(1);
    EXPECT_EQ(State("computer_virus"), EventState::Triggered);
    EXPECT_TRUE(log.Contains("[对话框] 电脑突然蓝屏..."));
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(achievements->IsAchievementUnlocked("computer_virus"));

    // The player reads both dialogs; the scene change never takes one away unread.
    ui->DismissDialog();
    ui->DismissDialog();
    // The limit of 100 frames ends the loop if the scene does not change, so the test fails
    // instead of hanging.
    int frames = 0;
    while (!log.Contains("加载场景: SecondAct") && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "3 s of 0.1 s frames";
    EXPECT_EQ(State("computer_virus"), EventState::Completed);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
    EXPECT_EQ(EventManager::Instance(), events) << "the manager lives on into act 2";
}

// All four times lie within the 130 minutes, so one call fires them in turn. The virus event is
// not among them: its condition is met during the call, but it waits for a frame.
TEST_F(EventManagerTest, OneLongAddTimeFiresTheFourTimedEventsInTableOrder) {
    Build();
    std::vector<std::string> fired;
    events->OnEventTriggered.Add([&](const std::shared_ptr<GameEvent>& e) { fired.push_back(e->eventID); });
    clock->AddTime(130);
    EXPECT_EQ(fired, (std::vector<std::string>{"group_files", "main_god", "battlefield_open", "force_transition"}));
    EXPECT_TRUE(mainGod->activeSelf());
    EXPECT_TRUE(queue->activeSelf());
    EXPECT_TRUE(log.Contains("等玩家读完对话框再切换到场景: SecondAct"));
    // Each round first closes the open dialogs and then runs a frame, because the virus event
    // brings up a dialog of its own in a frame and the next round has to close that too.
    for (int i = 0; i < 10 && !log.Contains("加载场景: SecondAct"); ++i) {
        while (dialog->activeSelf()) ui->DismissDialog();  // the player reads them, the virus's too
        Frames(1);
    }
    EXPECT_TRUE(log.Contains("加载场景: SecondAct"));
    EXPECT_EQ(State("game_start"), EventState::Active) << "armed from the start, so the minute rule never fires it";
}

// An Inactive event cannot be fired, so it is activated first. The two steps without delay run
// inside TriggerEvent; the third waits 2 s, which is 20 frames: after 19 nothing has happened, and
// the next one runs it. The index names the step being waited for, and its flag is set once that
// step has run.
TEST_F(EventManagerTest, DelayedStepKeepsTheEventTriggeredUntilItRuns) {
    Build();
    events->ActivateEvent("main_god");
    events->TriggerEvent("main_god");
    const GameEvent& e = *events->allEvents[2];
    EXPECT_EQ(events->StateOf(e), EventState::Triggered);
    EXPECT_EQ(events->RunOf(e).actionIndex, 2);
    EXPECT_EQ(events->RunOf(e).actionCompleted, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(mainGod->activeSelf());
    Frames(19);
    EXPECT_FALSE(achievements->IsAchievementUnlocked("main_god"));
    Frames(1);
    EXPECT_EQ(events->StateOf(e), EventState::Completed);
    EXPECT_EQ(events->RunOf(e).actionCompleted, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(achievements->IsAchievementUnlocked("main_god"));
}

TEST_F(EventManagerTest, SeveralSequencesRunAtOnce) {
    // The table is filled in before the manager starts. Manual events present at that moment are
    // armed by the start, so these can be fired without ActivateEvent, unlike one registered
    // later.
    Build([](EventManager& m) {
        m.allEvents = {Event("slow", EventTriggerType::Manual, {{ActionType::SetVariable, "slow", "done", 1.0f}}),
                       Event("fast", EventTriggerType::Manual, {{ActionType::SetVariable, "fast", "done", 0.5f}})};
    });
    // The two waits run side by side: fast ends after 5 frames and slow after 10, counted from the
    // same moment. If one sequence held up the other, slow would need 15.
    events->TriggerEvent("slow");
    events->TriggerEvent("fast");
    Frames(5);
    EXPECT_EQ(State("fast"), EventState::Completed);
    EXPECT_EQ(State("slow"), EventState::Triggered);
    Frames(5);
    EXPECT_EQ(State("slow"), EventState::Completed);
    EXPECT_EQ(events->GetGameVariable<std::string>("slow", ""), "done");
}

TEST_F(EventManagerTest, EventWithoutStepsCompletesInsideTheCall) {
    Build();
    // The trigger time is taken from the clock in game minutes, so moving it to 7 lets the check
    // below tell a recorded time from a zero.
    clock->AddTime(7);
    auto e = Event("empty", EventTriggerType::Manual);
    events->RegisterEvent(e);
    EXPECT_EQ(events->StateOf(*e), EventState::Inactive) << "a registered event starts inactive";
    log.Clear();
    events->TriggerEvent("empty");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[EventSystem] 事件无法触发: empty名，状态: Inactive"});

    std::vector<std::string> order;
    // With no step to wait for, the event completes before OnEventTriggered is raised. A listener
    // to that notification can therefore find the event already Completed.
    events->OnEventCompleted.Add([&](const std::shared_ptr<GameEvent>&) { order.push_back("completed"); });
    events->OnEventTriggered.Add([&](const std::shared_ptr<GameEvent>&) { order.push_back("triggered"); });
    events->ActivateEvent("empty");
    events->TriggerEvent("empty");
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "triggered"}));
    EXPECT_EQ(events->StateOf(*e), EventState::Completed);
    EXPECT_FLOAT_EQ(events->RunOf(*e).actualTriggerTime, 7.0f);

    // The second event of the same ID is refused with a warning. The list stays at 7, the six
    // built-in events and the first "empty".
    events->RegisterEvent(Event("empty", EventTriggerType::Manual));
    EXPECT_EQ(log.Texts(LogLevel::Warning).back(), "事件已存在: empty");
    EXPECT_EQ(events->allEvents.size(), 7u);
}

// An Active event can still be refused: computer_virus lacks its requirement, gets the same log
// line as an Inactive one and keeps its state, so it can be tried again.
TEST_F(EventManagerTest, RequiredAndBlockingEventsGateFiring) {
    Build();
    log.Clear();
    events->TriggerEvent("computer_virus");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[EventSystem] 事件无法触发: 电脑中毒，状态: Active"});
    EXPECT_EQ(State("computer_virus"), EventState::Active);

    auto blocked = Event("blocked", EventTriggerType::Manual);
    // The block takes hold when game_start has completed. The refused event stays Active and does
    // not move on by itself.
    blocked->blockingEvents = {"game_start"};
    events->RegisterEvent(blocked);
    events->ActivateEvent("blocked");
    events->TriggerEvent("game_start");
    EXPECT_EQ(State("game_start"), EventState::Completed);
    events->TriggerEvent("blocked");
    EXPECT_EQ(State("blocked"), EventState::Active);

    events->TriggerEvent("nothing");
    EXPECT_EQ(log.Texts(LogLevel::Warning).back(), "尝试触发不存在的事件: nothing");
}

// A time point whose name equals an event's name activates that event but does not fire it. At
// minute 5 this arms "named", and since the minute rule takes Inactive events, minute 50 passes it
// by.
TEST_F(EventManagerTest, TimePointNamesArmWithoutFiringAndTheMinuteRuleTakesOnlyInactiveEvents) {
    Build([](EventManager& m) {
        auto named = Event("named", EventTriggerType::TimeBased, {}, 50);
        named->eventName = "111";  // the clock's time point at minute 5
        auto gated = Event("gated", EventTriggerType::TimeBased, {}, 10);
        gated->requiredEvents = {"later"};
        m.allEvents = {named, gated, Event("later", EventTriggerType::Manual)};
    });
    clock->AddTime(5);
    EXPECT_EQ(State("named"), EventState::Active);
    // This goes from 5 to 65. At minute 10 the rule arms "gated" and tries to fire it, but "later"
    // is not complete. It is now Active and out of the rule's reach, so even after "later"
    // completes it takes a direct TriggerEvent.
    clock->AddTime(60);
    EXPECT_EQ(State("named"), EventState::Active) << "armed by name, so minute 50 no longer fires it";
    EXPECT_EQ(State("gated"), EventState::Active) << "stopped by its requirement at minute 10";
    events->TriggerEvent("later");
    clock->AddTime(1);
    EXPECT_EQ(State("gated"), EventState::Active) << "later minutes do not take it up again";
    events->TriggerEvent("gated");
    EXPECT_EQ(State("gated"), EventState::Completed);
}

// The second event stays out of the count of one, yet asking for its state gives the first one's,
// because the lookup uses the ID and not the object.
TEST_F(EventManagerTest, DuplicateIdsKeepTheFirstEvent) {
    auto first = Event("dup", EventTriggerType::Manual);
    auto second = Event("dup", EventTriggerType::Manual);
    Build([&](EventManager& m) { m.allEvents = {first, second}; });
    EXPECT_TRUE(log.Contains("事件ID重复: dup"));
    events->TriggerEvent("dup");
    EXPECT_EQ(events->StateOf(*first), EventState::Completed);
    EXPECT_EQ(events->StateOf(*second), EventState::Completed) << "runs are kept by ID: the second is the first";
    EXPECT_TRUE(log.Contains("事件系统初始化完成，共 1 个事件"));
}

TEST_F(EventManagerTest, StepsReachTheirManagersAndDoNothingWithoutThem) {
    auto* pools = engine::Node::Create("Pools")->AddComponent<ObjectPoolManager>();
    engine::Template::Register("Test/Spark",
                               [](engine::Node* parent) { return engine::Node::Create("Spark", parent); });
    // The pool is registered under the name that the SpawnObject step below gives as its target.
    pools->CreatePool("spark", engine::Template::Find("Test/Spark"), 1);
    engine::Node::Create("Doomed");
    Build([](EventManager& m) {
        // Each step lists its type, target, value and delay. With all delays at 0 the whole
        // sequence ends inside TriggerEvent, and the variable set last proves that no step before
        // it stopped the run. The cast makes a type outside the enum, which is logged by its
        // number and skipped.
        m.allEvents = {Event("steps", EventTriggerType::Manual,
                             {{ActionType::PlaySound, "click", "", 0},
                              {ActionType::SpawnObject, "spark", "", 0},
                              {ActionType::DestroyObject, "Doomed", "", 0},
                              {static_cast<ActionType>(42), "", "", 0},
                              {ActionType::CloseWindow, "DialogPanel", "", 0},
                              {ActionType::SetVariable, "after", "yes", 0}})};
    });
    // The dialog is opened by hand, since otherwise the CloseWindow step would have nothing to
    // close and the check could not fail.
    dialog->SetActive(true);
    events->TriggerEvent("steps");
    EXPECT_TRUE(log.Contains("未知的动作类型: 42"));
    EXPECT_TRUE(log.Contains("[EventSystem] 执行动作: 42 -> "));
    EXPECT_TRUE(log.Contains("生成对象: spark"));
    EXPECT_EQ(engine::World::Current()->SceneRoot()->FindChild("Doomed"), nullptr);
    EXPECT_FALSE(dialog->activeSelf()) << "the window name matches without regard to case";
    EXPECT_EQ(events->GetGameVariable<std::string>("after", ""), "yes") << "the sequence went on past every step";
    EXPECT_EQ(State("steps"), EventState::Completed);

    // The user interface, the scene loader and the achievements are removed while the event
    // manager goes on. The three steps of the next event each address one of them, and the event
    // must complete all the same. The fixture's pointers to them are not to be used after this.
    engine::Destroy(ui);
    engine::Destroy(loader);
    engine::Destroy(achievements);
    events->RegisterEvent(Event("orphan", EventTriggerType::Manual,
                                {{ActionType::ShowDialog, "", "无人接收", 0},
                                 {ActionType::ChangeScene, "SecondAct", "", 0},
                                 {ActionType::UnlockAchievement, "main_god", "", 0}}));
    events->ActivateEvent("orphan");
    events->TriggerEvent("orphan");
    EXPECT_EQ(State("orphan"), EventState::Completed);
    EXPECT_FALSE(log.Contains("[对话框] 无人接收"));
}

TEST_F(EventManagerTest, DebugLinesFollowTheSwitchButWarningsStay) {
    Build();
    events->enableDebugLog = false;
    log.Clear();
    events->ActivateEvent("main_god");
    events->TriggerEvent("nothing");
    events->TriggerEvent("computer_virus");
    // With a start position of 0, rfind matches at the front of the line and nowhere else, so npos
    // means that the line does not begin with the debug prefix. The calls above cover an
    // activation, a missing event and a refused one.
    for (const auto& line : log.Texts()) EXPECT_EQ(line.rfind("[EventSystem] ", 0), std::string::npos) << line;
    EXPECT_TRUE(log.Contains("尝试触发不存在的事件: nothing"));
}

// A value is read back with the type it was stored as, and a text literal is stored so that it
// reads as std::string. For another type or an unknown name the caller's fallback is returned:
// text5 holds "5" but gives -1 when asked for as an int.
TEST_F(EventManagerTest, VariablesOfAnyTypeAndTheirLogAndNotification) {
    Build();
    std::vector<std::string> changed;
    events->OnVariableChanged.Add([&](const std::string& name, const std::any&) { changed.push_back(name); });
    events->SetGameVariable("count", 5);
    events->SetGameVariable("speed", 0.25f);
    events->SetGameVariable("who", "小明");
    events->SetGameVariable("seen", true);
    events->SetGameVariable("text5", std::string("5"));
    EXPECT_EQ(changed, (std::vector<std::string>{"count", "speed", "who", "seen", "text5"}));
    EXPECT_TRUE(log.Contains("[EventSystem] 设置变量: count = 5"));
    EXPECT_TRUE(log.Contains("[EventSystem] 设置变量: who = 小明"));
    EXPECT_EQ(events->GetGameVariable("count", 0), 5);
    EXPECT_EQ(events->GetGameVariable("speed", 0.0f), 0.25f);
    EXPECT_EQ(events->GetGameVariable<std::string>("who", ""), "小明");
    EXPECT_TRUE(events->GetGameVariable("seen", false));
    EXPECT_EQ(events->GetGameVariable("text5", -1), -1) << "no conversion between types";
    EXPECT_EQ(events->GetGameVariable("count", 0.0f), 0.0f);
    EXPECT_EQ(events->GetGameVariable("absent", 9), 9);
}

// The values are those that text can easily damage: a third needs enough digits to come back as
// the same float, and the name has quotes that must be escaped. The list and the null have no
// typed form in a save.
TEST_F(EventManagerTest, SaveWritesStatesAndVariablesThatRestoreThroughJsonText) {
    Build();
    clock->AddTime(40);  // group_files done, main_god waiting for its last step
    events->SetGameVariable("count", 5);
    events->SetGameVariable("ratio", 1.0f / 3.0f);
    events->SetGameVariable("who", "小\"明\"");
    events->SetGameVariable("seen", false);
    events->SetGameVariable("list", std::vector<int>{1, 2});
    events->SetGameVariable("nothing", nullptr);

    const SaveSystem::EventSaveData saved = events->GetSaveData();
    EXPECT_EQ(saved.completedEventIDs, std::vector<std::string>{"group_files"});
    EXPECT_EQ(saved.triggeredEventIDs, std::vector<std::string>{"main_god"});
    const SaveSystem::EventStateData& main = *saved.GetEventState("main_god");
    EXPECT_EQ(main.state, "Triggered");
    EXPECT_TRUE(main.hasTriggered);
    EXPECT_FALSE(main.isCompleted);
    EXPECT_EQ(main.triggerType, "TimeBased");
    // The index and the flags are saved with the event, so a load can go on at the third step
    // instead of starting over.
    EXPECT_EQ(main.actionIndex, 2);
    EXPECT_EQ(main.actionCompleted, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(saved.GetEventState("computer_virus")->requiredEvents, std::vector<std::string>{"group_files"});
    std::vector<std::string> types;
    for (const auto& v : saved.gameVariables) types.push_back(v.variableType);
    EXPECT_EQ(types, (std::vector<std::string>{"Int32", "Single", "String", "Boolean", "List<Int32>", "null"}));
    EXPECT_EQ(saved.gameVariables[4].variableValue, "[1,2]");
    EXPECT_EQ(saved.gameVariables[5].variableValue, "");

    SaveSystem::EventSaveData fromFile;
    // Writing the record out and reading it again makes the restore depend on what the file text
    // holds. The reset after it clears the variables, so the values checked below can come from
    // nowhere but the record.
    ASSERT_TRUE(engine::Json::Read(engine::Json::Write(saved, true), fromFile));
    events->ResetEventSystem();
    EXPECT_EQ(events->GetGameVariable("count", 0), 0);
    log.Clear();
    events->LoadSaveData(&fromFile);
    EXPECT_TRUE(log.Contains("事件系统已从存档恢复，共恢复 6 个事件状态"));
    EXPECT_EQ(State("group_files"), EventState::Completed);
    EXPECT_EQ(State("main_god"), EventState::Triggered);
    EXPECT_EQ(events->GetGameVariable("count", 0), 5);
    EXPECT_EQ(events->GetGameVariable("ratio", 0.0f), 1.0f / 3.0f);
    EXPECT_EQ(events->GetGameVariable<std::string>("who", ""), "小\"明\"");
    EXPECT_FALSE(events->GetGameVariable("seen", true));
    // A list is saved as its JSON text and returns as a std::string, so asking for a vector after
    // a load would give the fallback.
    EXPECT_EQ(events->GetGameVariable<std::string>("list", ""), "[1,2]") << "other types come back as their text";
    EXPECT_EQ(events->GetSaveData().gameVariables.size(), 6u);
}

// The record holds four entries: a finished event, one stopped before its last step, one with an
// unknown state name and one with an unknown ID. The log counts all four as restored, though the
// last belongs to no event in the table.
TEST_F(EventManagerTest, RestoreLeavesUnmentionedEventsInactiveAndResumesARunningEvent) {
    Build();
    SaveSystem::EventSaveData data;
    SaveSystem::EventStateData files;
    files.eventID = "group_files";
    files.state = "Completed";
    data.SetEventState(files);
    SaveSystem::EventStateData main;
    main.eventID = "main_god";
    main.state = "Triggered";
    main.actionIndex = 2;
    main.actionCompleted = {true, true, false};
    data.SetEventState(main);
    SaveSystem::EventStateData odd;
    odd.eventID = "battlefield_open";
    odd.state = "Running";
    data.SetEventState(odd);
    SaveSystem::EventStateData unknown;
    unknown.eventID = "not_here";
    data.SetEventState(unknown);
    // The text does not parse as an Int32. It is kept as a string under the same name, so reading
    // it as an int gives the fallback.
    SaveSystem::VariableData damaged{"count", "Int32", "abc"};
    data.gameVariables.push_back(damaged);

    events->LoadSaveData(&data);
    // Loading null must change nothing: the checks below still find the states of the record
    // loaded just before.
    events->LoadSaveData(nullptr);
    EXPECT_EQ(State("computer_virus"), EventState::Inactive);
    EXPECT_EQ(State("game_start"), EventState::Inactive);
    EXPECT_EQ(State("battlefield_open"), EventState::Inactive) << "an unknown state name";
    EXPECT_EQ(events->RunOf(*events->allEvents[2]).actionCompleted, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(events->GetGameVariable<std::string>("count", ""), "abc");
    EXPECT_TRUE(log.Contains("事件系统已从存档恢复，共恢复 4 个事件状态"));
    EXPECT_EQ(State("main_god"), EventState::Triggered) << "its last step waits for its delay again";
    // 4 s, well past the 2 s delay, which starts again from zero after the load. The virus event
    // has its requirement met all this time, but the record did not mention it, so it is Inactive
    // and the frame update leaves it alone.
    Frames(40);
    EXPECT_EQ(State("computer_virus"), EventState::Inactive) << "it can no longer fire by itself";
    EXPECT_EQ(State("main_god"), EventState::Completed) << "the step not yet done ran";
    EXPECT_TRUE(achievements->IsAchievementUnlocked("main_god"));
    int steps = 0;
    // Each step writes one such line when it runs, and adding the comparison counts the matches.
    // Three would mean that the two finished steps had run again.
    for (const std::string& line : log.Texts()) steps += line.find("执行动作") != std::string::npos;
    EXPECT_EQ(steps, 1) << "the steps done before the save stay done";
}

// The reset works out the starting states for the clock as it stands, not for minute 0: at 30 the
// time of group_files has come, so it starts out Active, while main_god, which is due later, is
// Inactive. The clock itself is not moved.
TEST_F(EventManagerTest, ResetRestoresInitialStatesAndClearsVariables) {
    Build();
    clock->AddTime(30);
    events->SetGameVariable("count", 1);
    log.Clear();
    events->ResetEventSystem();
    EXPECT_TRUE(log.Contains("[EventSystem] 事件系统已重置"));
    EXPECT_EQ(State("group_files"), EventState::Active) << "the clock stands past its time";
    EXPECT_EQ(State("main_god"), EventState::Inactive);
    EXPECT_EQ(State("computer_virus"), EventState::Active);
    EXPECT_EQ(events->GetGameVariable("count", 0), 0);
    EXPECT_FLOAT_EQ(events->RunOf(*events->allEvents[1]).actualTriggerTime, 30.0f) << "run data is kept";
}

}  // namespace
