/*
 * Tests how the game manager starts, finds its neighbours and turns counts into achievements.
 * Fakes on the same node stand in for the event and achievement systems and record the ids they
 * are asked for, while a log capture shows the order of the steps. The neighbours are found
 * through their interfaces when the node comes alive, and the start event is sent at the first
 * step of the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "shell/GameManager.h"
#include "shell/IAchievementUnlocker.h"
#include "shell/IEventTrigger.h"
#include "shell/TimeManager.h"

using engine::LogCapture;

namespace {

struct FakeEvents : engine::Component, IEventTrigger {
    std::vector<std::string> triggered;
    void TriggerEvent(const std::string& id) override { triggered.push_back(id); }
};

struct FakeAchievements : engine::Component, IAchievementUnlocker {
    std::vector<std::string> unlocked;
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
};

// A plain struct is enough here: the binding accepts a type of the test's own that has an event of
// this name, so it need not be a component.
struct FakeLogSystem {
    engine::Event<int> OnCorrectAnswer;
};
struct FakeChatSystem {
    engine::Event<int> OnMessageSent;
};

class GameManagerTest : public ::testing::Test {
protected:
    engine::World world;
    LogCapture log;
};

TEST_F(GameManagerTest, StartUpFindsItsNeighboursAndAsksForTheStartEvent) {
    GameManager* game = nullptr;
    FakeEvents* events = nullptr;
    FakeAchievements* achievements = nullptr;
    TimeManager* clock = nullptr;
    {
        // The batch holds the components back until its scope closes. Without it the manager would
        // come alive before the clock and the fakes had been added.
        engine::BuildBatch batch;
        engine::Node* n = engine::Node::Create("Managers");
        game = n->AddComponent<GameManager>();
        // The state is set to something else first, so that Playing after the step shows that the
        // start itself sets it.
        game->ChangeGameState(GameState::GameOver);
        clock = n->AddComponent<TimeManager>();
        events = n->AddComponent<FakeEvents>();
        achievements = n->AddComponent<FakeAchievements>();
    }
    EXPECT_EQ(game->timeManager.get(), clock);
    EXPECT_EQ(game->eventManager.get(), events);
    EXPECT_EQ(game->achievementSystem.get(), achievements);
    EXPECT_TRUE(events->triggered.empty()) << "the start request waits for the first activation";
    world.Step(0.1f);
    EXPECT_EQ(game->GetCurrentState(), GameState::Playing);
    EXPECT_EQ(events->triggered, std::vector<std::string>{"GameStart"});
    const auto texts = log.Texts();
    // A message that was not logged gets the position texts.size(). The comparisons run up to that
    // size, so a missing message fails as well as a wrong order.
    auto at = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("所有管理器初始化完成"), at("游戏开始！当前时间：22:00"));
    EXPECT_LT(at("游戏开始！当前时间：22:00"), at("游戏系统事件绑定准备就绪"));
    EXPECT_LT(at("游戏系统事件绑定准备就绪"), static_cast<long>(texts.size()));

    // A second manager must not take over the instance from the first.
    engine::Node::Create("Again")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), game);
}

TEST_F(GameManagerTest, AloneItIsPlayingAtOnceAndStartsWithoutNeighbours) {
    auto* game = engine::Node::Create("Game")->AddComponent<GameManager>();
    EXPECT_EQ(game->GetCurrentState(), GameState::Playing);
    EXPECT_FALSE(game->eventManager);
    world.Step(0.1f);
    EXPECT_TRUE(log.Contains("游戏系统事件绑定准备就绪"));
    game->ChangeGameState(GameState::Paused);
    EXPECT_EQ(log.Texts().back(), "游戏状态切换为：Paused");
}

TEST_F(GameManagerTest, CountBindingsUnlockFromTheTenthOn) {
    engine::Node* n = engine::Node::Create("Managers");
    auto* game = n->AddComponent<GameManager>();
    auto* achievements = n->AddComponent<FakeAchievements>();
    // The fake was added after the manager had already looked for its neighbours, so it is set by
    // hand.
    game->achievementSystem = achievements;
    FakeLogSystem logSystem;
    FakeChatSystem chat;
    game->BindLogSystemEvents(&logSystem);
    game->BindChatSystemEvents(&chat);
    // The cast gives the null pointer a type for the binding to work with; binding nothing must
    // simply do nothing.
    game->BindLogSystemEvents(static_cast<FakeLogSystem*>(nullptr));

    for (int i = 1; i <= 9; ++i) logSystem.OnCorrectAnswer.Invoke(i);
    EXPECT_TRUE(achievements->unlocked.empty());
    logSystem.OnCorrectAnswer.Invoke(10);
    // The two counts are separate: 3 messages unlock nothing although the log count has just
    // reached 10.
    chat.OnMessageSent.Invoke(3);
    chat.OnMessageSent.Invoke(10);
    EXPECT_EQ(achievements->unlocked, (std::vector<std::string>{"log_master", "chat_master"}));
    log.Clear();
    logSystem.OnCorrectAnswer.Invoke(11);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"日志成就进度：11/10"});

    // The manager's reference must notice that its target is gone; 12 is past the threshold, so a
    // stale one would be called.
    engine::Destroy(achievements);
    chat.OnMessageSent.Invoke(12);
    EXPECT_EQ(log.Texts().back(), "水群成就进度：12/10") << "without achievements only the progress is logged";
}

}  // namespace
