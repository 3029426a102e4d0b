#pragma once
// Jam managers on one object of a headless host, with a seeded generator and a
// captured log. Each test picks the managers it needs; the rest stay absent.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "shell/TimeManager.h"

namespace jamtest {

struct Managers {
    bool player = true;
    bool team = true;
    bool project = true;
    bool state = false;
    bool clock = false;
    bool events = false;
    bool actOneClock = false;
    bool game = false;
};

class JamFixture : public ::testing::Test {
protected:
    // Creates the managers in one construction step and runs the first frame.
    // `configure` runs after the components exist and before they wake.
    template <class Configure>
    void Build(Managers m, Configure configure) {
        {
            engine::BuildBatch batch;
            engine::Node* node = engine::Node::Create("JamManagers");
            if (m.actOneClock) actOneClock = node->AddComponent<TimeManager>();
            if (m.player) player = node->AddComponent<Jam::JamPlayerManager>();
            if (m.team) team = node->AddComponent<Jam::JamTeamManager>();
            if (m.project) project = node->AddComponent<Jam::JamProjectManager>();
            if (m.clock) clock = node->AddComponent<Jam::JamTimeManager>();
            if (m.events) events = node->AddComponent<Jam::JamEventManager>();
            if (m.state) state = node->AddComponent<Jam::JamGameStateManager>();
            if (m.game) game = node->AddComponent<Jam::JamGameManager>();
            configure();
        }
        host.Step();
    }
    void Build(Managers m = {}) {
        Build(m, [] {});
    }

    // A teammate joined to the team (the player may lead nine).
    std::shared_ptr<Jam::JamTeammateData> Join(int efficiency, int mood, Jam::JamTeammateArea area,
                                               Jam::JamAbilityArray abilities = {},
                                               Jam::JamProfessionType profession = Jam::JamProfessionType::Planning) {
        if (player) player->GetPlayerData()->management = 9;
        auto t = std::make_shared<Jam::JamTeammateData>();
        t->efficiency = efficiency;
        t->mood = mood;
        t->currentArea = area;
        t->abilities = abilities;
        t->profession = profession;
        EXPECT_TRUE(team->AddTeammate(t));
        return t;
    }

    engine::TestHost host;
    Jam::JamPlayerManager* player = nullptr;
    Jam::JamTeamManager* team = nullptr;
    Jam::JamProjectManager* project = nullptr;
    Jam::JamTimeManager* clock = nullptr;
    Jam::JamGameStateManager* state = nullptr;
    Jam::JamEventManager* events = nullptr;
    Jam::JamGameManager* game = nullptr;
    TimeManager* actOneClock = nullptr;
};

}  // namespace jamtest
