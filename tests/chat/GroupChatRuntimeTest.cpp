/*
 * Plays the table-driven group chat in a scene built by the shared fixture and compares the
 * message list, the offered replies and the log with what a player should see. Two clocks matter:
 * frames of 0.1 s run the start-up delay, the message delays and the one-second time check, while
 * the game clock in minutes decides which events are due. A reply spends a game minute, so a click
 * can itself make the next event due. Tables and settings that differ from the defaults are put in
 * place before the chat starts, through the written CSV files and the callback given to
 * BuildScene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chat/ChatRuntimeFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using Lines = std::vector<std::string>;

class GroupChatRuntimeTest : public ChatRuntimeFixture {};

TEST_F(GroupChatRuntimeTest, PlaysAnEventWithDelaysRepliesAndTheNextEventOnTheClock) {
    BuildScene();
    LogCapture log;
    std::vector<int> sent;
    std::vector<std::string> started, completed;
    chat->OnMessageSent.Add([&](int n) { sent.push_back(n); });
    chat->OnChatEventTriggered.Add([&](const std::string& name) { started.push_back(name); });
    chat->OnEventCompleted.Add([&](const auto& e) { completed.push_back(e->eventName); });

    Frames(10);  // t = 1.0: still waiting out initDelay
    EXPECT_FALSE(chat->IsInitialized());
    Frames(1);  // t = 1.1: start-up, first time check, the minute-0 event
    EXPECT_TRUE(log.Contains("[GroupChat] 等待 1 秒后初始化..."));
    EXPECT_TRUE(log.Contains("[GroupChat] [0] 开场 (ID: 1, 触发时间: 0, 消息组数: 3)"));
    EXPECT_TRUE(log.Contains("[GroupChat] 玩家角色: 我"));
    EXPECT_TRUE(log.Contains("[GroupChat] 触发聊天事件: 开场，共 3 个消息组"));
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【开场】开始了", "小美|大家好"}));
    EXPECT_EQ(started, (std::vector<std::string>{"开场"}));

    Frames(10);  // t = 2.1: the 1 s message shows once its delay is over, then the reply is offered
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【开场】开始了", "小美|大家好", "老王|晚上好"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"你们好", "我先走了"}));
    EXPECT_TRUE(log.Contains("[GroupChat] 显示玩家选择，2 个选项"));

    chat->OnMessageOptionSelected(5);  // beyond the group: ignored
    Click(1);                          // "我先走了" has a delay of 2 s of its own
    EXPECT_EQ(sent, (std::vector<int>{1}));
    // A reply costs one game minute, and minute 1 is when the second event falls due, so from here
    // on it has to queue behind the first.
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 1.0f);
    EXPECT_TRUE(OfferedOptions().empty());
    EXPECT_TRUE(log.Contains("[GroupChat] 玩家选择选项 2，已发送 1 条消息"));
    EXPECT_EQ(chat->PlayerChoiceResults(), (std::vector<std::pair<int, int>>{{2, 1}}));
    Click(0);  // no reply on offer: ignored
    EXPECT_EQ(sent.size(), 1u);
    // The others wait until the reply is visible; the second event, due at minute 1, waits for the first.
    Frames(15);
    // t = 3.6, while the reply clicked at 2.1 shows only after its 2 s, at about 4.1. History()
    // lists what is visible and History(false) also the entries made but still hidden, hence two
    // different last lines.
    EXPECT_EQ(History().back(), "老王|晚上好");
    EXPECT_EQ(History(false).back(), "我|我先走了");
    EXPECT_EQ(chat->PendingEvents().size(), 1u);
    Frames(10);
    // t = 4.6: once the reply shows, the rest of the first event runs straight through to its end
    // notice, and the queued event follows without another wait.
    EXPECT_EQ(History(),
              (Lines{"系统| 群聊系统已连接", "系统|【开场】开始了", "小美|大家好", "老王|晚上好", "我|我先走了",
                     "小美|[图]", "系统|【开场】已结束", "系统|【第二场】开始了", "老王|第二场开始"}));
    EXPECT_EQ(completed, (std::vector<std::string>{"开场"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"好", "不好"}));

    Click(1);
    Frames(30);
    // An event that ends with a reply never shows its end notice.
    const Lines shown = History();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "系统|【第二场】已结束"), 0);
    // Still the one entry from 开场: an event that ends on a reply raises no completion signal
    // either.
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_FALSE(chat->IsProcessingGroup());
    // Minute 0 reads 22:00 and the two replies spent a minute each, which gives 22:02.
    EXPECT_EQ(timeText->text(), "游戏时间: 1Day  22:02");
    EXPECT_EQ(eventText->text(), "当前: 第二场 (2/2)");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(GroupChatRuntimeTest, OneEventPerCheckThreeButtonsForFiveOptionsAndAnEmptyReplyGroupIsSkipped) {
    // The table without the first two events, so that two events are due at once.
    WriteTables(chat_test::kCharacters,
                "id,name,time,auto,groups\n3,空事件,50,true,\n4,多选,60,true,6\n5,空回复,70,true,\"7,8\"\n",
                chat_test::kGroups, chat_test::kMessages);
    BuildScene();
    Frames(2);
    clock->AddTime(60);  // two events are due now
    LogCapture log;
    Frames(9);  // t = 1.1
    // Minutes 50 and 60 have both been reached, yet one check starts one event. 空事件 has no message
    // groups, so it leaves its start notice and nothing more, not even an end notice.
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【空事件】开始了"}));
    Frames(10);  // one interval later, the second due event
    EXPECT_EQ(History().back(), "系统|【多选】开始了");
    // Options four and five find no button and are not offered, which makes index 2 the last one a
    // click can reach.
    EXPECT_EQ(OfferedOptions(), (Lines{"选项一", "选项二", "选项三"}));
    Click(2);
    EXPECT_EQ(History().back(), "我|选项三");

    // 60 + 10 reaches minute 70 of the last event even without counting the minute the reply
    // spent.
    clock->AddTime(10);
    Frames(10);
    EXPECT_TRUE(log.Contains("[GroupChat] 选择组 7 没有选项，已跳过"));
    // Group 7 is passed over and group 8 still plays: an empty reply group neither holds the event
    // up nor costs it its end notice.
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【空事件】开始了", "系统|【多选】开始了", "我|选项三",
                                "系统|【空回复】开始了", "小美|空回复之后", "系统|【空回复】已结束"}));
    EXPECT_FALSE(chat->IsWaitingForPlayerChoice());
}

TEST_F(GroupChatRuntimeTest, TestTriggerQueuesTheNextEventBehindTheOneUnderWay) {
    BuildScene([](GroupChatSystem_TableBased& c) { c.testMode = true; });
    LogCapture log;
    Frames(21);  // start-up at 1.1, the test trigger one second later
    EXPECT_TRUE(log.Contains("[GroupChat] === 测试模式：触发第一个聊天事件 ==="));
    // The line above speaks of the first event, but the time check has already started 开场 by then,
    // so the trigger takes the next one in the table.
    EXPECT_TRUE(log.Contains("[GroupChat] 触发事件: 第二场"));
    // The first event still waits for its reply; the second starts only after it.
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【开场】开始了", "小美|大家好", "老王|晚上好"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"你们好", "我先走了"}));
    // This option has no delay of its own, unlike the 2 s of the other one, so two frames are
    // enough for the reply, the end of the first event and the start of the second.
    Click(0);
    Frames(2);
    EXPECT_EQ(History(),
              (Lines{"系统| 群聊系统已连接", "系统|【开场】开始了", "小美|大家好", "老王|晚上好", "我|你们好",
                     "小美|[图]", "系统|【开场】已结束", "系统|【第二场】开始了", "老王|第二场开始"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"好", "不好"}));
}

TEST_F(GroupChatRuntimeTest, NewMessageSignBlinksWhileTheWindowIsClosedAndOpeningScrollsToTheBottom) {
    BuildScene();
    Frames(11);
    EXPECT_FALSE(indicator->activeSelf());  // messages arrive while the window is open: no sign
    chat->CloseChatWindow();
    EXPECT_FALSE(window->activeSelf());
    // Closing alone raises no sign; it takes a message that arrives while the window is closed.
    EXPECT_FALSE(indicator->activeSelf());
    Frames(10);  // the next message arrives while it is closed
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_TRUE(animator->GetBool("Blink"));

    LogCapture log;
    chat->OpenChatWindow();
    EXPECT_TRUE(log.Contains("[GroupChat] 打开群聊窗口"));
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FALSE(animator->GetBool("Blink"));
    // Moved to the top after the window was opened, so that ending at the bottom must come from a
    // scroll done in a later frame and not from where the view already stood.
    scroll->SetVerticalNormalizedPosition(1);
    Frames(3);
    // The content has to be taller than the view, or there would be nothing to scroll and the
    // position below would prove little.
    EXPECT_LT(engine::UiLayout::LocalSize(scroll->node()).y, engine::UiLayout::LocalSize(content).y);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(GroupChatRuntimeTest, StartUpWaitsForTheTablesToFinishLoading) {
    // Three characters where the default table has four, each with a picture to load. The count of
    // 3 in the log line checked below shows that this table was the one read.
    Write("Data/Chat/Characters.csv",
          "id,name,avatar,color,isPlayer\n1,我,Images/a,,true\n2,小美,Images/b,,false\n3,老王,Images/c,,false\n");
    for (const char* p : {"Images/a", "Images/b", "Images/c"}) WritePng(p);
    LogCapture log;
    // With no start-up delay, the unfinished loading is what holds the chat back in the next two
    // frames.
    BuildScene([](GroupChatSystem_TableBased& c) { c.initDelay = 0; });
    Frames(2);
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_FALSE(chat->IsInitialized());
    Frames(10);
    EXPECT_TRUE(chat->IsInitialized());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    const auto texts = log.Texts();
    // Both searches run over the same copy of the log, so a smaller iterator means an earlier
    // line, and with it that loading ended before start-up began.
    const auto loaded = std::find(texts.begin(), texts.end(), "群聊数据加载完成: 3 个角色, 5 个事件, 14 条消息");
    const auto init = std::find(texts.begin(), texts.end(), "[GroupChat] === 开始初始化群聊系统 ===");
    ASSERT_NE(loaded, texts.end());
    EXPECT_LT(loaded, init);
    // The connection notice, the event's start notice and its first message; entries still hidden
    // would be counted too.
    EXPECT_EQ(History(false).size(), 3u);
    EXPECT_TRUE(std::ranges::all_of(loader->allMessages, [](const auto& m) { return m->avatar != nullptr; }));
}

TEST_F(GroupChatRuntimeTest, FailuresAtStartUpAndAMissingTemplate) {
    {
        LogCapture log;
        BuildScene();
        // Gone before the first frame, so the chat finds no loader when it starts up. Four seconds
        // later it has still shown nothing.
        engine::Destroy(loader->node());
        Frames(40);
        EXPECT_TRUE(log.Contains("ChatDataManager实例未找到！"));
        EXPECT_FALSE(chat->IsInitialized());
        EXPECT_TRUE(History(false).empty());
    }
    {
        // Each block has a world and a log capture of its own, so errors from one cannot be
        // counted in the next. Here the event table holds only its header line, which reads as an
        // empty list.
        NewWorld();
        Write("Data/Chat/ChatEvents.csv", "id,name,time,auto,groups\n");
        LogCapture log;
        BuildScene();
        Frames(40);
        EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{"聊天事件列表为空！"}));
        for (const char* hint :
             {"[GroupChat] 可能的原因：", "[GroupChat] 1. CSV文件路径错误", "[GroupChat] 2. CSV文件格式错误",
              "[GroupChat] 3. 数据未加载完成", "[GroupChat] 通过反射获取到 0 个事件"})
            EXPECT_TRUE(log.Contains(hint)) << hint;
        EXPECT_FALSE(chat->IsInitialized());
        EXPECT_TRUE(History(false).empty());
    }
    {
        NewWorld();
        // The block before emptied the event table, so the defaults are written again.
        WriteTables(chat_test::kCharacters, chat_test::kEvents, chat_test::kGroups, chat_test::kMessages);
        LogCapture log;
        BuildScene([](GroupChatSystem_TableBased& c) {
            c.textMessageTemplate = {};
            c.enableDebugLog = false;
        });
        // Each message without a template costs one error line and the event goes on: two system
        // notices with ID 0, then messages 1 and 2. The errors are compared before the click
        // because the end notice that follows the reply is a system message too.
        Frames(31);
        // System messages and other characters' texts have no template; the rest still shows.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (Lines{"无法找到适合的消息预制体，消息ID: 0", "无法找到适合的消息预制体，消息ID: 0",
                         "无法找到适合的消息预制体，消息ID: 1", "无法找到适合的消息预制体，消息ID: 2"}));
        EXPECT_TRUE(History(false).empty());
        EXPECT_EQ(OfferedOptions(), (Lines{"你们好", "我先走了"}));
        Click(0);
        EXPECT_EQ(History(), (Lines{"我|你们好", "小美|[图]"}));
        // enableDebugLog turns off the tagged lines only; the errors above carry no tag and came
        // through all the same.
        EXPECT_FALSE(log.ContainsSubstring("[GroupChat]"));
    }
}

TEST_F(GroupChatRuntimeTest, ResetAndReload) {
    BuildScene();
    Frames(21);
    Click(0);
    ASSERT_EQ(chat->GetSentMessagesCount(), 1);
    LogCapture log;
    chat->ResetChatSystem();
    EXPECT_EQ(History(), (Lines{"系统|群聊系统已重置"}));
    EXPECT_TRUE(
        std::ranges::none_of(*chat->ChatEvents(), [&](const auto& e) { return chat->IsEventTriggered(e->eventID); }));
    EXPECT_EQ(chat->GetSentMessagesCount(), 0);
    EXPECT_FALSE(chat->GetCurrentEvent());
    Frames(10);  // the time check still runs and starts the first event again
    // Index 0 is the reset notice, so the replayed event comes second; a reset does not repeat the
    // connection notice.
    EXPECT_EQ(History()[1], "系统|【开场】开始了");

    const auto oldEvents = chat->ChatEvents();
    log.Clear();
    chat->ReloadData();
    Frames(1);
    // Identity is compared, not contents, as the files have not changed: the chat must have let go
    // of the old list and share the loader's new one.
    EXPECT_NE(chat->ChatEvents(), oldEvents);
    EXPECT_EQ(chat->ChatEvents(), loader->ChatEvents());
    const auto texts = log.Texts();
    EXPECT_LT(std::find(texts.begin(), texts.end(), "群聊数据加载完成: 4 个角色, 5 个事件, 14 条消息"),
              std::find(texts.begin(), texts.end(), "[GroupChat] === 开始初始化群聊系统 ==="));
    // A reload runs the start-up again. If that added a second listener to the button, one click
    // would be answered twice.
    EXPECT_EQ(buttons[0]->onClick.Count(), 1u);
}

TEST_F(GroupChatRuntimeTest, AMinuteTheClockAnnouncesStartsTheEventItMadeDueOnTheNextFrame) {
    WriteTables(chat_test::kCharacters, "id,name,time,auto,groups\n3,空事件,50,true,\n", chat_test::kGroups,
                chat_test::kMessages);
    BuildScene();
    Frames(40);  // long started up, nothing due
    // The only event is due at minute 50 and the clock still stands at 0, so this single step
    // makes it due.
    clock->AddTime(50);
    EXPECT_EQ(timeText->text(), "游戏时间: 1Day  22:50") << "the label follows the announced minute at once";
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接"})) << "the click that spent the minute plays out first";
    Frames(1);
    EXPECT_EQ(History(), (Lines{"系统| 群聊系统已连接", "系统|【空事件】开始了"}));
}
