/*
 * Plays a jam into its production phase, saves it, disturbs it and checks that a load brings back
 * the saved state or leaves the running one alone. Saves are JSON files in the data folder with a
 * checksum over the record, and an earlier save of the same slot is kept as a backup for when the
 * main file is refused. The tests rewrite those files by hand to reach each refusal. Snapshot
 * turns the jam into text for comparison, and a fake tip screen records what the player would be
 * told. A load announces the restored state to listeners, so the board's round handler must stay
 * quiet while one runs.
 */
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
#include "platform/io/Json.h"

using namespace Jam;
using Area = JamTeammateArea;

namespace {

// Takes the place of the tip screen: it registers itself under the interface in Awake and keeps
// the messages in order. Only the duration of the latest tip is kept.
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
            project->currencyPerRound = 2;
            // A load announces the round too. Without the IsLoading test the handler would trigger
            // an event and pay out currency for a round that was already played, and the jam would
            // no longer match its save.
            state->OnRoundChanged.Add([this](int) {
                if (JamGameManager::IsLoading()) return;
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
        // Preparation has three rounds. Two advances reach the third, where direction, engine and
        // targets are set; the next one enters production round 1, and the loop's four bring round
        // 5.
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
            // Gives the save something to carry besides the round number: a pressure count,
            // captain's work, streaks and attributes that differ from a fresh jam.
            team->PressureTeammate(0);
            player->DoWork(JamAbilityType::Music);
            team->UpdateAllTeammatesAtRoundEnd();
            project->AddRoundProduction();
            state->TryAdvanceRound();
        }
        // A fatal assertion here ends only this helper, not the test that called it.
        ASSERT_EQ(state->GetCurrentPhase(), JamGamePhase::Production);
        ASSERT_EQ(state->GetCurrentRound(), 5);
    }

    // One line of text from the teammates in order, attributes, player, phase, round, clock,
    // counters, direction and engine. Currency and the random generator are not in it, so a test
    // that cares about those compares them separately.
    std::string Snapshot() const {
        std::ostringstream s;
        for (const auto& t : team->GetAllTeammates())
            s << t->name << " " << t->efficiency << " " << t->mood << " " << static_cast<int>(t->currentArea) << " "
              << t->consecutiveWorkCount << " " << t->tempEfficiencyBonus << " " << t->abilities[2] << "; ";
        for (int a : project->GetAllAttributes()) s << a << ",";
        const auto& pd = *player->GetPlayerData();
        s << " player " << pd.profession << " " << pd.efficiency << " " << pd.doWorkCount << " "
          << player->GetDoWorkCount();
        s << " " << ToString(state->GetCurrentPhase()) << " " << state->GetCurrentRound() << " "
          << clock->GetFormattedTime();
        s << " counters " << team->GetTotalLeftCount() << " " << team->GetTotalRecruitedCount() << " "
          << team->GetPressureCount() << " " << team->GetEncourageCount() << " " << state->GetInitialTeammateCount();
        s << " direction " << project->GetCurrentDirection().ToString() << " " << ToString(project->GetCurrentEngine());
        return s.str();
    }

    // A file that cannot be read gives an empty text, which then fails in the JSON parser of the
    // calling test.
    std::string Read(const std::string& name) const { return engine::DataFolder::ReadText(name).value_or(""); }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::DataFolder::WriteText(name, text));
    }

    // The record with its checksum made again, as if the game had written it.
    void WriteWithChecksum(const std::string& name, nlohmann::ordered_json j) const {
        // The sum comes from the record as the reader fills it, not from the text, so layout has
        // no influence on it. Changes made this way pass the checksum, and a refusal must then
        // have another cause. The document is taken by value, so the caller's copy keeps its old
        // sum.
        j["checksum"] = "";
        JamGameSaveData d;
        ASSERT_TRUE(engine::Json::Read(j.dump(), d));
        j["checksum"] = d.ComputeChecksum();
        Write(name, j.dump(2));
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
    // Saving may not draw from the generator, or a jam that was saved would run differently from
    // one that was not.
    EXPECT_EQ(engine::Random::GetStateText(), stateBefore);
    EXPECT_EQ(tips->tips, std::vector<std::string>{"游戏已保存"});
    EXPECT_EQ(tips->lastDuration, 2.0f);
    EXPECT_EQ(game->GetSavePath("auto"), engine::DataFolder::FullPath("JamGame_auto.json"));
    EXPECT_TRUE(host.log().Contains("Game saved to " + game->GetSavePath("auto")));
    EXPECT_EQ(game->ListSaveSlots(), std::vector<std::string>{"auto"});

    const std::string text = Read("JamGame_auto.json");
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    // The ordered JSON type keeps keys as they stand in the file. The plain one would sort them by
    // name and hide a change of order.
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "player", "teammates", "project", "gameState", "time",
                                              "randomSeed", "randomState", "totalLeftCount", "totalRecruitedCount",
                                              "pressureCount", "encourageCount", "initialTeammateCount", "checksum"}));
    EXPECT_EQ(j["checksum"].get<std::string>().size(), 8u);
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["randomSeed"], 0);
    EXPECT_EQ(j["randomState"], stateBefore);
    EXPECT_EQ(j["teammates"].size(), static_cast<std::size_t>(team->GetTeamCount()));
    // Enums are stored as numbers: 1 is Production here, and Unreal for the engine below.
    // Reordering either enum would change the meaning of existing saves.
    EXPECT_EQ(j["gameState"]["currentPhase"], 1);
    EXPECT_EQ(j["project"]["selectedEngine"], 1);
    EXPECT_EQ(j["project"]["selectedDirection"]["icon"], "");
    EXPECT_EQ(j["initialTeammateCount"], 3);
    // Production round 1 starts at minute 360 and each round adds 120, so round 5 stands at 360 +
    // 4 * 120 = 840. Four blanks before the key mean two for each level, and the .0 shows that a
    // float stays a float in the text.
    EXPECT_NE(text.find("\n    \"currentMinutes\": 840.0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"wrapUpEfficiencyMultiplier\": 1.0,"), std::string::npos);
}

TEST_F(JamGameManagerTest, LoadingBringsTheSavedJamBackAndTheGeneratorWhereItWas) {
    PlayToRoundFive();
    // Kept apart because Snapshot leaves currency out.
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
    // Proves that the jam really moved away from the save; otherwise a load that did nothing would
    // pass.
    ASSERT_NE(Snapshot(), saved);

    // The listeners are added only after the extra rounds, so they hear nothing but the load. They
    // run during it, which lets the test see the generator at the moment of each phase
    // announcement and not just at the end.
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
    EXPECT_EQ(project->GetCurrency(), currencyAtSave) << "announcing a loaded jam plays nothing on";
    ASSERT_EQ(randomAtPhase.size(), 2u);
    EXPECT_EQ(randomAtPhase[1], savedRandom) << "the second announcement comes right after the restore";
    // The phase is announced twice, and the team's notice follows with index -1, as it concerns no
    // single teammate.
    EXPECT_EQ(notices, (std::vector<std::string>{"Production", "Production", "load -1"}));
    // One notice for each of the five abilities, so the attributes are announced once although the
    // phase comes twice.
    EXPECT_EQ(attributeNotices, 5);
    EXPECT_EQ(tips->tips, std::vector<std::string>{"游戏已加载"});
    EXPECT_TRUE(host.log().Contains("Random state restored."));
    EXPECT_TRUE(host.log().Contains("Game loaded from " + game->GetSavePath("one")));
}

// Saving and loading mid-round is no way round the captain's one relax a round.
TEST_F(JamGameManagerTest, TheRoundsRelaxSurvivesASaveAndLoad) {
    PlayToRoundFive();
    ASSERT_EQ(state->GetCurrentPhase(), JamGamePhase::Production);
    // Starting at 3 keeps the later refusal clear of the efficiency cap of 9. The first relax
    // gives 5; if the load forgot it, the second would give 7.
    player->GetPlayerData()->efficiency = 3;
    ASSERT_TRUE(player->Relax());
    ASSERT_TRUE(game->SaveGame("r"));
    ASSERT_TRUE(game->LoadGame("r"));
    EXPECT_TRUE(player->RelaxedThisRound());
    EXPECT_FALSE(player->Relax());
    EXPECT_EQ(player->GetCurrentEfficiency(), 5);
}

TEST_F(JamGameManagerTest, AMissingSlotChangesNothing) {
    PlayToRoundFive();
    const std::string before = Snapshot();
    game->LoadGame("nowhere");
    EXPECT_EQ(Snapshot(), before);
    // The whole list is compared, so a missing slot may show this one tip and no message of a
    // finished load.
    EXPECT_EQ(tips->tips, std::vector<std::string>{"存档不存在！"});
    EXPECT_TRUE(host.log().Contains("Save file not found: " + game->GetSavePath("nowhere")));
}

// A hand-edited file with a fresh checksum: odd but whole, so it loads.
TEST_F(JamGameManagerTest, OddButWholeFilesLoadWithTheirWarnings) {
    // Saved from a fresh jam. Each edit below touches a different part of the record, and one load
    // must cope with them all.
    game->SaveGame("x");
    auto j = nlohmann::ordered_json::parse(Read("JamGame_x.json"));
    j["version"] = 2;
    // Three flags where the clock keeps 16. The wrong length is not patched up: the list is made
    // anew with every flag false, though the file had true.
    j["time"]["triggeredTimePoints"] = {true, true, true};
    // A day takes 120 minutes, so 600 is five full days past day 1 with nothing left over: day 6
    // at its opening time of 22:00.
    j["time"]["currentMinutes"] = 600.0;
    j["randomState"] = "";
    j["pressureCount"] = 12;
    WriteWithChecksum("JamGame_x.json", j);
    // Read before the load, to show that the generator goes on from where it is when the save
    // offers no state.
    const std::string random = engine::Random::GetStateText();

    EXPECT_TRUE(game->LoadGame("x"));
    EXPECT_TRUE(host.log().Contains("Save version 2 not supported. Attempting to load anyway."));
    EXPECT_TRUE(host.log().Contains("Loaded time data has mismatched triggeredTimePoints length. Reinitializing."));
    EXPECT_EQ(clock->timeData->triggeredTimePoints, std::vector<bool>(16, false));
    EXPECT_EQ(clock->GetFormattedTime(), "6Day  22:00");
    EXPECT_TRUE(host.log().Contains("No random state found in save, using current."));
    EXPECT_EQ(engine::Random::GetStateText(), random);
    EXPECT_EQ(team->GetPressureCount(), 12);
    EXPECT_EQ(tips->tips.back(), "游戏已加载");
}

// Every team the rules allow, from none to a full nine, saves and comes back whole; only more than
// nine is a damaged file.
TEST_F(JamGameManagerTest, TeamsOfEverySizeUpToNineSaveAndLoadBack) {
    PlayToRoundFive();
    // The first pass empties the team and the later ones fill it up, so the loop ends with a full
    // team, which the ten-teammate case below builds on.
    for (const int size : {0, 1, JamTeamManager::kMaxTeamSize - 1, JamTeamManager::kMaxTeamSize}) {
        SCOPED_TRACE(size);
        while (team->GetTeamCount() > size) ASSERT_TRUE(team->KickTeammate(0));
        while (team->GetTeamCount() < size) ASSERT_TRUE(team->AddTeammate(team->GenerateRandomTeammate()));
        ASSERT_TRUE(game->SaveGame("t"));
        const std::string saved = Snapshot();
        if (size > 0) {
            ASSERT_TRUE(team->KickTeammate(0));  // something the load must undo
        }
        // For sizes 0 and 1 the team is empty by now, so this also asks for a teammate who is not
        // there. Whatever it changes, the load has to undo.
        team->PressureTeammate(0);
        tips->tips.clear();
        EXPECT_TRUE(game->LoadGame("t"));
        EXPECT_EQ(Snapshot(), saved);
        // A load from the backup shows a different tip, so this also proves that the main file was
        // accepted.
        EXPECT_EQ(tips->tips, std::vector<std::string>{"游戏已加载"});
        // Each save after the first leaves the previous one as a backup. If it stayed, the last
        // load below could succeed from it and not return false. The result is dropped because the
        // first pass has no backup to delete.
        static_cast<void>(engine::DataFolder::Delete("JamGame_t.json.backup"));  // the next load has no fallback
    }
    auto j = nlohmann::ordered_json::parse(Read("JamGame_t.json"));
    // Nine from the last pass and a copy of the first make ten. With the checksum made again, the
    // team size is what is left to refuse.
    j["teammates"].push_back(j["teammates"][0]);
    WriteWithChecksum("JamGame_t.json", j);
    EXPECT_FALSE(game->LoadGame("t")) << "ten teammates";
}

// Damage of every kind is refused as a whole: nothing of the file is applied and the backup (the save before) loads.
TEST_F(JamGameManagerTest, DamagedFilesAreRefusedWholeAndTheBackupLoads) {
    PlayToRoundFive();
    // Saved twice with changes in between, so backup and main file hold different jams and a test
    // can tell which one was loaded.
    ASSERT_TRUE(game->SaveGame("s"));
    const std::string atBackup = Snapshot();
    player->SetProfession("策划");
    team->KickTeammate(0);
    ASSERT_TRUE(game->SaveGame("s"));  // the first save becomes the backup
    const std::string good = Read("JamGame_s.json");
    const auto parsed = nlohmann::ordered_json::parse(good);

    struct Case {
        const char* what;
        std::string text;
    };
    // Works on a copy, so the edits of one row do not reach the next. With a fresh checksum the
    // damage is in the structure alone. The reader accepts even a number in place of the player
    // record, as the expectation here shows, so the load has to check the shapes itself.
    auto edited = [&](auto edit, bool freshChecksum) {
        auto j = parsed;
        edit(j);
        if (freshChecksum) {
            j["checksum"] = "";
            JamGameSaveData d;
            EXPECT_TRUE(engine::Json::Read(j.dump(), d));
            j["checksum"] = d.ComputeChecksum();
        }
        return j.dump(2);
    };
    std::string flipped = good;
    // 14 is the length of the quoted key with its colon and blank, so the index lands on the first
    // digit of the value. Flipping the lowest bit turns a digit into its neighbour, such as 6 into
    // 7: still a number, but the wrong one.
    flipped[flipped.find("\"efficiency\": ") + 14] ^= 0x01;
    const std::vector<Case> cases = {
        {"a bit flip in a number", flipped},
        {"an empty record", "{}"},
        {"half a file", good.substr(0, good.size() / 2)},
        {"a record of the wrong type", edited([](auto& j) { j["player"] = 5; }, true)},
        {"a list of the wrong type", edited([](auto& j) { j["teammates"] = nlohmann::ordered_json::object(); }, true)},
        {"a missing manager's key", edited([](auto& j) { j.erase("project"); }, true)},
        {"a generator state that does not read", edited([](auto& j) { j["randomState"] = "{\"s0\": 1}"; }, true)},
        {"no checksum", edited([](auto& j) { j.erase("checksum"); }, false)},
    };
    // All rows use the same backup, so a load from it must leave it in place for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("JamGame_s.json", c.text);
        team->AddTeammate(team->GenerateRandomTeammate());  // something a wrong load would undo
        const std::string before = Snapshot();
        tips->tips.clear();
        EXPECT_TRUE(game->LoadGame("s"));
        EXPECT_EQ(Snapshot(), atBackup);
        // Guards the comparison above: the added teammate makes the running jam differ from the
        // backup, so a load that did nothing would fail here.
        EXPECT_NE(Snapshot(), before);
        EXPECT_EQ(tips->tips, std::vector<std::string>{"存档已损坏，已从备份加载"});
    }

    // Without a backup nothing loads and nothing changes.
    ASSERT_TRUE(engine::DataFolder::Delete("JamGame_s.json.backup"));
    Write("JamGame_s.json", "{}");
    const std::string before = Snapshot();
    EXPECT_FALSE(game->LoadGame("s"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tips->tips.back(), "存档已损坏，加载失败！");
}

// One flipped bit anywhere in the file: the load either refuses it or brings back exactly the saved jam,
// so the jam is the saved one after every attempt.
TEST_F(JamGameManagerTest, NoBitFlipLoadsDifferentData) {
    PlayToRoundFive();
    ASSERT_TRUE(game->SaveGame("f"));
    const std::string saved = Snapshot();
    const std::string good = Read("JamGame_f.json");
    // With a backup, a damaged file would still load something and the count of refusals would
    // mean nothing.
    ASSERT_FALSE(engine::DataFolder::Exists("JamGame_f.json.backup"));
    int refused = 0, tried = 0;
    // Takes at most 150 bytes spread over the whole file. For 3000 bytes the step is 3000 / 150 +
    // 1 = 21, which gives 143 tries. The bit to flip follows from the position, so it varies with
    // the step.
    for (std::size_t i = 0; i < good.size(); i += good.size() / 150 + 1, ++tried) {
        std::string damaged = good;
        damaged[i] = static_cast<char>(damaged[i] ^ (1 << (i % 8)));
        Write("JamGame_f.json", damaged);
        if (!game->LoadGame("f")) ++refused;
        // Holds on both paths: a refusal leaves the jam alone, and an accepted file must carry the
        // saved values. As each try starts from the saved jam, a wrong load shows at once.
        EXPECT_EQ(Snapshot(), saved) << "bit " << i % 8 << " of byte " << i;
    }
    EXPECT_GT(refused, tried / 2) << "flips in blanks between keys may leave the same record; most break it";
}

TEST_F(JamGameManagerTest, AFailedWriteIsReported) {
    // A folder with the name of the save file stands in its way, so the write fails. The name fits
    // the pattern of a slot, so the listing has to look at the kind of entry as well.
    std::filesystem::create_directories(engine::DataFolder::FullPath("JamGame_dir.json"));
    game->SaveGame("dir");
    EXPECT_TRUE(host.log().ContainsSubstring("Failed to save game: "));
    EXPECT_EQ(tips->tips, std::vector<std::string>{"保存失败！"});
    EXPECT_TRUE(game->ListSaveSlots().empty()) << "a folder is not a save";
}

}  // namespace
