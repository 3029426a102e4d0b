/*
 * Checks the engine's event, random generator and log capture on their own, without a scene. The
 * event tests change the handler list while it is being called, the random tests save and restore
 * the generator's state as text, and the log test reads messages back by level. Random and Log are
 * used through static calls, so their state is shared across tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace engine;

TEST(EventTest, OrderRemovalAndAdditionWhileRaising) {
    Event<const std::string&> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // raised, after it has been assigned.
    EventToken second;
    e.Add([&](const std::string& s) {
        calls.push_back("1:" + s);
        e.Remove(second);  // removed before its turn: not called
        e.Add([&](const std::string& x) { calls.push_back("late:" + x); });
    });
    second = e.Add([&](const std::string& s) { calls.push_back("2:" + s); });
    EventToken third = e.Add([&](const std::string& s) { calls.push_back("3:" + s); });
    e.Invoke("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:a", "3:a"}));
    calls.clear();
    EXPECT_TRUE(e.Remove(third));
    EXPECT_FALSE(e.Remove(third));
    e.Invoke("b");
    // The handler added during the first raise now runs. The one added during this raise waits for
    // the next, so "late:b" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"1:b", "late:b"}));
}

TEST(EventTest, NestedRaiseAndSelfRemoval) {
    Event<int> e;
    std::vector<int> seen;
    EventToken self;
    self = e.Add([&](int v) {
        seen.push_back(v);
        e.Remove(self);
        // The handler has already removed itself, so the nested raise reaches only the other one
        // and records 12. The outer raise then goes on to that handler with 1 and records 11.
        if (v == 1) e.Invoke(2);  // nested raise inside the first one
    });
    e.Add([&](int v) { seen.push_back(10 + v); });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 12, 11}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(RandomTest, RangesAndStateRoundTrip) {
    Random::InitState(12345);
    std::set<int> seen;
    // The upper bound is excluded; 2000 draws make it practically certain that all 8 values turn
    // up.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 8);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 8);
        seen.insert(v);
        float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 8u);
    // An empty range gives its lower bound, and -3 to -2 holds only -3.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);

    const std::string state = Random::GetStateText();
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    ASSERT_TRUE(Random::SetStateText(state));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
}

TEST(RandomTest, BadStateTextIsRefusedAndLeavesTheGeneratorAlone) {
    Random::InitState(7);
    const std::string before = Random::GetStateText();
    std::string err;
    // Refused are text that is not a state object, a missing word, all words zero, a negative
    // word, and one too large for 32 bits. The state must read the same after each, so nothing may
    // be stored before every word has been checked.
    for (const char* bad : {"", "nonsense", "[]", R"({"s0":1,"s1":2,"s2":3})", R"({"s0":0,"s1":0,"s2":0,"s3":0})",
                            R"({"s0":-1,"s1":2,"s2":3,"s3":4})", R"({"s0":99999999999,"s1":2,"s2":3,"s3":4})"}) {
        EXPECT_FALSE(Random::SetStateText(bad, &err)) << bad;
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(Random::GetStateText(), before);
    }
}

TEST(LogTest, CaptureSeesLevelsAndTexts) {
    // The capture works with the console switched off. The switch is global, so it is turned back
    // on at the end for later tests.
    Log::SetConsoleEnabled(false);
    LogCapture cap;
    Log::Info("时间系统已重置");
    Log::Warning("[EventSystem] 尝试触发不存在的事件: {}", "GameStart");
    Log::Error("bad {0} at {1}", "row", 3);
    EXPECT_TRUE(cap.Contains("时间系统已重置"));
    EXPECT_EQ(cap.Texts(LogLevel::Warning), std::vector<std::string>{"[EventSystem] 尝试触发不存在的事件: GameStart"});
    EXPECT_TRUE(cap.ContainsSubstring("row at 3"));
    Log::SetConsoleEnabled(true);
}
