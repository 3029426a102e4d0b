#pragma once
// An act-1 desktop reduced to what story events touch: the managers on one
// object, the three windows the built-in events use, and the scene of act 2.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "shell/GameManager.h"
#include "shell/SceneLoader.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"

class StoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("SecondAct", [] { engine::Node::Create("Act2"); });
    }
    void TearDown() override { engine::SceneManager::Unregister("SecondAct"); }

    // Creates the managers like a scene load and runs the first frame.
    // `configure` may fill the event list before the manager is created.
    template <class Configure>
    void Build(Configure configure) {
        {
            engine::BuildBatch batch;
            engine::Node* desktop = engine::Node::Create("Desktop");
            dialog = engine::Node::Create("DialogPanel", desktop);
            mainGod = engine::Node::Create("MainGodPopup", desktop);
            queue = engine::Node::Create("BattlefieldQueue", desktop);
            for (engine::Node* w : {dialog, mainGod, queue}) w->SetActive(false);
            engine::Node* managers = engine::Node::Create("Managers");
            clock = managers->AddComponent<TimeManager>();
            events = managers->AddComponent<EventManager>();
            game = managers->AddComponent<GameManager>();
            achievements = managers->AddComponent<AchievementSystem>();
            ui = managers->AddComponent<UIManager>();
            ui->dialogPanel = dialog;
            ui->mainGodPopup = mainGod;
            ui->battlefieldQueue = queue;
            loader = managers->AddComponent<SceneLoader>();
            configure(*events);
        }
        world.Step(dt);
    }
    void Build() {
        Build([](EventManager&) {});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    EventState State(const char* id) const { return events->GetEventState(id); }

    static constexpr float dt = 0.1f;
    engine::World world;
    engine::LogCapture log;
    TimeManager* clock = nullptr;
    EventManager* events = nullptr;
    GameManager* game = nullptr;
    AchievementSystem* achievements = nullptr;
    UIManager* ui = nullptr;
    SceneLoader* loader = nullptr;
    engine::Node* dialog = nullptr;
    engine::Node* mainGod = nullptr;
    engine::Node* queue = nullptr;
};
