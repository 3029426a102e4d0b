#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Jam/IJamTipScreen.h"
#include "Jam/JamGameManager.h"
#include "JamFixture.h"
#include "platform/core/Random.h"
#include "platform/io/DataFolder.h"

using namespace Jam;
using engine::LogLevel;
using Area = JamTeammateArea;

namespace {

class FakeTips : public engine::Component, public IJamTipScreen {
public:
    void Awake() override { IJamTipScreen::Register(this, this); }
    void ShowTip(const std::string& message, float duration) override {
        tips.push_back(message);
        lastDuration = duration;
    }
    std::vector<std::string> tips;
    float lastDuration = 0;
};

class JamGameManagerTest : public jamtest::JamFixture {
protected:
    void SetUp() override {
        Build({.state = true, .clock = true, .events = true, .game = true}, [this] {
            tips = engine::Node::Create("Tips")->AddComponent<FakeTips>();
            // The production board's reaction to a round change.
            state->OnRoundChanged.Add([this](int) {
                events->TriggerRandomEvent();
                project->AddCurrencyPerRound();
            });
        });
    }

    // A jam in production round 5 with a team of three and some history.
    void PlayToRoundFive() {
        player->GetPlayerData()->profession = "音乐";
        player->GetPlayerData()->abilities = {1, 2, 3, 4, 5};
        player->GetPlayerData()->efficiency = 7;
        Join(5, 6, Area::WorkMusic, {1, 1, 4, 0, 0}, JamProfessionType::Music);
        Join(4, 8, Area::Rest, {0, 3, 0, 0, 3}, JamProfessionType::Art);
        Join(8, 3, Area::None, {2, 2, 2, 2, 2}, JamProfessionType::Operation);
        state->TryAdvanceRound();
        state->TryAdvanceRound();
        JamGameDirection d;
        d.dimension = "3D";
        d.genre = "射击";
        d.keyAbility = JamAbilityType::Programming;
        project->SetDirection(d);
        project->SetEngine(JamEngineType::Unreal);
        project->CalculateTargets(team->GetTeamCount());
        state->TryAdvanceRound();
        for (int i = 0; i < 4; ++i) {
            team->PressureTeammate(0);
            player->DoWork(JamAbilityType::Music);
            team->UpdateAllTeammatesAtRoundEnd();
            project->AddRoundProduction();
            state->TryAdvanceRound();
        }
        ASSERT_EQ(state->GetCurrentPhase(), JamGamePhase::Production);
        ASSERT_EQ(state->GetCurrentRound(), 5);
    }

    std::string Snapshot() const {
        std::ostringstream s;
        for (const auto& t : team->GetAllTeammates())
            s << t->name << " " << t->efficiency << " " << t->mood << " " << static_cast<int>(t->currentArea) << " "
              << t->consecutiveWorkCount << " " << t->tempEfficiencyBonus << " " << t->abilities[2] << "; ";
        for (int a : project->GetAllAttributes()) s << a << ",";
        const auto& pd = *player->GetPlayerData();
        s << " player " << pd.profession << " " << pd.efficiency << " " << pd.doWorkCount << " " << player->doWorkCount;
        s << " " << ToString(state->GetCurrentPhase()) << " " << state->GetCurrentRound() << " "
          << clock->GetFormattedTime();
        s << " counters " << team->totalLeftCount << " " << team->totalRecruitedCount << " " << team->pressureCount
          << " " << team->encourageCount << " " << state->initialTeammateCount;
        s << " direction " << project->GetCurrentDirection().ToString() << " " << ToString(project->GetCurrentEngine());
        return s.str();
    }

    std::string Read(const std::string& name) const { return engine::DataFolder::ReadText(name).value_or(""); }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::DataFolder::WriteText(name, text));
    }

    FakeTips* tips = nullptr;
};

TEST_F(JamGameManagerTest, TheManagersAreFoundOnTheSameObject) {
    EXPECT_EQ(game->playerManager.get(), player);
    EXPECT_EQ(game->eventManager.get(), events);
    EXPECT_EQ(game->timeManager.get(), clock);
    EXPECT_TRUE(host.log().Contains("JamGameManager initialized."));
}

TEST_F(JamGameManagerTest, ASaveIsIndentedJsonOfTheWholeJamInDeclarationOrder) {
    PlayToRoundFive();
    const std::string stateBefore = engine::Random::GetStateText();
    game->SaveGame("auto");
    EXPECT_EQ(engine::Random::GetStateText(), stateBefore);
    EXPECT_EQ(tips->tips, std::vector<std::string>{"游戏已保存"});
    EXPECT_EQ(tips->lastDuration, 2.0f);
    EXPECT_EQ(game->GetSavePath("auto"), engine::DataFolder::FullPath("JamGame_auto.json"));
    EXPECT_TRUE(host.log().Contains("Game saved to " + game->GetSavePath("auto")));
    EXPECT_EQ(game->ListSaveSlots(), std::vector<std::string>{"auto"});

    const std::string text = Read("JamGame_auto.json");
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "player", "teammates", "project", "gameState", "time",
                                              "randomSeed", "randomState", "totalLeftCount", "totalRecruitedCount",
                                              "pressureCount", "encourageCount", "initialTeammateCount"}));
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["randomSeed"], 0);
    EXPECT_EQ(j["randomState"], stateBefore);
    EXPECT_EQ(j["teammates"].size(), static_cast<std::size_t>(team->GetTeamCount()));
    EXPECT_EQ(j["gameState"]["currentPhase"], 1);
    EXPECT_EQ(j["project"]["selectedEngine"], 1);
    EXPECT_EQ(j["project"]["selectedDirection"]["icon"], "");
    EXPECT_EQ(j["initialTeammateCount"], 3);
    EXPECT_NE(text.find("\n    \"currentMinutes\": 840.0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"wrapUpEfficiencyMultiplier\": 1.0,"), std::string::npos);
}

TEST_F(JamGameManagerTest, LoadingBringsTheSavedJamBackAndTheGeneratorWhereItWas) {
    PlayToRoundFive();
    const int currencyAtSave = project->GetCurrency();
    game->SaveGame("one");
    const std::string saved = Snapshot();
    const std::string savedRandom = engine::Random::GetStateText();

    // Play on: more rounds, a new recruit, other choices.
    player->SetProfession("策划");
    team->KickTeammate(1);
    team->AddTeammate(team->GenerateRandomTeammate());
    project->SetEngine(JamEngineType::Godot);
    for (int i = 0; i < 3; ++i) {
        team->UpdateAllTeammatesAtRoundEnd();
        project->AddRoundProduction();
        state->TryAdvanceRound();
    }
    ASSERT_NE(Snapshot(), saved);

    std::vector<std::string> randomAtPhase;
    std::vector<std::string> notices;
    state->OnPhaseChanged.Add([&](JamGamePhase p) {
        randomAtPhase.push_back(engine::Random::GetStateText());
        notices.push_back(ToString(p));
    });
    team->OnTeamChanged.Add(
        [&](const std::string& action, int i) { notices.push_back(action + " " + std::to_string(i)); });
    int attributeNotices = 0;
    project->OnAttributeChanged.Add([&](JamAbilityType, int) { ++attributeNotices; });
    tips->tips.clear();
    game->LoadGame("one");

    EXPECT_EQ(Snapshot(), saved);
    EXPECT_EQ(project->GetCurrency(), currencyAtSave + 4) << "two round notifications, each paying 2";
    ASSERT_EQ(randomAtPhase.size(), 2u);
    EXPECT_EQ(randomAtPhase[1], savedRandom) << "the second announcement comes right after the restore";
    EXPECT_EQ(notices, (std::vector<std::string>{"Production", "Production", "load -1"}));
    EXPECT_EQ(attributeNotices, 5);
    EXPECT_EQ(tips->tips, std::vector<std::string>{"游戏已加载"});
    EXPECT_TRUE(host.log().Contains("Random state restored."));
    EXPECT_TRUE(host.log().Contains("Game loaded from " + game->GetSavePath("one")));
}

TEST_F(JamGameManagerTest, AMissingSlotChangesNothing) {
    PlayToRoundFive();
    const std::string before = Snapshot();
    game->LoadGame("nowhere");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tips->tips, std::vector<std::string>{"存档不存在！"});
    EXPECT_TRUE(host.log().Contains("Save file not found: " + game->GetSavePath("nowhere")));
}

TEST_F(JamGameManagerTest, OddFilesLoadWithTheirWarningsAndMissingRecordsAreRefusedOneByOne) {
    game->SaveGame("x");
    auto j = nlohmann::ordered_json::parse(Read("JamGame_x.json"));
    j["version"] = 2;
    j["time"]["triggeredTimePoints"] = {true, true, true};
    j["time"]["currentMinutes"] = 600.0;
    j.erase("player");
    j["randomState"] = "";
    j["pressureCount"] = 12;
    Write("JamGame_x.json", j.dump(2));
    player->GetPlayerData()->management = 7;
    const std::string random = engine::Random::GetStateText();
    events->allEvents.clear();  // keep the generator still during the load's announcements
    events->totalWeight = 0;

    game->LoadGame("x");
    EXPECT_TRUE(host.log().Contains("Save version 2 not supported. Attempting to load anyway."));
    EXPECT_TRUE(host.log().Contains("Loaded time data has mismatched triggeredTimePoints length. Reinitializing."));
    EXPECT_EQ(clock->timeData->triggeredTimePoints, std::vector<bool>(16, false));
    EXPECT_EQ(clock->GetFormattedTime(), "6Day  22:00");
    EXPECT_TRUE(host.log().Contains("JamPlayerManager.LoadSaveData: data is null!"));
    EXPECT_EQ(player->GetManagement(), 7);
    EXPECT_TRUE(host.log().Contains("No random state found in save, using current."));
    EXPECT_EQ(engine::Random::GetStateText(), random);
    EXPECT_EQ(team->pressureCount, 12);
    EXPECT_EQ(tips->tips.back(), "游戏已加载");
}

TEST_F(JamGameManagerTest, BrokenFilesAndBadRandomStatesAreReported) {
    Write("JamGame_bad.json", "{\"version\": 1,\n \"player\": ");
    game->LoadGame("bad");
    EXPECT_TRUE(host.log().ContainsSubstring("Failed to load game: "));
    EXPECT_EQ(tips->tips.back(), "加载失败！");

    game->SaveGame("r");
    auto j = nlohmann::ordered_json::parse(Read("JamGame_r.json"));
    j["randomState"] = "{\"s0\": 1}";
    Write("JamGame_r.json", j.dump());
    events->allEvents.clear();
    events->totalWeight = 0;
    const std::string random = engine::Random::GetStateText();
    game->LoadGame("r");
    EXPECT_TRUE(host.log().Contains("Failed to restore random state: random state lacks s1"));
    EXPECT_EQ(engine::Random::GetStateText(), random);
    EXPECT_EQ(tips->tips.back(), "游戏已加载");
}

TEST_F(JamGameManagerTest, AFailedWriteIsReported) {
    std::filesystem::create_directories(engine::DataFolder::FullPath("JamGame_dir.json"));
    game->SaveGame("dir");
    EXPECT_TRUE(host.log().ContainsSubstring("Failed to save game: "));
    EXPECT_EQ(tips->tips, std::vector<std::string>{"保存失败！"});
    EXPECT_TRUE(game->ListSaveSlots().empty()) << "a folder is not a save";
}

}  // namespace
