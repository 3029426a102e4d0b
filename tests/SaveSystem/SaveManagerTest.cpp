// The save manager against the real clock, story and achievements, with files
// in a temporary data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "apps/MusicManager.h"
#include "platform/io/Application.h"
#include "platform/io/Screen.h"

using SaveSystem::GameSaveData;
using SaveSystem::SaveManager;
using Trace = std::vector<std::string>;

namespace {

// Counts exact matches, for tests where progress values and other notifications stand between the
// entries of interest.
int CountOf(const Trace& t, const std::string& s) {
    return static_cast<int>(std::count(t.begin(), t.end(), s));
}

// The record is default apart from its name and has no checksum computed yet. Write() signs its
// own copy unless told not to; a test that bypasses Write() has to call UpdateChecksum itself.
GameSaveData Named(const std::string& name) {
    GameSaveData d;
    d.metaData.saveName = name;
    return d;
}

class SaveManagerTest : public SaveFixture {};

// Pins the frame schedule that SaveNow relies on: SaveGame reports the start and 0.000 at once,
// four frames report progress, and the fifth completes the save. A change to the number of frames
// must also change the five steps in SaveNow.
TEST_F(SaveManagerTest, SaveWritesACheckedCompressedFileReportingProgressFrameByFrame) {
    Build();
    Record();
    clock->AddTime(65);
    saves->SaveGame(2, "周五");
    EXPECT_EQ(TakeTrace(), (Trace{"save 2", "0.000"}));
    for (const char* p : {"0.100", "0.300", "0.600", "0.800"}) {
        host.Step();
        EXPECT_EQ(TakeTrace(), Trace{p});
    }
    EXPECT_TRUE(saves->GetSaveOperationStatus());
    host.Step();
    // Completion is reported before the last progress value, and the saving status is already
    // cleared when the frame ends.
    EXPECT_EQ(TakeTrace(), (Trace{"saved 2 true", "1.000"}));
    EXPECT_FALSE(saves->GetSaveOperationStatus());

    const auto bytes = Bytes("save_slot_2.json");
    ASSERT_GE(bytes.size(), 2u);
    // 0x1f 0x8b is the signature that opens a gzip stream.
    EXPECT_EQ(bytes[0], 0x1f);
    EXPECT_EQ(bytes[1], 0x8b);
    const std::string text = SaveManager::Decompress(bytes).value();
    EXPECT_TRUE(text.starts_with("{\n")) << "indented, without a byte-order mark";

    const GameSaveData d = Read("save_slot_2.json");
    EXPECT_TRUE(d.ValidateIntegrity());
    EXPECT_EQ(d.metaData.saveSlot, 2);
    EXPECT_EQ(d.metaData.saveName, "周五");
    EXPECT_EQ(d.metaData.saveTime, kNow);
    EXPECT_FALSE(d.metaData.isAutoSave);
    EXPECT_EQ(d.metaData.day, 1);
    // The clock counts minutes from 22:00, so 65 minutes read as 23:05, still on day 1.
    EXPECT_EQ(d.metaData.timeString, "1Day  23:05");
    // Progress is measured against 240 minutes: 65 / 240 is 27.08 %, stored as 27.
    EXPECT_EQ(d.metaData.progressPercentage, 27);
    EXPECT_EQ(d.timeData.currentMinutes, 65);
    // The record has an entry for each of the seven achievements, although this test unlocks none
    // itself.
    EXPECT_EQ(d.achievementUnlocked.size(), 7u);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 0) << "saving does not pick the slot";
    EXPECT_TRUE(host.log().Contains("[SaveManager] 目标文件路径: " + Path("save_slot_2.json")));
    EXPECT_EQ(saves->GetSaveFilePath(2), Path("save_slot_2.json"));
    // The two negative slots have files of their own: -1 is the auto-save and -2 the quick save.
    EXPECT_EQ(saves->GetSaveFilePath(-1), Path("auto_save.json"));
    EXPECT_EQ(saves->GetSaveFilePath(-2), Path("quick_save.json"));
}

TEST_F(SaveManagerTest, ASecondSaveKeepsThePreviousFileAsBackupButNeverADamagedOne) {
    Build();
    SaveNow(2, "一");
    // Backups are compared byte for byte with the file they were made from, so a record written
    // anew with equal content would not be enough.
    const auto first = Bytes("save_slot_2.json");
    EXPECT_FALSE(Exists("save_slot_2.json.backup"));

    clock->AddTime(10);
    SaveNow(2, "二");
    EXPECT_EQ(Bytes("save_slot_2.json.backup"), first);
    EXPECT_EQ(Read("save_slot_2.json").metaData.saveName, "二");

    // The main file is damaged after the backup was made. Copying it over the backup on the next
    // save would lose the only readable older copy, so the backup has to stay at the first save,
    // not the second.
    WriteRaw("save_slot_2.json", "damaged");
    SaveNow(2, "三");
    EXPECT_EQ(Bytes("save_slot_2.json.backup"), first) << "the last good copy stays";
    EXPECT_EQ(Read("save_slot_2.json").metaData.saveName, "三");
    EXPECT_TRUE(host.log().Contains("[SaveManager] 当前存档已损坏，保留原有备份: " + Path("save_slot_2.json")));
}

// The record is taken when SaveGame is called, not when the file is written some frames later.
TEST_F(SaveManagerTest, ASaveWhileSavingIsRefusedAndASaveHoldsTheStateItWasAskedFor) {
    Build();
    Record();
    clock->AddTime(30);
    saves->SaveGame(1);
    // The refused request is logged but neither queued nor announced: no "save 3" notification and
    // no file for slot 3.
    saves->SaveGame(3);
    EXPECT_EQ(host.log().Count("[SaveManager] 存档操作被拒绝：当前正在保存中"), 1);
    // Brings the clock to 80 while the save is under way; the file still has to say 30. 80 stays
    // below 120, so no new day starts an auto-save here.
    clock->AddTime(50);
    host.Step(5);
    EXPECT_EQ(CountOf(TakeTrace(), "save 3"), 0);
    EXPECT_FALSE(Exists("save_slot_3.json"));
    const GameSaveData d = Read("save_slot_1.json");
    EXPECT_EQ(d.metaData.saveName, "手动存档");
    EXPECT_EQ(d.timeData.currentMinutes, 30);
}

// Pins the order of restoring: clock, then story variables, then achievements, one per frame. Six
// frames report progress in sixths and a seventh reports completion, which is why LoadNow steps
// seven frames.
TEST_F(SaveManagerTest, LoadRestoresOneSystemPerFrameInOrder) {
    Build();
    clock->AddTime(20);
    achievements->UnlockAchievement("main_god");
    events->SetGameVariable("mood", 7);
    SaveNow(1, "存档");

    // Each of the three systems is moved away from its saved value, so that the frame in which it
    // comes back can be seen.
    clock->AddTime(5);
    achievements->ResetAllAchievements();
    events->SetGameVariable("mood", 1);
    // Recording begins after SaveNow, which keeps that save's notifications out of the trace.
    Record();
    Trace seen;
    // Loads report through the save progress event too. This second listener samples the live
    // state at each report, giving seven samples: one at 0.000 before anything is restored and one
    // for each of the six progress frames.
    saves->OnSaveProgress.Add([&](float) {
        seen.push_back(fmt::format("{} {} {}", clock->GetCurrentTimeInMinutes(), events->GetGameVariable("mood", 0),
                                   achievements->IsAchievementUnlocked("main_god")));
    });
    saves->LoadGame(1);
    EXPECT_EQ(TakeTrace(), (Trace{"load 1", "0.000"}));
    for (const char* p : {"0.167", "0.333", "0.500", "0.667", "0.833", "1.000"}) {
        host.Step();
        EXPECT_EQ(TakeTrace(), Trace{p});
    }
    // At 1.000 all progress is reported but the load still counts as running; the status clears
    // one frame later, together with the completion notification.
    EXPECT_TRUE(saves->GetLoadOperationStatus());
    host.Step();
    EXPECT_EQ(TakeTrace(), Trace{"loaded 1 true"});
    EXPECT_EQ(seen,
              (Trace{"25 1 false", "20 1 false", "20 7 false", "20 7 true", "20 7 true", "20 7 true", "20 7 true"}));
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 1);
    EXPECT_TRUE(host.log().Contains("[SaveManager] 所有游戏数据恢复完成"));
    // The message after << is only evaluated when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SaveManagerTest, DamagedOrForeignFilesFailClearlyOrFallBackToTheirBackup) {
    Build();
    // Signed first and changed afterwards, so the stored checksum no longer fits the content. It
    // has to be written with sign = false, or Write() would compute a matching checksum again.
    GameSaveData altered = Named("改过");
    altered.UpdateChecksum();
    altered.metaData.day = 2;
    // Write() signs this one, so its checksum is valid and the load gets as far as the version
    // step, where migration fails.
    GameSaveData future = Named("新版本");
    future.dataVersion = 2;
    // Signed here because its case compresses and writes the bytes directly instead of going
    // through Write().
    GameSaveData withBom = Named("带BOM");
    withBom.UpdateChecksum();

    // Each case uses a slot of its own, so files left by one cannot act as the main file or backup
    // of another.
    struct Case {
        int slot;
        std::function<void(const std::string& file)> setUp;
        std::string error;  // empty: the load succeeds with the record named "备份" or "带BOM"
    };
    const std::vector<Case> cases = {
        {1, [](const std::string&) {}, "[SaveManager] 存档文件不存在: " + Path("save_slot_1.json")},
        {2,
         [&](const std::string& f) {
             Write(f, altered, false);
             Write(f + ".backup", Named("备份"));
         },
         ""},
        {3, [&](const std::string& f) { Write(f, altered, false); },
         "[SaveManager] 加载游戏失败: 存档损坏且无有效备份"},
        {4,
         [&](const std::string& f) {
             // Starts with the gzip signature but holds no valid stream, so it fails in
             // decompression, whereas the altered record unpacks and fails its checksum.
             WriteRaw(f, "\x1f\x8b truncated");
             Write(f + ".backup", Named("备份"));
         },
         ""},
        {5, [&](const std::string& f) { WriteRaw(f, "{}"); }, "[SaveManager] 加载游戏失败: 存档损坏且无有效备份"},
        {6,
         [&](const std::string& f) {
             // Both copies fail their checksum, which gives a different error from a slot that has
             // no backup at all.
             Write(f, altered, false);
             Write(f + ".backup", altered, false);
         },
         "[SaveManager] 加载游戏失败: 备份存档也损坏了"},
        {7, [&](const std::string& f) { Write(f, future); }, "[SaveManager] 加载游戏失败: 存档迁移失败"},
        {8,
         [&](const std::string& f) {
             // The byte-order mark goes in before compression, so it is the unpacked text that
             // starts with it, and the load has to accept that.
             ASSERT_TRUE(engine::DataFolder::WriteBytes(
                 File(f), SaveManager::Compress("\xEF\xBB\xBF" + engine::Json::Write(withBom, true))));
         },
         ""},
    };
    Record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string file = fmt::format("save_slot_{}.json", c.slot);
        c.setUp(file);
        // Cleared for each case, so that Errors().back() cannot return an error from an earlier
        // one.
        host.log().Clear();
        // A failed load has to leave the current slot alone. After case 2 succeeds, for example,
        // the failing case 3 must still find slot 2 current.
        const int before = saves->GetCurrentSaveSlot();
        LoadNow(c.slot);
        const Trace t = TakeTrace();
        if (!c.error.empty()) {
            // The whole trace is compared: a failed load reports its start and its failure with no
            // progress between them, so no restoring step was announced.
            EXPECT_EQ(t, (Trace{fmt::format("load {}", c.slot), fmt::format("loaded {} false", c.slot)}));
            EXPECT_EQ(Errors().back(), c.error);
            EXPECT_EQ(saves->GetCurrentSaveSlot(), before);
            continue;
        }
        EXPECT_EQ(t.back(), fmt::format("loaded {} true", c.slot));
        EXPECT_EQ(saves->GetCurrentSaveSlot(), c.slot);
        EXPECT_EQ(saves->GetSaveInfo(c.slot).saveName, c.slot == 8 ? "带BOM" : "备份");
        // Slot 8 loads from its own main file and has no backup to compare with.
        if (c.slot != 8) {
            EXPECT_EQ(Bytes(file), Bytes(file + ".backup")) << "the backup replaced the damaged file";
        }
    }
}

// The new-day save needs no current slot, unlike the interval, pause and quit saves: no game is
// started here.
TEST_F(SaveManagerTest, ANewDayAutoSavesOnceWithTheStateOfThatMoment) {
    Build();
    Record();
    // 22:00 plus 120 minutes is midnight, the start of day 2. The 5 minutes after it pass before
    // any frame runs, so the file has to hold 120 and not 125.
    clock->AddTime(120);
    clock->AddTime(5);
    host.Step(5);
    const Trace t = TakeTrace();
    EXPECT_EQ(CountOf(t, "auto -1"), 1);
    EXPECT_EQ(CountOf(t, "saved -1 true"), 1);
    EXPECT_TRUE(host.log().Contains("[SaveManager] 新的一天 (2)，触发自动存档"));
    const GameSaveData d = Read("auto_save.json");
    EXPECT_EQ(d.metaData.saveName, "自动存档");
    EXPECT_EQ(d.metaData.saveSlot, -1);
    EXPECT_TRUE(d.metaData.isAutoSave);
    EXPECT_EQ(d.metaData.day, 2);
    EXPECT_EQ(d.timeData.currentMinutes, 120);

    // Going back to day 1 and crossing midnight again reaches day 2 a second time, which must not
    // save again.
    clock->JumpToTime(0);
    clock->AddTime(120);
    host.Step(5);
    EXPECT_EQ(CountOf(TakeTrace(), "save -1"), 0) << "day 2 has had its auto-save";
}

TEST_F(SaveManagerTest, IntervalAutoSaveRunsOnlyWhileAGameIsInASlot) {
    Build();
    // One second, so the steps below are long enough for the interval to run out.
    saves->autoSaveInterval = 1;
    Record();
    // Two intervals go by with no current slot, and nothing is saved.
    host.StepSeconds(2);
    EXPECT_TRUE(TakeTrace().empty());

    // Starting a game makes slot 1 current and saves into it. That save is run to its end and its
    // trace dropped, so that the next entry can only come from the interval.
    saves->StartNewGame(1);
    host.Step(5);
    TakeTrace();
    host.StepSeconds(1.2f);
    // Stops the test here when nothing was recorded; front() on an empty trace would be undefined.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(TakeTrace().front(), "auto -1");
    host.Step(5);
    EXPECT_EQ(Read("auto_save.json").metaData.saveName, "自动存档");

    TakeTrace();
    saves->SetAutoSaveEnabled(false);
    host.StepSeconds(3);
    EXPECT_TRUE(TakeTrace().empty());
}

// A game goes on in any real slot, the last one too: the slot a quick load or continue hands back
// is the one the interval, pause and quit saves follow.
TEST_F(SaveManagerTest, EveryRealSlotCanBeTheCurrentOneAndNothingElse) {
    Build();
    const int last = saves->maxSaveSlots;
    struct Case {
        int slot;
        bool taken;
    };
    for (const Case c :
         {Case{1, true}, Case{last, true}, Case{0, false}, Case{last + 1, false},
          Case{SaveSystem::SaveManager::AutoSaveSlot, false}, Case{SaveSystem::SaveManager::QuickSaveSlot, false}}) {
        // Every case starts from slot 2, which is not among the slots tried, so a refused slot has
        // to leave exactly 2 behind.
        saves->SetCurrentSaveSlot(2);
        EXPECT_EQ(saves->SetCurrentSaveSlot(c.slot), c.taken) << c.slot;
        EXPECT_EQ(saves->GetCurrentSaveSlot(), c.taken ? c.slot : 2) << c.slot;
    }
    saves->autoSaveInterval = 1;
    // Choosing a slot starts no save, unlike StartNewGame, so the trace needs no clearing before
    // the interval runs.
    saves->SetCurrentSaveSlot(last);
    Record();
    host.StepSeconds(1.2f);
    ASSERT_FALSE(trace.empty()) << "the last slot's game saves on interval";
    EXPECT_EQ(TakeTrace().front(), "auto -1");
}

// A day that passes while a load is restoring (the clock comes first) saves nothing: an auto-save
// then would hold half the old game and half the loaded one.
TEST_F(SaveManagerTest, ADayPassingWhileALoadRunsDoesNotAutoSave) {
    Build();
    clock->AddTime(20);
    SaveNow(1, "存档");
    Record();
    saves->LoadGame(1);
    host.Step(2);  // the clock is restored, the rest is not yet
    ASSERT_TRUE(saves->GetLoadOperationStatus());
    // 130 is past the 120 minutes that start day 2, so outside a load this jump would be due an
    // auto-save.
    clock->JumpToTime(130);  // a new day, as a jam round start would make it
    // Seven frames cover the five the load still needs, with two to spare in which a postponed
    // auto-save would begin to show.
    host.Step(7);
    ASSERT_FALSE(saves->GetLoadOperationStatus());
    EXPECT_EQ(CountOf(TakeTrace(), "auto -1"), 0);
    EXPECT_FALSE(Exists("auto_save.json"));
}

TEST_F(SaveManagerTest, PauseAndQuitSaveAtOnceOnlyInAGame) {
    Build();
    Record();
    // With no current slot, neither pause nor quit writes a file or notifies anyone.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyQuit();
    EXPECT_TRUE(TakeTrace().empty());
    EXPECT_FALSE(Exists("quick_save.json"));
    EXPECT_FALSE(Exists("auto_save.json"));

    saves->StartNewGame(1);
    host.Step(5);
    clock->AddTime(20);
    TakeTrace();
    engine::Application::NotifyPause(true);
    // No frame is stepped between the call and this check: the pause save runs to its end inside
    // NotifyPause, so progress goes straight from 0.000 to 1.000.
    EXPECT_EQ(TakeTrace(), (Trace{"auto -2", "save -2", "0.000", "saved -2 true", "1.000"}));
    GameSaveData quick = Read("quick_save.json");
    EXPECT_EQ(quick.metaData.saveName, "快速存档");
    EXPECT_EQ(quick.metaData.saveSlot, -2);
    EXPECT_TRUE(quick.metaData.isAutoSave);
    EXPECT_EQ(quick.timeData.currentMinutes, 20);
    // Coming back from the pause saves nothing.
    engine::Application::NotifyPause(false);
    EXPECT_TRUE(TakeTrace().empty());

    clock->AddTime(10);
    engine::Application::NotifyQuit();
    // The final save announces only its trigger, without the started, progress and completed
    // notifications that the pause save sends.
    EXPECT_EQ(TakeTrace(), Trace{"auto -1"});
    const GameSaveData last = Read("auto_save.json");
    EXPECT_EQ(last.metaData.saveName, "最终存档");
    EXPECT_TRUE(last.metaData.isAutoSave);
    // 20 minutes before the pause plus 10 after it: the final save takes the state at quit, not
    // that of the quick save.
    EXPECT_EQ(last.timeData.currentMinutes, 30);
    EXPECT_TRUE(last.ValidateIntegrity());
    EXPECT_TRUE(host.log().Contains("[SaveManager] 最终自动存档完成"));
}

TEST_F(SaveManagerTest, QuitWritesASaveStillInItsProgressFramesAndSkipsTheFinalSaveMidLoad) {
    Build();
    saves->StartNewGame(1);
    host.Step(5);
    // Two of its five frames run before the quit. The quit has to write this save at once, as no
    // further frame may come, and then make the final save as well.
    saves->SaveGame(3, "退出前");
    host.Step(2);
    engine::Application::NotifyQuit();
    EXPECT_EQ(Read("save_slot_3.json").metaData.saveName, "退出前");
    EXPECT_FALSE(saves->GetSaveOperationStatus());
    const auto finalSave = Bytes("auto_save.json");
    EXPECT_EQ(Read("auto_save.json").metaData.saveName, "最终存档");

    // The quit above was only a notification, so the same manager goes on and can be caught by a
    // second quit in the middle of a load.
    saves->LoadGame(3);
    host.Step(2);
    engine::Application::NotifyQuit();
    EXPECT_EQ(Bytes("auto_save.json"), finalSave) << "a half-restored game is not saved";
    EXPECT_TRUE(host.log().Contains("[SaveManager] 正在加载存档，跳过最终自动存档"));
}

TEST_F(SaveManagerTest, ProgressPercentageFollowsTheClockRoundingHalvesToEven) {
    Build();
    // The jump to 120 reaches day 2; an auto-save started there could still be running when
    // SaveNow asks for slot 1, and the request would be refused.
    saves->SetAutoSaveEnabled(false);
    // Percent of 240 minutes, with halves going to the even number: 6 gives 2.5 and so 2, 30 gives
    // 12.5 and so 12, 42 gives 17.5 and so 18. 300 would be 125 and is capped at 100.
    for (auto [minutes, percent] :
         std::vector<std::pair<int, int>>{{0, 0}, {6, 2}, {30, 12}, {42, 18}, {120, 50}, {240, 100}, {300, 100}}) {
        clock->JumpToTime(minutes);
        SaveNow(1);
        EXPECT_EQ(saves->CachedSave(1)->metaData.progressPercentage, percent) << minutes;
    }
}

TEST_F(SaveManagerTest, NewGameResetsTheClockAndStoryAndSavesIntoTheSlot) {
    Build();
    clock->AddTime(50);
    events->SetGameVariable("x", 1);
    // The slot and the clock change within the call itself; only the save into slot 3 needs the
    // frames stepped below.
    saves->StartNewGame(3);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 3);
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 0);
    host.Step(5);
    const GameSaveData d = Read("save_slot_3.json");
    EXPECT_EQ(d.metaData.saveName, "新游戏");
    EXPECT_EQ(d.timeData.currentMinutes, 0);
    // The variable set before the new game must not be carried into its first save.
    EXPECT_TRUE(d.eventData.gameVariables.empty());
}

TEST_F(SaveManagerTest, SlotSummariesAndDeletion) {
    Build();
    Record();
    // Deleting an empty slot returns false and sends no notification.
    EXPECT_FALSE(saves->DeleteSave(2));
    EXPECT_TRUE(TakeTrace().empty());
    auto infos = saves->GetAllSaveInfos();
    // Empty slots are listed as well: index i holds slot i + 1. The auto-save is appended as a
    // sixth entry only once it exists.
    ASSERT_EQ(infos.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(infos[static_cast<std::size_t>(i)].slot, i + 1);
        EXPECT_TRUE(infos[static_cast<std::size_t>(i)].isEmpty);
    }

    SaveNow(2, "二");
    clock->AddTime(30);
    // The second save into the slot creates a backup, which the deletion below has to remove along
    // with the main file.
    SaveNow(2, "二b");
    clock->AddTime(90);  // day 2: an auto-save
    host.Step(5);
    infos = saves->GetAllSaveInfos();
    ASSERT_EQ(infos.size(), 6u);
    EXPECT_FALSE(infos[1].isEmpty);
    EXPECT_EQ(infos[1].saveName, "二b");
    // The summary keeps the time of the save, 22:00 plus 30 minutes, although the clock has since
    // moved on to day 2.
    EXPECT_EQ(infos[1].timeString, "1Day  22:30");
    EXPECT_EQ(infos[1].progressPercentage, 12);
    EXPECT_EQ(infos[1].GetFormattedSaveTime(), "03/14 21:30");
    EXPECT_EQ(infos[5].slot, -1);
    EXPECT_EQ(infos[5].saveName, "自动存档");
    EXPECT_EQ(infos[5].day, 2);

    TakeTrace();
    EXPECT_TRUE(saves->DeleteSave(2));
    EXPECT_EQ(TakeTrace(), Trace{"deleted 2"});
    EXPECT_FALSE(Exists("save_slot_2.json"));
    EXPECT_FALSE(Exists("save_slot_2.json.backup"));
    EXPECT_TRUE(saves->GetSaveInfo(2).isEmpty);
}

TEST_F(SaveManagerTest, StartUpReadsExistingSavesAndAnUnreadableSlotShowsItsBackup) {
    // These files are written before Build, because the manager fills its cache from the disk
    // while starting up.
    Write("save_slot_4.json", Named("旧存档"));
    WriteRaw("save_slot_5.json", "garbage");
    Write("save_slot_5.json.backup", Named("五的备份"));
    Build();
    ASSERT_NE(saves->CachedSave(4), nullptr);
    EXPECT_EQ(saves->CachedSave(4)->metaData.saveName, "旧存档");
    // The cache holds only main files that could be read. Slot 5 is therefore missing from it and
    // from the logged count of 1, even though its backup is good.
    EXPECT_EQ(saves->CachedSave(5), nullptr);
    EXPECT_TRUE(host.log().ContainsSubstring("[SaveManager] 加载存档 5 失败: "));
    EXPECT_TRUE(host.log().Contains("[SaveManager] 加载了 1 个存档到缓存"));

    EXPECT_EQ(saves->GetSaveInfo(5).saveName, "五的备份") << "the load would fall back to it";
    LoadNow(5);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 5);
}

// The display is kept with a save for reference only: the player's own settings decide it.
TEST_F(SaveManagerTest, ScreenSettingsGoIntoTheSaveAndALoadLeavesTheDisplayAsItIs) {
    Build();
    engine::Screen::SetResolution(1280, 720, false, 60);
    engine::Screen::SetVSync(false);
    engine::Screen::SetQualityLevel(1);
    SaveNow(1);
    const GameSaveData saved = Read("save_slot_1.json");
    const auto& s = saved.settingsData;
    EXPECT_EQ(s.resolutionWidth, 1280);
    EXPECT_EQ(s.resolutionHeight, 720);
    EXPECT_EQ(s.refreshRate, 60);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_FALSE(s.vSync);
    EXPECT_EQ(s.qualityLevel, 1);

    // Every display setting now differs from the saved one, so a load that applied any of them
    // would be noticed.
    engine::Screen::SetResolution(1920, 1080, true, 60);
    engine::Screen::SetVSync(true);
    engine::Screen::SetQualityLevel(2);
    LoadNow(1);
    EXPECT_EQ(engine::Screen::currentResolution(), (engine::Resolution{1920, 1080, 60}));
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(engine::Screen::vSync());
    EXPECT_EQ(engine::Screen::qualityLevel(), 2);
}

TEST_F(SaveManagerTest, TheMusicPlayerStateGoesIntoTheSaveAndComesBackOnLoad) {
    Build();
    auto* music = engine::Node::Create("Music")->AddComponent<MusicManager>();
    // Three tracks, so that index 2 is valid and differs from index 0, which is selected before
    // the load.
    for (const char* name : {"A", "B", "C"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->length = 100;
        music->AddTrack(MusicTrack(name, clip));
    }
    host.Step();
    music->SetTrackByIndex(2);
    music->SetVolume(0.4f);
    music->SetLoop(false);
    music->PlayMusic();
    music->SetMuted(true);
    SaveNow(1);
    const GameSaveData saved = Read("save_slot_1.json");
    EXPECT_FLOAT_EQ(saved.settingsData.musicVolume, 0.4f);
    EXPECT_TRUE(saved.settingsData.isMusicPlaying);
    EXPECT_EQ(saved.settingsData.currentTrackIndex, 2);
    EXPECT_FALSE(saved.settingsData.loopPlaylist);
    EXPECT_TRUE(saved.settingsData.musicMuted);

    // From here on every saved value is changed, so that each check after the load proves a
    // restore. Track 2 is left with volume 1: a load that set 0.4 first and then let the track
    // change bring its own volume would end at 1.
    music->SetTrackByIndex(2);
    music->SetVolume(1);  // the saved track's own volume differs from the saved volume now
    music->SetTrackByIndex(0);
    music->SetLoop(true);
    music->SetMuted(false);
    music->PauseMusic();
    LoadNow(1);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.4f);
    EXPECT_TRUE(music->IsMuted());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetCurrentTrackIndex(), 2);
    EXPECT_FALSE(music->loopPlaylist);
}

// A save written by a build with another standard library (libc++, MSVC's) spelled the types of
// its variables its own way: it loads, and plays on, exactly like the same save written here.
TEST_F(SaveManagerTest, ASaveFromABuildWithAnotherLibraryLoadsLikeOneFromThisBuild) {
    Build();
    // Both files come from this one function and differ only in the two type names, so any
    // difference after loading stems from the spelling.
    const auto saveWith = [](const char* listType, const char* textsType) {
        GameSaveData d;
        d.timeData.currentMinutes = 12;
        auto add = [&d](const char* name, const char* type, const char* value) {
            d.eventData.gameVariables.push_back({name, type, value});
        };
        add("count", "Int32", "5");
        add("who", "String", "\"小明\"");
        add("list", listType, "[1,2]");
        add("texts", textsType, "[\"a\"]");
        add("nothing", "null", "");
        return d;
    };
    Write("save_slot_1.json", saveWith("List<Int32>", "List<String>"));
    // One record mixes two libraries: the list type is spelled as libc++ does, the texts type as
    // MSVC does.
    Write("save_slot_2.json", saveWith("std::__1::vector<int, std::__1::allocator<int> >",
                                       "class std::vector<class std::basic_string<char,struct std::char_traits<char>,"
                                       "class std::allocator<char> >,class std::allocator<class std::basic_string<"
                                       "char,struct std::char_traits<char>,class std::allocator<char> > > >"));
    LoadNow(1);
    // The story state after the first load, as JSON, is the reference for the second one.
    const std::string ours = engine::Json::Write(events->GetSaveData(), false);
    LoadNow(2);
    // Without this check a failed second load could pass, since the state from slot 1 would still
    // be in place and match.
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 2) << "loaded";
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 12);
    EXPECT_EQ(events->GetGameVariable("count", 0), 5);
    // Compares all the variables with their type names, so the foreign spellings must have turned
    // into ours on loading.
    EXPECT_EQ(engine::Json::Write(events->GetSaveData(), false), ours);
}

// The newest save must not hang on the file system's clock: saves within one second whose files
// show the same time (whole seconds, as under Wine) go by the order they were written, counted on
// from the saves already on the disk; files older than that count go by their file time.
TEST_F(SaveManagerTest, TheNewestSaveIsTheOneWrittenLastEvenWithEqualFileTimes) {
    const auto second = std::filesystem::file_time_type(std::chrono::seconds(1'800'000'000));
    // Sets a file's time to the fixed second plus an offset, making ties and reversed orders
    // independent of how fast the test runs.
    const auto stamp = [&](const std::string& name, int later) {
        std::filesystem::last_write_time(Path(name), second + std::chrono::seconds(later));
    };
    // Written without the manager, so these two records carry no sequence number and stand for
    // files older than the count.
    Write("save_slot_1.json", Named("旧一"));
    Write("save_slot_2.json", Named("旧二"));
    Build();
    stamp("save_slot_1.json", 1);
    stamp("save_slot_2.json", 0);
    EXPECT_EQ(saves->NewestSave(), 1) << "files from before the count: the later file";

    // These saves get the numbers 1, 2 and 3 in the order written, not in slot order: slot 4 holds
    // 3 and is the newest.
    SaveNow(3);
    SaveNow(2);
    SaveNow(4);
    for (const char* name : {"save_slot_2.json", "save_slot_3.json", "save_slot_4.json"}) stamp(name, 0);
    EXPECT_EQ(saves->NewestSave(), 4);
    // Slot 2 holds number 2. Its file time is now the latest, but 3 in slot 4 still wins.
    stamp("save_slot_2.json", 5);
    EXPECT_EQ(saves->NewestSave(), 4) << "a later file time is no later save";
    // The final save at quit is made only with a current slot; it then takes number 4.
    saves->SetCurrentSaveSlot(2);
    saves->OnApplicationQuit();  // the final save at quit, into the auto-save
    stamp("auto_save.json", 0);
    EXPECT_EQ(saves->NewestSave(), SaveManager::AutoSaveSlot);
    EXPECT_EQ(Read("auto_save.json").metaData.saveSequence, 4);
    EXPECT_FALSE(Read("save_slot_1.json").metaData.saveSequence) << "an old file keeps its checksum";

    // The next evening counts on from what is on the disk.
    engine::Destroy(saves->node());
    // The step lets the old manager go before a new one is created, and the pointer is then
    // fetched again because the old one no longer refers to a live manager.
    host.Step();
    engine::Node::Create("SaveManager")->AddComponent<SaveManager>();
    saves = SaveManager::Instance();
    host.StepSeconds(1.2f);
    SaveNow(5);
    // 4 was the highest number on the disk, so the new manager goes on with 5 instead of starting
    // again at 1.
    EXPECT_EQ(Read("save_slot_5.json").metaData.saveSequence, 5);
    EXPECT_EQ(saves->NewestSave(), 5);
}

// Compress and Decompress are static, so this needs neither the fixture nor a running manager.
TEST(SaveFileFormat, GzipRoundTripDropsAByteOrderMarkAndRefusesOtherBytes) {
    const std::string text = "{\"saveName\":\"周五 😀\"}";
    EXPECT_EQ(SaveManager::Decompress(SaveManager::Compress(text)).value(), text);
    EXPECT_EQ(SaveManager::Decompress(SaveManager::Compress("\xEF\xBB\xBF" + text)).value(), text);
    const std::string plain = "not compressed";
    // Bytes that are not gzip come back as a result that tests false, which is what lets a load
    // turn to the backup.
    EXPECT_FALSE(SaveManager::Decompress({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()}));
}

}  // namespace
