// The title screen, new game, continue, pause, quick keys and the pictures
// beside the saves, played through the real scenes as a player would.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "Jam/JamGameManager.h"
#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/DataFolderCallsProbe.h"
#include "platform/io/Json.h"
#include "platform/io/LocalTime.h"
#include "platform/io/PngWriter.h"
#include "platform/io/Screen.h"
#include "platform/io/ScreenCapture.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "session/SessionOverlay.h"
#include "shell/GameManager.h"
#include "shell/Preferences.h"
#include "shell/TimeManager.h"
#include "shell/TypewriterEffect.h"
#include "story/AchievementSystem.h"

using namespace engine;
using SaveSystem::SaveManager;
using session::GameSession;

namespace {

// Both paths are passed alone to IsShown and also joined with a child's name for Click, so the
// trailing slash has to stay.
constexpr const char* kPause = "Menus/PauseMenu/";
constexpr const char* kConfirm = "Menus/Confirm/";

// Each test starts on the title with default preferences and a fresh host. The host is a member,
// so it outlives TearDown, and the tests drive the game through clicks, keys and steps of
// simulated time.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scenes are loaded by name, so they have to be registered before the title is asked for.
        scenes::RegisterAll();
        // The current preferences are static and outlive a test; without this a volume set by one
        // test would reach the next.
        Preferences::Current() = Preferences{};
        ASSERT_TRUE(host.LoadScene(scenes::kTitle));
        host.StepSeconds(1.5f);
        ASSERT_NE(GameSession::Instance(), nullptr);
    }
    void TearDown() override {
        // A test's capture backend may refer to locals of the test body, which are gone by now, so
        // it must not be called again.
        ScreenCapture::SetBackend(nullptr);
        Application::ResetQuit();
    }

    GameSession& Session() { return *GameSession::Instance(); }
    SaveManager& Saves() { return *SaveManager::Instance(); }
    std::string Scene() const { return SceneManager::GetActiveSceneName(); }
    // The label is read only while the toast is shown, so the text of one that has already gone is
    // not taken for a new message.
    std::string Toast() const { return host.IsShown("Menus/Toast") ? host.Label("Menus/Toast") : ""; }

    // Until the session's flow has set the game up.
    void Settle() {
        // The loop ends as soon as the flow is done and gives up after 200 frames, so a stuck flow
        // fails the assertion below instead of hanging the run. The extra second lets toasts and
        // scene changes come through.
        for (int i = 0; i < 200 && Session().IsBusy(); ++i) host.Step();
        host.StepSeconds(1);
        ASSERT_FALSE(Session().IsBusy());
    }
    void NewGameFromTitle() {
        ASSERT_TRUE(host.Click("Canvas/NewGame"));
        Settle();
        ASSERT_EQ(Scene(), scenes::kDesktop);
    }
    // The step after the change lets the components that watch the clock react before the test
    // goes on. It needs a running game: while paused, AddTime changes nothing.
    void SpendMinutes(int minutes) {
        TimeManager::Instance()->AddTime(minutes);
        host.Step();
    }

    TestHost host;
};

TEST_F(GameSessionTest, TitleOffersContinueOnlyOnceASaveExists) {
    auto* cont = host.Find("Canvas/Continue")->GetComponent<Button>();
    EXPECT_FALSE(cont->interactable);
    EXPECT_EQ(host.Label("Canvas/ContinueInfo"), "还没有存档");

    NewGameFromTitle();
    // A new game with no saves takes slot 1 and writes it at once, which is why nothing counts as
    // unsaved yet.
    EXPECT_EQ(Saves().GetCurrentSaveSlot(), 1);
    EXPECT_TRUE(DataFolder::Exists("GameSaves/save_slot_1.json"));
    EXPECT_FALSE(Session().HasUnsavedProgress());

    Session().BackToTitle();
    host.StepSeconds(1.5f);
    ASSERT_EQ(Scene(), scenes::kTitle);
    // The button is looked up again because the title has been built anew; cont points into the
    // scene that was left.
    EXPECT_TRUE(host.Find("Canvas/Continue")->GetComponent<Button>()->interactable);
    EXPECT_NE(host.Label("Canvas/ContinueInfo").find("存档1"), std::string::npos);
}

// The title's buttons answer the pointer: a hovered one lights its rim and warms its caption;
// 继续游戏 without a save stays grey and unlit under the pointer.
TEST_F(GameSessionTest, TitleButtonsShowWhereThePointerIs) {
    // The colour is read afresh at each call, so the same lambda serves before and after a hover.
    const auto caption = [&](const char* button) {
        return host.Find(std::string("Canvas/") + button + "/Label")->GetComponent<Text>()->color;
    };
    const Color resting = caption("NewGame");
    EXPECT_FALSE(host.IsShown("Canvas/NewGame/Glow"));
    ASSERT_TRUE(host.Hover("Canvas/NewGame"));
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/NewGame/Glow"));
    EXPECT_NE(caption("NewGame"), resting);
    EXPECT_FALSE(host.IsShown("Canvas/Load/Glow"));

    ASSERT_TRUE(host.Hover("Canvas/Continue"));
    host.Step();
    EXPECT_FALSE(host.IsShown("Canvas/NewGame/Glow"));
    EXPECT_FALSE(host.IsShown("Canvas/Continue/Glow"));
    // Two comparisons are needed: the caption differs from the resting colour of an enabled
    // button, and from what NewGame shows now that the pointer has left it.
    EXPECT_NE(caption("Continue"), resting);
    EXPECT_NE(caption("Continue"), caption("NewGame"));
}

TEST_F(GameSessionTest, ClosingTheWindowSavesAndContinueBringsThatMomentBack) {
    NewGameFromTitle();
    SpendMinutes(7);
    ASSERT_TRUE(Session().HasUnsavedProgress());
    host.StepSeconds(3);  // play time moves on

    // The window's close button: the final save goes to the auto-save.
    host.world().BroadcastApplicationQuit();
    ASSERT_TRUE(DataFolder::Exists("GameSaves/auto_save.json"));
    // Where files keep whole seconds the new game's save and this one may look as old as each other.
    const auto second = std::filesystem::file_time_type(std::chrono::seconds(1'800'000'000));
    for (const char* file : {"GameSaves/save_slot_1.json", "GameSaves/auto_save.json"})
        std::filesystem::last_write_time(DataFolder::FullPath(file), second);

    Session().BackToTitle();
    host.StepSeconds(1.5f);
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    Settle();
    ASSERT_EQ(Scene(), scenes::kDesktop);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), 7);
    // Play goes on in the slot the auto-save belongs to, so the next quit saves too.
    EXPECT_EQ(Saves().GetCurrentSaveSlot(), 1);
    EXPECT_GE(Session().playTimeSeconds(), 3.0f);
    EXPECT_FALSE(Session().HasUnsavedProgress());
}

// 继续游戏 takes the newest save: by the second it was made, and within one second by the order the
// saves were written, whatever the file times say (whole seconds, as under Wine).
TEST_F(GameSessionTest, ContinueTakesTheNewestSaveBySecondThenByTheOrderWritten) {
    DateTime now{2026, 3, 14, 21, 30, 5};
    LocalTime::SetProvider([&now] { return now; });
    NewGameFromTitle();  // slot 1 at :05
    const auto saveAt = [&](int second, int slot) {
        now.second = second;
        Saves().SaveGame(slot, "手动存档");
        Saves().FinishPendingSave();
        host.Step(6);
    };
    saveAt(7, 3);
    saveAt(6, 2);  // written after slot 3, yet older
    EXPECT_EQ(Session().LatestSave(), 3);
    saveAt(8, 2);
    saveAt(8, 4);
    const auto fileOf = [&](int slot) { return std::filesystem::path(Saves().GetSaveFilePath(slot)); };
    const auto second = std::filesystem::file_time_type(std::chrono::seconds(1'800'000'000));
    for (int slot : {2, 4}) std::filesystem::last_write_time(fileOf(slot), second);
    EXPECT_EQ(Session().LatestSave(), 4) << "same second, same file time: the one written last";
    std::filesystem::last_write_time(fileOf(2), second + std::chrono::seconds(2));
    EXPECT_EQ(Session().LatestSave(), 4) << "a file time is no later save";
    LocalTime::SetProvider({});
}

// A save that fails leaves the progress unsaved: leaving still asks.
TEST_F(GameSessionTest, AFailedSaveStillCountsAsUnsavedProgress) {
    NewGameFromTitle();
    SpendMinutes(4);
    ASSERT_TRUE(Session().HasUnsavedProgress());
    {
        DataFolderCallsProbe fullDisk;
        fullDisk.before = [](int, const DataFolderCallsProbe::Call& c) {
            return c.kind == DataFolderCallsProbe::Kind::Write ? ENOSPC : 0;
        };
        Saves().SaveGame(1, "手动存档");
        Saves().FinishPendingSave();
        host.Step(6);
    }
    EXPECT_TRUE(Session().HasUnsavedProgress());
    host.PressKey(Key::Escape);
    ASSERT_TRUE(host.Click(std::string(kPause) + "BackToTitle"));
    EXPECT_TRUE(host.IsShown(kConfirm)) << "the progress is still to be saved";
}

TEST_F(GameSessionTest, EscapePausesGameTimeUntilTheMenuCloses) {
    NewGameFromTitle();
    host.PressKey(Key::Escape);
    EXPECT_TRUE(host.IsShown(kPause));
    EXPECT_TRUE(Session().IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameManager::Instance()->GetCurrentState(), GameState::Paused);
    const float minutes = TimeManager::Instance()->GetCurrentTimeInMinutes();
    // Time added during the pause is dropped, not kept for later: the reading right after it still
    // equals the one taken before.
    TimeManager::Instance()->AddTime(5);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), minutes);

    host.PressKey(Key::Escape);
    EXPECT_FALSE(host.IsShown(kPause));
    EXPECT_FALSE(Session().IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::Instance()->GetCurrentState(), GameState::Playing);

    // The menu is opened once more because closing it by its button is a separate path from
    // closing it by the key.
    host.PressKey(Key::Escape);
    ASSERT_TRUE(host.Click(std::string(kPause) + "Resume"));
    EXPECT_FALSE(Session().IsPaused());
}

TEST_F(GameSessionTest, LeavingWithUnsavedProgressAsksFirst) {
    NewGameFromTitle();
    SpendMinutes(3);
    host.PressKey(Key::Escape);
    ASSERT_TRUE(host.IsShown(kPause)) << host.log().Texts().back();
    ASSERT_TRUE(host.Click(std::string(kPause) + "BackToTitle"));
    ASSERT_TRUE(host.IsShown(kConfirm));
    EXPECT_NE(host.Label(std::string(kConfirm) + "Question").find("存档1"), std::string::npos);
    // Cancelling closes just the question. The pause menu stays open under it, so BackToTitle can
    // be clicked again below without another Escape.
    ASSERT_TRUE(host.Click(std::string(kConfirm) + "Answer3"));  // 取消
    host.Step();
    EXPECT_EQ(Scene(), scenes::kDesktop);

    // 保存并返回: the slot gets the progress, then the title opens.
    ASSERT_TRUE(host.Click(std::string(kPause) + "BackToTitle"));
    ASSERT_TRUE(host.Click(std::string(kConfirm) + "Answer1"));
    // The save takes some frames and the title opens only after it, so the wait has to cover both.
    host.StepSeconds(2);
    EXPECT_EQ(Scene(), scenes::kTitle);
    Saves().GetSaveInfo(1);
    ASSERT_NE(Saves().CachedSave(1), nullptr);
    // The new game was saved at minute 0, so 3 shows that the answer wrote the slot again before
    // leaving.
    EXPECT_FLOAT_EQ(Saves().CachedSave(1)->timeData.currentMinutes, 3);

    // Nothing new since the last save: no question.
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    Settle();
    host.PressKey(Key::Escape);
    // Loading counts as being up to date with the save, so the same menu that asked before now
    // quits straight away.
    ASSERT_TRUE(host.Click(std::string(kPause) + "Quit"));
    EXPECT_FALSE(host.IsShown(kConfirm));
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(GameSessionTest, QuittingWithUnsavedProgressCanSaveIntoTheSlotFirst) {
    NewGameFromTitle();
    SpendMinutes(6);
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Quit"));
    ASSERT_TRUE(host.IsShown(kConfirm));
    // The quit is held back while the question is open; it is requested only after the answer,
    // once the save has had its frames.
    EXPECT_FALSE(Application::IsQuitRequested());
    ASSERT_TRUE(host.Click(std::string(kConfirm) + "Answer1"));  // 保存并退出
    host.StepSeconds(1);
    EXPECT_TRUE(Application::IsQuitRequested());
    ASSERT_NE(Saves().CachedSave(1), nullptr);
    EXPECT_FLOAT_EQ(Saves().CachedSave(1)->timeData.currentMinutes, 6);
}

TEST_F(GameSessionTest, QuickSaveAndQuickLoadRestoreTheMomentWithConfirmations) {
    NewGameFromTitle();
    // With no quick save on disk the key must explain itself and leave the running game alone.
    host.PressKey(Key::F9);
    EXPECT_EQ(Toast(), "还没有快速存档（按 F5 快速存档）");

    SpendMinutes(4);
    host.PressKey(Key::F5);
    host.StepSeconds(1);
    EXPECT_EQ(Toast(), "已快速存档（F9 读取）");
    // The clock now stands at 24. Loading the quick save must bring it back to 4, not to the 0 of
    // slot 1.
    SpendMinutes(20);

    host.PressKey(Key::F9);
    Settle();
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), 4);
    // A quick load does not make the quick save the current slot: later saves still go to slot 1.
    EXPECT_EQ(Saves().GetCurrentSaveSlot(), 1);
}

TEST_F(GameSessionTest, SavesCarryAPictureOfTheMomentAndTheScreenShowsIt) {
    // A capture of a 4x2 screen, standing in for the window.
    const std::vector<std::uint8_t> rgba(std::size_t{4} * 2 * 4, 200);
    const std::vector<std::uint8_t> picture = PngWriter::Encode(rgba, 4, 2);
    int captures = 0;
    ScreenCapture::SetBackend([&](int) {
        ++captures;
        return Result<std::vector<std::uint8_t>>::Ok(picture);
    });
    NewGameFromTitle();
    ASSERT_TRUE(DataFolder::Exists("GameSaves/save_slot_1.png"));
    EXPECT_EQ(DataFolder::ReadBytes("GameSaves/save_slot_1.png").value(), picture);

    host.PressKey(Key::F5);
    host.StepSeconds(1);
    ASSERT_TRUE(DataFolder::Exists("GameSaves/quick_save.png"));

    Session().overlay()->OpenSaveScreen(false);
    host.Step();
    const std::string list = "Menus/SaveLoad/SaveLoadPanel/Body/";
    const auto thumbnail = [&](const std::string& entry) {
        return host.Find(list + entry + "/Thumbnail")->GetComponent<Image>();
    };
    EXPECT_NE(thumbnail("Slots/Content/SaveSlot_1")->sprite, nullptr);
    EXPECT_NE(thumbnail("Automatic/Content/SaveSlot_Quick")->sprite, nullptr);
    EXPECT_EQ(thumbnail("Slots/Content/SaveSlot_2")->sprite, nullptr);
    EXPECT_EQ(host.Label(list + "Slots/Content/SaveSlot_1/GameInfo").rfind("第一幕 · 第1天 22:00", 0), 0u);

    // Saved while the screen is open: the new entry shows its picture at once.
    ASSERT_TRUE(host.Click(list + "SaveTab"));
    ASSERT_TRUE(host.Click(list + "Slots/Content/SaveSlot_2"));
    ASSERT_TRUE(host.Click(list + "Save"));
    host.StepSeconds(1);
    EXPECT_NE(thumbnail("Slots/Content/SaveSlot_2")->sprite, nullptr);
    ASSERT_TRUE(host.Click(list + "LoadTab"));

    // A picture of another moment (a power cut after the picture, before its save) is a plain frame too.
    const std::vector<std::uint8_t> other =
        PngWriter::Encode(std::vector<std::uint8_t>(std::size_t{4} * 2 * 4, 90), 4, 2);
    ASSERT_TRUE(DataFolder::WriteBytes("GameSaves/save_slot_1.png", other));
    host.Find(list + "Slots/Content/SaveSlot_1")->GetComponent<SaveSystem::UI::SaveSlotButton>()->Refresh();
    EXPECT_EQ(thumbnail("Slots/Content/SaveSlot_1")->sprite, nullptr);

    // A broken picture is a plain frame, never an error.
    ASSERT_TRUE(DataFolder::WriteText("GameSaves/save_slot_1.png", "not a picture"));
    host.Find(list + "Slots/Content/SaveSlot_1")->GetComponent<SaveSystem::UI::SaveSlotButton>()->Refresh();
    EXPECT_EQ(thumbnail("Slots/Content/SaveSlot_1")->sprite, nullptr);
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty());

    // The quick save is loadable from the screen.
    ASSERT_TRUE(host.Click(list + "LoadTab"));
    ASSERT_TRUE(host.Click(list + "Automatic/Content/SaveSlot_Quick"));
    ASSERT_TRUE(host.Click(list + "Continue"));
    Settle();
    EXPECT_EQ(Scene(), scenes::kDesktop);
    EXPECT_GT(captures, 0);
}

TEST_F(GameSessionTest, ActTwoSavesLoadBackIntoActTwo) {
    NewGameFromTitle();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    ASSERT_EQ(Scene(), scenes::kSecondAct);
    Jam::JamGameManager* jam = Jam::JamGameManager::Instance();
    ASSERT_NE(jam, nullptr);
    jam->projectManager->GetSaveData()->currency = 77;
    host.PressKey(Key::F5);
    host.StepSeconds(1);
    Saves().GetSaveInfo(SaveManager::QuickSaveSlot);
    ASSERT_NE(Saves().CachedSave(SaveManager::QuickSaveSlot), nullptr);
    EXPECT_EQ(Saves().CachedSave(SaveManager::QuickSaveSlot)->metaData.lastSceneName, scenes::kSecondAct);
    EXPECT_TRUE(jam->HasSave(GameSession::JamSlotName(SaveManager::QuickSaveSlot)));
    // Its slot says act 2 with the jam's day and round, not the evening's clock.
    const std::string where = SaveSystem::UI::SaveSlotButton::ProgressText(
        Saves().GetSaveInfo(SaveManager::QuickSaveSlot), Saves().CachedSave(SaveManager::QuickSaveSlot));
    EXPECT_EQ(where, "第二幕 · 第1天 · 准备第1轮");

    Session().BackToTitle();
    host.StepSeconds(1.5f);
    EXPECT_NE(host.Label("Canvas/ContinueInfo").find(where), std::string::npos) << host.Label("Canvas/ContinueInfo");
    EXPECT_EQ(host.Label("Canvas/ContinueInfo").find("Day"), std::string::npos);
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    Settle();
    EXPECT_EQ(Scene(), scenes::kSecondAct);
    EXPECT_NE(TimeManager::Instance(), nullptr);
    EXPECT_EQ(Saves().GetCurrentSaveSlot(), 1);
    // The jam's own save came back with it.
    ASSERT_NE(Jam::JamGameManager::Instance(), nullptr);
    EXPECT_EQ(Jam::JamGameManager::Instance()->projectManager->GetSaveData()->currency, 77);
    EXPECT_EQ(Toast(), "已读取快速存档");
}

// The effects volume is the player's setting, not the evening's: a save keeps a copy of it,
// and loading the save leaves the volume the player has now.
TEST_F(GameSessionTest, LoadingASaveKeepsThePlayersEffectsVolume) {
    NewGameFromTitle();
    Preferences::Current().sfxVolume = 0.3f;
    // Setting the preference alone does not reach the sound; this call carries it to the effects
    // bus.
    Preferences::Current().ApplySoundAndText();
    Saves().SaveGame(2, "手动存档2");
    host.StepSeconds(1);
    SaveSystem::GameSaveData data;
    // Save files are compressed JSON, so the bytes are unpacked before they are parsed. The check
    // is on the file itself, to show that the copy of the volume really was written.
    ASSERT_TRUE(
        Json::Read(SaveManager::Decompress(DataFolder::ReadBytes("GameSaves/save_slot_2.json").value()).value(), data));
    EXPECT_FLOAT_EQ(data.settingsData.sfxVolume, 0.3f);

    Preferences::Current().sfxVolume = 0.9f;
    Preferences::Current().ApplySoundAndText();
    ASSERT_TRUE(Session().LoadSlot(2));
    Settle();
    EXPECT_EQ(Toast(), "已读取存档2");
    // The bus and the preference are checked separately: the load must neither change the sound
    // being heard nor overwrite the setting with the 0.3 from the file.
    EXPECT_FLOAT_EQ(AudioSource::effectsBusVolume(), 0.9f);
    EXPECT_FLOAT_EQ(Preferences::Current().sfxVolume, 0.9f);
}

TEST_F(GameSessionTest, AFailedActOneSaveTakesItsJamSaveBack) {
    NewGameFromTitle();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    Jam::JamGameManager* jam = Jam::JamGameManager::Instance();
    ASSERT_NE(jam, nullptr);
    // Reads the jam file as it is on disk, not the manager's copy in memory. A missing or
    // unparsable file gives -1, which matches none of the values saved here.
    auto currencyOnDisk = [&] {
        const auto text = DataFolder::ReadText("JamGame_save_slot_3.json");
        auto parsed = text ? Json::Parse(text.value()) : Result<nlohmann::ordered_json>::Fail("");
        return parsed ? parsed.value()["project"]["currency"].get<int>() : -1;
    };
    jam->projectManager->GetSaveData()->currency = 5;
    Saves().SaveGame(3, "手动存档3");
    host.StepSeconds(1);
    ASSERT_EQ(currencyOnDisk(), 5);

    // The act-1 file cannot be written: a folder stands where it goes.
    ASSERT_TRUE(DataFolder::Delete("GameSaves/save_slot_3.json"));
    // The file had to be deleted first to free its name for the folder. With the folder there,
    // writing the act-1 record fails although the jam file can still be written.
    ASSERT_TRUE(DataFolder::CreateFolder("GameSaves/save_slot_3.json"));
    jam->projectManager->GetSaveData()->currency = 9;
    Saves().SaveGame(3, "手动存档3");
    host.StepSeconds(1);
    // The jam file is written first, with 9. When the act-1 record then fails, the 9 has to be
    // taken back, or the slot would pair act one of the first save with act two of the second.
    EXPECT_EQ(currencyOnDisk(), 5);
}

TEST_F(GameSessionTest, AQuickLoadRightAfterAQuickSaveLoadsThatSave) {
    NewGameFromTitle();
    SpendMinutes(4);
    host.PressKey(Key::F5);
    host.StepSeconds(1);
    SpendMinutes(9);
    // F9 while the quick save is still in its progress frames; leaving for the title likewise.
    host.PressKey(Key::F5);
    host.PressKey(Key::F9);
    Settle();
    // The clock stood at 4 + 9 = 13 when F5 was pressed the second time. Getting 4 would mean that
    // the load took the older quick save because the new one was not finished.
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), 13);

    SpendMinutes(5);
    Saves().SaveGame(2, "手动存档2");
    // No frame is stepped between the save and the leaving, so the slot is complete only if
    // leaving lets the save finish. The expected time is 13 + 5 = 18.
    Session().BackToTitle();
    host.StepSeconds(1.5f);
    ASSERT_TRUE(Session().LoadSlot(2));
    Settle();
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), 18);
}

TEST_F(GameSessionTest, AnActTwoSaveLoadsWithTheJamFileItWasSavedWith) {
    NewGameFromTitle();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    // The manager is looked up at each call because every load of the scene can bring a new one; a
    // kept pointer could dangle.
    const auto currency = [] { return Jam::JamGameManager::Instance()->projectManager->GetSaveData()->currency; };
    Jam::JamGameManager::Instance()->projectManager->GetSaveData()->currency = 5;
    Saves().SaveGame(3, "手动存档3");
    host.StepSeconds(1);

    // Two saves cut short, each after its jam file and before its act-1 file:
    // the jam file is written when the save is asked for, the act-1 file some frames later.
    for (int later : {9, 12}) {
        Jam::JamGameManager::Instance()->projectManager->GetSaveData()->currency = later;
        Saves().SaveGame(3, "手动存档3");
        // Destroying the manager's node stops the save between its two files: the jam file already
        // holds the new currency, the act-1 record is still the one saved with 5.
        Destroy(Saves().node());  // the process ends here
        host.Step();
        Session().BackToTitle();
        host.StepSeconds(1.5f);
        ASSERT_TRUE(Session().LoadSlot(3));
        Settle();
        ASSERT_EQ(Scene(), scenes::kSecondAct);
        // The second round is the harder one. The first cut left a jam file with 9, then 12 is
        // written as well, and the 5 must still be found: an unmatched file may not push the
        // matching one out of the backup.
        EXPECT_EQ(currency(), 5) << "cut with " << later;
        EXPECT_EQ(Toast(), "已读取存档3");
    }

    // Neither jam file belongs with the act-1 file: the jam starts over and says so.
    Session().BackToTitle();
    host.StepSeconds(1.5f);
    SaveSystem::GameSaveData data;
    ASSERT_TRUE(
        Json::Read(SaveManager::Decompress(DataFolder::ReadBytes("GameSaves/save_slot_3.json").value()).value(), data));
    const auto writeRecord = [&](const SaveSystem::GameSaveData& d) {
        SaveSystem::GameSaveData copy = d;
        // The record carries a checksum over its own data, so it is renewed after the edit;
        // otherwise the load would be testing a damaged record instead of a mismatched one.
        copy.UpdateChecksum();
        ASSERT_TRUE(
            DataFolder::WriteBytes("GameSaves/save_slot_3.json", SaveManager::Compress(Json::Write(copy, true))));
        // The backup holds an unedited record. It is removed so that the load cannot fall back to
        // it and pass over the edited one.
        if (DataFolder::Exists("GameSaves/save_slot_3.json.backup")) {
            ASSERT_TRUE(DataFolder::Delete("GameSaves/save_slot_3.json.backup"));
        }
    };
    SaveSystem::GameSaveData foreign = data;
    // This matches neither jam file on disk, neither the one with 12 nor the one with 5.
    foreign.metaData.jamChecksum = "0BADF00D";
    writeRecord(foreign);
    ASSERT_TRUE(Session().LoadSlot(3));
    Settle();
    EXPECT_EQ(Toast(), "第二幕的存档和这个存档对不上，Game Jam 从头开始");
    EXPECT_NE(currency(), 5);

    // A record of an older version names no jam file: the newest good one loads, as it always did.
    Session().BackToTitle();
    host.StepSeconds(1.5f);
    SaveSystem::GameSaveData older = data;
    older.metaData.jamChecksum.reset();
    writeRecord(older);
    ASSERT_TRUE(Session().LoadSlot(3));
    Settle();
    // With no checksum to compare, the newest jam file is taken, the 12 of the second cut. It also
    // shows that the jam started over in between did not overwrite that file.
    EXPECT_EQ(currency(), 12);
    EXPECT_EQ(Toast(), "已读取存档3");
}

TEST_F(GameSessionTest, ADamagedJamFileBringsBackTheWholeEarlierPair) {
    NewGameFromTitle();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    const auto project = [] { return Jam::JamGameManager::Instance()->projectManager->GetSaveData(); };
    project()->currency = 5;
    Saves().SaveGame(3, "手动存档3");
    host.StepSeconds(1);
    // The time of the first save is kept for the last check; the second save is 30 minutes later,
    // so the clock tells which act-1 record was loaded.
    const float earlier = TimeManager::Instance()->GetCurrentTimeInMinutes();
    TimeManager::Instance()->AddTime(30);
    project()->currency = 7;
    // Saving the same slot again moves the first pair, currency 5 and the earlier time, into the
    // backups.
    Saves().SaveGame(3, "手动存档3");
    host.StepSeconds(1);
    // The text breaks off in the middle of a value, so it cannot be parsed, while the newer act-1
    // record beside it stays intact.
    ASSERT_TRUE(DataFolder::WriteText("JamGame_save_slot_3.json", "{\"version\": 1, \"player\": nul"));

    Session().BackToTitle();
    host.StepSeconds(1.5f);
    ASSERT_TRUE(Session().LoadSlot(3));
    Settle();
    // Not the newer act-1 file with a jam started over: the act-1 backup and the jam backup, one moment.
    EXPECT_EQ(project()->currency, 5);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), earlier);
}

TEST_F(GameSessionTest, BuildingTheDesktopAgainKeepsTheTaskbarOnTheLiveManagers) {
    NewGameFromTitle();
    AchievementSystem* achievements = AchievementSystem::Instance();
    TimeManager* clock = TimeManager::Instance();
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));  // what the scene loader's reload does
    host.StepSeconds(1);
    // The second build creates the scene's nodes again, but the managers of the running game must
    // stay the same objects, or progress and clock would start over.
    EXPECT_EQ(AchievementSystem::Instance(), achievements);
    EXPECT_EQ(TimeManager::Instance(), clock);
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    EXPECT_TRUE(host.IsShown("Canvas/AchievementPanel"));
    clock->AddTime(5);
    host.Step();
    // The label belongs to the newly built taskbar. It follows the 5 minutes only if that taskbar
    // listens to the surviving clock.
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), clock->GetFormattedTime());
}

TEST_F(GameSessionTest, SettingsApplyAtOnceAndAreKeptForTheNextStart) {
    ASSERT_TRUE(host.Click("Canvas/Settings"));
    ASSERT_TRUE(host.IsShown("Menus/Settings"));
    const std::string body = "Menus/Settings/Body/";
    ASSERT_TRUE(host.Click(body + "MusicVolume"));  // the middle of the bar
    // The volume follows the place of the click along the bar. The middle gives about 0.5, with
    // some room for the rounding to pixels.
    EXPECT_NEAR(Preferences::Current().musicVolume, 0.5f, 0.05f);
    EXPECT_NEAR(AudioSource::musicBusVolume(), 0.5f, 0.05f);
    EXPECT_EQ(host.Label(body + "MusicValue"), "50%");
    ASSERT_TRUE(host.Click(body + "Mute"));
    EXPECT_TRUE(AudioSource::busMuted());
    EXPECT_EQ(host.Label(body + "Mute"), "静音：开");
    ASSERT_TRUE(host.Click(body + "TextSpeed"));
    EXPECT_FLOAT_EQ(TypewriterEffect::speedScale(), 2.0f);
    ASSERT_TRUE(host.Click(body + "FullScreen"));
    EXPECT_TRUE(Screen::fullScreen());

    // The next start reads what the player chose.
    const Preferences next = Preferences::Load();
    EXPECT_NEAR(next.musicVolume, 0.5f, 0.05f);
    // Load reads the file, so these checks hold only if each change was saved when it was made; no
    // button for saving is clicked.
    EXPECT_TRUE(next.muted);
    EXPECT_FLOAT_EQ(next.textSpeed, 2.0f);
    EXPECT_TRUE(next.fullscreen);
    // The buses and the text speed are static, and SetUp replaces the preferences without applying
    // them. The defaults are applied here so that later tests are not muted.
    Preferences{}.ApplySoundAndText();
}

TEST(PreferencesTest, ReadBackClamped) {
    TestHost host;
    Preferences p;
    p.musicVolume = 0.25f;
    p.sfxVolume = 3.0f;  // out of range, as a hand-edited file may have it
    p.textSpeed = 2.0f;
    p.resolutionWidth = 5;
    ASSERT_TRUE(p.Save());
    const Preferences read = Preferences::Load();
    EXPECT_FLOAT_EQ(read.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(read.sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(read.textSpeed, 2.0f);
    EXPECT_EQ(read.resolutionWidth, 0);
}

}  // namespace
