// What a save is made of: the parts the subsystems register. The file must hold
// exactly what each part had at the moment of saving, written as it always was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "apps/MusicManager.h"
#include "platform/io/Screen.h"

using SaveSystem::GameSaveData;
using SaveSystem::SaveManager;

namespace {

// A work log's stand-in: it saves how many questions it was answered.
class FakeLog : public engine::Component {
public:
    int answered = 0;
    int restored = -1;
    int resets = 0;
    void Awake() override {
        part_ = SaveSystem::SaveRegistry::Register(
            *this, {.key = "logSystemData",
                    .collect = [this](GameSaveData& d) { d.logSystemData.totalQuestionsAnswered = answered; },
                    .restore = [this](const GameSaveData& d) { restored = d.logSystemData.totalQuestionsAnswered; },
                    .reset = [this] { ++resets; },
                    .presence = SaveSystem::RecordPresence::WhileActiveInScene});
    }

private:
    SaveSystem::SaveRegistration part_;
};

class SaveRegistryTest : public SaveFixture {};

// The record as the save manager assembled it before the subsystems registered their parts,
// from each manager directly; the file must be exactly this, byte for byte.
TEST_F(SaveRegistryTest, ASaveIsByteForByteTheRecordOfEachManagersStateAtThatMoment) {
    Build();
    auto* music = engine::Node::Create("Music")->AddComponent<MusicManager>();
    for (const char* name : {"A", "B"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->length = 100;
        music->AddTrack(MusicTrack(name, clip));
    }
    host.Step();
    music->SetTrackByIndex(1);
    music->SetVolume(0.3f);
    music->PlayMusic();
    engine::Screen::SetResolution(1280, 720, false, 60);
    clock->AddTime(67);
    events->SetGameVariable("心情", std::string("还行"));
    events->SetGameVariable("回复", 3);
    achievements->UnlockAchievement("chat_master");

    GameSaveData expected;
    expected.metaData.saveSlot = 3;
    expected.metaData.saveName = "周五";
    expected.metaData.saveTime = kNow;
    expected.metaData.day = clock->GetCurrentDay();
    expected.metaData.timeString = clock->GetFormattedTime();
    expected.metaData.progressPercentage = 28;  // 67 of the evening's 240 minutes
    expected.metaData.saveSequence = 1;         // the first save on this disk
    expected.timeData = clock->GetSaveData();
    expected.eventData = events->GetSaveData();
    expected.achievementUnlocked = achievements->GetSaveData();
    SaveSystem::SettingsSaveData& s = expected.settingsData;
    s.musicVolume = music->GetVolume();
    s.isMusicPlaying = true;
    s.currentTrackIndex = 1;
    s.qualityLevel = engine::Screen::qualityLevel();
    s.vSync = engine::Screen::vSync();
    s.fullscreen = false;
    s.SetResolution({1280, 720, 60});
    expected.UpdateChecksum();

    SaveNow(3, "周五");
    const std::vector<std::uint8_t> written = Bytes("save_slot_3.json");
    EXPECT_EQ(SaveManager::Decompress(written).value(), engine::Json::Write(expected, true));
    EXPECT_EQ(written, SaveManager::Compress(engine::Json::Write(expected, true)));
}

// A desk built again brings its own work log while the old one is going: the save takes the
// one in the scene that is active, and a load and a new game reach that one only.
TEST_F(SaveRegistryTest, ThePartOfTheActiveDeskIsSavedLoadedAndReset) {
    Build();
    auto* old = engine::Node::Create("OldDesk")->AddComponent<FakeLog>();
    old->answered = 4;
    SaveNow(1);
    EXPECT_EQ(Read("save_slot_1.json").logSystemData.totalQuestionsAnswered, 4);

    old->node()->SetActive(false);
    SaveNow(2);
    EXPECT_EQ(Read("save_slot_2.json").logSystemData.totalQuestionsAnswered, 0) << "an inactive desk has no say";

    auto* fresh = engine::Node::Create("NewDesk")->AddComponent<FakeLog>();
    fresh->answered = 9;
    SaveNow(3);
    EXPECT_EQ(Read("save_slot_3.json").logSystemData.totalQuestionsAnswered, 9);
    LoadNow(1);
    EXPECT_EQ(fresh->restored, 4);
    EXPECT_EQ(old->restored, -1);
    saves->StartNewGame(4);
    host.Step(6);
    EXPECT_EQ(fresh->resets, 1);
    EXPECT_EQ(old->resets, 0);

    engine::Destroy(fresh->node());
    host.Step();
    SaveNow(5);
    EXPECT_EQ(Read("save_slot_5.json").logSystemData.totalQuestionsAnswered, 0) << "a destroyed desk is gone";
}

}  // namespace
