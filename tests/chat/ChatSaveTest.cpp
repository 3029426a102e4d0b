/*
 * Plays the group chat to a chosen moment, takes its save record, loads that record back and
 * compares the history, the options on offer and the counters with what a player should see. The
 * record is a plain value held by the test, so it outlives the world it came from and can be
 * loaded into a new scene, into a chat already running, or into one that has not started up yet.
 * Time moves in frames of 0.1 seconds and start-up comes after one second, so the frame counts
 * decide which state each save or load meets.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "SaveSystem/Records/ChatSystemSaveData.h"
#include "SaveSystem/Records/TimeSaveData.h"
#include "platform/io/Json.h"
#include "tests/chat/ChatRuntimeFixture.h"

using engine::LogCapture;
using Lines = std::vector<std::string>;
using SaveSystem::ChatSystemSaveData;

class ChatSaveTest : public ChatRuntimeFixture {
protected:
    // Through the JSON text, as a save file carries it.
    static ChatSystemSaveData RoundTrip(const ChatSystemSaveData& data) {
        ChatSystemSaveData back;
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot stand in
        // a function that returns one.
        EXPECT_TRUE(engine::Json::Read(engine::Json::Write(data, true), back));
        return back;
    }
    // A fresh scene whose runtime has started up (and begun the minute-0 event on its own).
    void FreshScene() {
        // The old world goes first, so nothing but the records kept by the test can carry state
        // over.
        NewWorld();
        BuildScene();
        // 11 frames are 1.1 seconds, just past the one-second wait before start-up. The chat is
        // then live, and a load has to replace what it began.
        Frames(11);
        ASSERT_TRUE(chat->IsInitialized());
    }
};

TEST_F(ChatSaveTest, SaveAtAReplyInTheSecondEventRestoresIntoAFreshRuntime) {
    BuildScene();
    Frames(21);
    Click(0);
    Frames(10);  // the second event has started and offers its reply
    ASSERT_EQ(OfferedOptions(), (Lines{"好", "不好"}));
    const ChatSystemSaveData saved = RoundTrip(chat->GetSaveData());
    // Message 6 is 老王's line that opens the second event, the last one shown before its reply
    // options.
    EXPECT_EQ(saved.lastMessageID, 6);
    EXPECT_EQ(saved.lastEventID, 2);
    EXPECT_EQ(saved.lastGroupID, -1);  // the reply group has left the queue
    ASSERT_EQ(saved.playerChoices.size(), 1u);
    EXPECT_EQ(saved.playerChoices[0].groupID, 2);
    EXPECT_EQ(saved.playerChoices[0].selectedIndex, 0);
    EXPECT_EQ(saved.triggeredEventIDs, (std::vector<int>{1, 2}));
    EXPECT_EQ(saved.sentMessagesCount, 1);
    // The clock has its own record and is restored separately, before the chat.
    const SaveSystem::TimeSaveData time = clock->GetSaveData();

    FreshScene();
    clock->LoadSaveData(&time);
    LogCapture log;
    std::vector<int> sent;
    // Subscribed on the new chat and before the load, so a rebuilt reply wrongly announced as
    // newly sent would be caught.
    chat->OnMessageSent.Add([&](int n) { sent.push_back(n); });
    chat->LoadSaveData(&saved);
    EXPECT_TRUE(log.Contains("群聊系统已从存档恢复，共重建 5 条消息"));
    const Lines rebuilt{"小美|大家好", "老王|晚上好", "我|你们好", "小美|[图]", "老王|第二场开始"};
    EXPECT_EQ(History(), rebuilt);
    EXPECT_EQ(OfferedOptions(), (Lines{"好", "不好"}));
    EXPECT_TRUE(sent.empty());
    Frames(40);  // the fresh runtime's own start of the first event was stopped for good
    EXPECT_EQ(History(false), rebuilt);

    Click(1);
    EXPECT_EQ(History().back(), "我|不好");
    // The restored count was 1, so this reply reports 2 rather than starting again at 1.
    EXPECT_EQ(sent, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 2.0f);
}

TEST_F(ChatSaveTest, SaveWhileAMessageIsPendingRebuildsItsGroupWholeAndTheEventStillEnds) {
    BuildScene();
    Frames(15);  // t = 1.5: the second message of the first group is still on its way
    const ChatSystemSaveData saved = RoundTrip(chat->GetSaveData());
    EXPECT_EQ(saved.lastMessageID, 1);
    EXPECT_EQ(saved.lastEventID, 1);
    // Group 1 is still being posted, so the record names group 2, the next one waiting in the
    // queue.
    EXPECT_EQ(saved.lastGroupID, 2);

    FreshScene();
    chat->LoadSaveData(&saved);
    // Message 2 had not appeared when the save was made, yet it is here at once: the rebuild shows
    // group 1 whole instead of waiting out the rest of its delay.
    EXPECT_EQ(History(), (Lines{"小美|大家好", "老王|晚上好"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"你们好", "我先走了"}));
    Click(0);
    // The end notice proves that the event is still under way after the load and not just redrawn.
    // The notices from before the save are not rebuilt.
    EXPECT_EQ(History(), (Lines{"小美|大家好", "老王|晚上好", "我|你们好", "小美|[图]", "系统|【开场】已结束"}));
}

TEST_F(ChatSaveTest, RebuildRulesOverARunningChat) {
    BuildScene();
    Frames(31);
    struct Case {
        const char* what;
        ChatSystemSaveData data;
        Lines history;
        Lines options;
    };
    // A choice is a pair of group ID and zero-based option index: {2, 0} means group 2 was
    // answered with 你们好, {2, 1} with 我先走了.
    const auto record = [](int lastMessage, int lastEvent, const std::vector<std::pair<int, int>>& choices,
                           std::vector<int> triggered) {
        ChatSystemSaveData d;
        d.lastMessageID = lastMessage;
        d.lastEventID = lastEvent;
        for (auto [g, i] : choices) d.playerChoices.push_back({g, i});
        d.triggeredEventIDs = std::move(triggered);
        return d;
    };
    // Group 2 has two options, so the indexes 2 and 7 match none of them and the rebuild stops at
    // the question. The second case lists its fired events as {2, 1} to show that the history
    // still runs from event 1 to event 2.
    const std::vector<Case> cases = {
        {"empty history: only the first group of the first fired event",
         record(-1, 1, {}, {1}),
         {"小美|大家好", "老王|晚上好"},
         {"你们好", "我先走了"}},
        {"saved after an event ended: every fired event up to the first open reply",
         record(0, 2, {{2, 0}}, {2, 1}),
         {"小美|大家好", "老王|晚上好", "我|你们好", "小美|[图]", "老王|第二场开始"},
         {"好", "不好"}},
        {"a reply index one past the group's options (a content update took one away) is asked again",
         record(0, 1, {{2, 2}}, {1}),
         {"小美|大家好", "老王|晚上好"},
         {"你们好", "我先走了"}},
        {"a reply the group no longer has is asked again",
         record(0, 1, {{2, 7}, {5, 1}}, {1}),
         {"小美|大家好", "老王|晚上好"},
         {"你们好", "我先走了"}},
    };
    // Each case loads over the state the previous one left, so leftovers would show up in the next
    // history.
    for (const Case& c : cases) {
        LogCapture log;
        chat->LoadSaveData(&c.data);
        EXPECT_EQ(History(false), c.history) << c.what;
        EXPECT_EQ(OfferedOptions(), c.options) << c.what;
        Frames(30);
        EXPECT_EQ(History(false), c.history) << c.what << " (nothing of the old state goes on posting)";
    }
    // The last case held {2, 7} and {5, 1}. The unusable answer is dropped so that group 2 can be
    // asked again, while the other is kept.
    EXPECT_EQ(chat->PlayerChoiceResults(), (std::vector<std::pair<int, int>>{{5, 1}}));

    // After the second case, a save gives the same record back.
    chat->LoadSaveData(&cases[1].data);
    // The loaded record said 0 for the last message. After the rebuild it is 6, taken from the
    // last line shown, and the event IDs come back as {1, 2}.
    const ChatSystemSaveData again = chat->GetSaveData();
    EXPECT_EQ(again.lastMessageID, 6);
    EXPECT_EQ(again.lastEventID, 2);
    EXPECT_EQ(again.triggeredEventIDs, (std::vector<int>{1, 2}));
    ASSERT_EQ(again.playerChoices.size(), 1u);
    EXPECT_EQ(again.playerChoices[0].groupID, 2);

    const Lines before = History(false);
    // A null record is ignored and the running chat stays as it was.
    chat->LoadSaveData(nullptr);
    EXPECT_EQ(History(false), before);
}

TEST_F(ChatSaveTest, ARecordLoadedBeforeStartUpIsAppliedWhenStartUpTakesTheTables) {
    BuildScene();
    Frames(3);
    ChatSystemSaveData data;
    data.lastMessageID = 0;
    data.lastEventID = 2;
    data.playerChoices.push_back({2, 1});
    data.triggeredEventIDs = {1, 2};
    data.sentMessagesCount = 4;
    // At 0.3 seconds there is nothing to rebuild from, so the record waits and the history stays
    // empty until start-up.
    chat->LoadSaveData(&data);
    EXPECT_FALSE(chat->IsInitialized());
    EXPECT_TRUE(History(false).empty());
    Frames(8);  // t = 1.1: start-up
    ASSERT_TRUE(chat->IsInitialized());
    EXPECT_EQ(History(false), (Lines{"小美|大家好", "老王|晚上好", "我|我先走了", "小美|[图]", "老王|第二场开始"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"好", "不好"}));
    EXPECT_EQ(chat->GetSentMessagesCount(), 4);
}

TEST_F(ChatSaveTest, OutOfRangeSentCountIsClampedBeforeTheNextReplyCountsOn) {
    BuildScene();
    Frames(21);  // the first reply is on offer
    for (const int saved : {INT_MAX, INT_MIN}) {
        ChatSystemSaveData data;
        // No choice is recorded, so the first reply is open again after each load and Click(0) has
        // something to send.
        data.lastMessageID = 1;
        data.lastEventID = 1;
        data.triggeredEventIDs = {1};
        data.sentMessagesCount = saved;
        chat->LoadSaveData(&data);
        const int restored = chat->GetSentMessagesCount();
        EXPECT_GE(restored, 0) << saved;
        // Strictly below INT_MAX, so that one more reply, and the restored + 1 expected below,
        // still fit in an int.
        EXPECT_LT(restored, INT_MAX) << saved;
        Click(0);  // the sanitizer build fails here on an overflow
        EXPECT_EQ(chat->GetSentMessagesCount(), restored + 1) << saved;
    }
}
