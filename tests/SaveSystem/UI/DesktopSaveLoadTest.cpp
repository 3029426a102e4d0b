// Playing the act-1 desktop, saving into a slot from the save/load screen,
// playing on and loading the slot again, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveLoadUI.h"
#include "chat/ChatMessageDisplay.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/SaveLoadWindow.h"
#include "scenes/Scenes.h"
#include "shell/TimeManager.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;

namespace {

constexpr const char* kSaveScreenBody = "Canvas/SaveLoad/SaveLoadPanel/Body/";

class DesktopSaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        // Until the desktop builds the screen itself.
        if (!host.Find("Canvas/SaveLoad")) {
            BuildBatch batch;
            scenes::BuildSaveLoadWindow(host.Find("Canvas"));
        }
        host.StepSeconds(3);                  // tables load, the chat and the work log start
        host.Click("Canvas/DialogPanel/OK");  // the evening's opening words
        Node* screen = host.Find("Canvas/SaveLoad");
        ASSERT_NE(screen, nullptr);
        ui = screen->GetComponent<SaveSystem::UI::SaveLoadUI>();
        chat = Find<GroupChatSystem_TableBased>();
        log = Find<LogSystem_TableBased>();
        saves = SaveSystem::SaveManager::Instance();
        clock = TimeManager::Instance();
        ASSERT_TRUE(ui && chat && log && clock && saves);
    }

    // In the scene or among the managers kept across scenes.
    template <class T>
    T* Find() {
        if (T* t = host.world().SceneRoot()->GetComponentInChildren<T>()) return t;
        return host.world().PersistentRoot()->GetComponentInChildren<T>();
    }

    // Answers the work-log question on screen and lets the chat run a while.
    void Play(int answers) {
        // Tries the options in order until one is right, so that each answer closes its question.
        for (int i = 0; i < answers; ++i) {
            const int right = log->GetCorrectAnswersCount();
            for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
                const std::string path = std::string("Canvas/WorkLogWindow/Body/") + option;
                if (host.IsShown(path)) host.Click(path);
                if (log->GetCorrectAnswersCount() > right) break;
            }
            host.StepSeconds(2);
        }
        for (int i = 1; i <= 3; ++i) {
            const std::string reply = "Canvas/ChatWindow/Body/Reply" + std::to_string(i);
            if (host.IsShown(reply) && host.Click(reply)) break;
        }
        host.StepSeconds(3);
    }

    void UseSlot(bool saveTab, int slot, const char* action) {
        scenes::OpenSaveLoadWindow(host.Find("Canvas/SaveLoad"), saveTab);
        host.Step();
        ASSERT_TRUE(host.Click(std::string(kSaveScreenBody) + "Slots/Content/SaveSlot_" + std::to_string(slot)));
        ASSERT_TRUE(host.Click(std::string(kSaveScreenBody) + action));
    }

    // The chat's record without where its queue stands: that moves on by
    // itself as soon as the restored chat plays the rest of its event.
    static std::string ChatProgress(SaveSystem::ChatSystemSaveData d) {
        d.lastEventID = d.lastGroupID = d.lastMessageID = -1;
        return Json::Write(d, false);
    }
    // The messages in the chat history, system lines left out.
    std::vector<int> History() const {
        std::vector<int> ids;
        for (const auto& entry : chat->HistoryEntries())
            if (entry)
                if (const auto* d = entry->GetComponent<ChatMessageDisplay>(); d && d->messageID != 0)
                    ids.push_back(d->messageID);
        return ids;
    }

    struct Snapshot {
        float minutes = 0;
        std::string clockLabel;
        std::string chat;
        std::string workLog;
        std::vector<int> history;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return {clock->GetCurrentTimeInMinutes(), host.Label("Canvas/Taskbar/Clock"), ChatProgress(chat->GetSaveData()),
                Json::Write(log->GetSaveData(), false), History()};
    }

    TestHost host;
    SaveSystem::UI::SaveLoadUI* ui = nullptr;
    SaveSystem::SaveManager* saves = nullptr;
    TimeManager* clock = nullptr;
    GroupChatSystem_TableBased* chat = nullptr;
    LogSystem_TableBased* log = nullptr;
};

TEST_F(DesktopSaveLoadTest, LoadingASlotBringsBackTheClockTheChatAndTheWorkLog) {
    Play(2);
    Snapshot saved;
    const EventToken onSave = saves->OnSaveStarted.Add([&](int) { saved = Take(); });
    UseSlot(true, 1, "Save");
    host.Step(5);
    saves->OnSaveStarted.Remove(onSave);
    ASSERT_EQ(saves->GetSaveInfo(1).saveName, "手动存档1");
    ASSERT_GT(saved.minutes, 0) << "the answers spent game time";
    ASSERT_FALSE(saved.history.empty());
    ASSERT_NE(saved.workLog.find("\"questionID\""), std::string::npos) << "questions were answered";
    ASSERT_NE(saved.chat.find("\"groupID\""), std::string::npos) << "a reply was chosen";
    ASSERT_TRUE(host.Click(std::string(kSaveScreenBody) + "Back"));

    Play(2);
    ASSERT_NE(Take(), saved) << "playing on changed the game";

    Snapshot loaded;
    saves->OnLoadCompleted.Add([&](int, bool ok) {
        if (ok) loaded = Take();
    });
    UseSlot(false, 1, "Continue");
    host.Step(8);
    EXPECT_EQ(saves->GetCurrentSaveSlot(), 1);
    EXPECT_FALSE(host.IsShown("Canvas/SaveLoad/SaveLoadPanel"));
    EXPECT_EQ(loaded.minutes, saved.minutes);
    EXPECT_EQ(loaded.clockLabel, saved.clockLabel);
    EXPECT_EQ(loaded.chat, saved.chat);
    EXPECT_EQ(loaded.workLog, saved.workLog);
    // The rebuild replays whole groups of every fired event, so it may show
    // more than the live chat did, never less.
    for (int id : saved.history)
        EXPECT_NE(std::find(loaded.history.begin(), loaded.history.end(), id), loaded.history.end()) << id;
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

TEST_F(DesktopSaveLoadTest, ANewGameStartsTheChatAndTheWorkLogOverWithTheClock) {
    Play(2);
    ASSERT_FALSE(log->GetSaveData().answeredQuestions.empty());
    UseSlot(true, 2, "NewGame");
    EXPECT_EQ(clock->GetCurrentTimeInMinutes(), 0);
    EXPECT_TRUE(log->GetSaveData().answeredQuestions.empty());
    const auto triggered = chat->GetSaveData().triggeredEventIDs;
    EXPECT_EQ(std::count(triggered.begin(), triggered.end(), 2), 0)
        << "only the events of minute 0 may have fired again";
    EXPECT_EQ(chat->GetSaveData().sentMessagesCount, 0);
    host.Step(5);
    const SaveSystem::GameSaveData& fresh = *saves->CachedSave(2);
    EXPECT_EQ(fresh.metaData.saveName, "新游戏");
    EXPECT_TRUE(fresh.logSystemData.answeredQuestions.empty());
    EXPECT_EQ(fresh.chatSystemData.sentMessagesCount, 0);

    host.StepSeconds(3);
    EXPECT_EQ(History().front(), 1) << "the first chat event plays again";
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

}  // namespace
