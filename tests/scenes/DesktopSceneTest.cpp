// The act-1 desktop played headless as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SaveSystem/SaveManager.h"
#include "apps/BattlefieldQueueSystem.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/StartAtMinute.h"
#include "scenes/UiKit.h"
#include "shell/SceneLoader.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;

namespace {

class DesktopSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        host.StepSeconds(3);                  // tables load, the chat and the work log start
        host.Click("Canvas/DialogPanel/OK");  // the evening's opening words
    }
    TestHost host;
};

TEST_F(DesktopSceneTest, StartsOnTheFirstEveningWithChatAndWorkLogRunning) {
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), "1Day  22:00");
    EXPECT_TRUE(host.IsShown("Canvas/ChatWindow"));
    EXPECT_TRUE(host.IsShown("Canvas/WorkLogWindow"));
    EXPECT_FALSE(host.IsShown("Canvas/DialogPanel"));
    EXPECT_FALSE(host.Label("Canvas/WorkLogWindow/Body/Question").empty()) << "the first question is asked";
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

// What the player does outside the chat is kept as story variables the chat's lines are gated on.
TEST_F(DesktopSceneTest, TheDesktopKeepsWhatThePlayerDidForTheChat) {
    EventManager* story = EventManager::Instance();
    const auto var = [&](const char* name) { return story->GetGameVariable<std::string>(name, ""); };
    host.Step();
    EXPECT_EQ(var("日志"), "0");
    EXPECT_EQ(var("排队人数"), "10086");
    ASSERT_TRUE(host.Click("Canvas/WorkLogWindow/Body/OptionA"));
    host.Step();
    EXPECT_EQ(var("日志"), "1");

    EXPECT_EQ(var("读过:email_Novels6"), "");
    UIManager::Instance()->OpenWindow("email_Novels6");
    EXPECT_EQ(var("读过:email_Novels6"), "是");

    UIManager::Instance()->OpenWindow("shop");
    host.Step();
    ASSERT_TRUE(host.Click("Canvas/ShopWindow/Body/Items/Content/Item1/Buy"));
    EXPECT_EQ(var("小卖部"), "被拒");

    auto* queue = host.Find("BattlefieldQueue")->GetComponent<BattlefieldQueueSystem>();
    queue->ManualReduceQueue();
    host.Step();
    EXPECT_EQ(var("排队人数"), "86");
    EXPECT_EQ(var("排队"), "");
    queue->ManualReduceQueue();
    host.Step();
    EXPECT_EQ(var("排队人数"), "0");
    EXPECT_EQ(var("排队"), "排到了");
}

TEST_F(DesktopSceneTest, AnsweringSpendsGameTimeOnTheClock) {
    const TimeManager* clock = TimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    const float before = clock->GetCurrentTimeInMinutes();
    ASSERT_TRUE(host.Click("Canvas/WorkLogWindow/Body/OptionA"));
    host.StepSeconds(2);
    EXPECT_GT(clock->GetCurrentTimeInMinutes(), before);
    EXPECT_NE(host.Label("Canvas/Taskbar/Clock"), "1Day  22:00");
}

TEST_F(DesktopSceneTest, AchievementsPanelOpensFromTheTaskbarWithAllSeven) {
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/AchievementPanel"));
    EXPECT_EQ(host.Find("Canvas/AchievementPanel/Body/List/Content")->childCount(), 7);
    ASSERT_TRUE(host.Click("Canvas/AchievementPanel/TitleBar/Close"));
    EXPECT_FALSE(host.IsShown("Canvas/AchievementPanel"));
}

}  // namespace

namespace {

// Answers whatever the work log asks (the first option still clickable) and
// replies in the chat, until the story takes the player to act 2.
TEST_F(DesktopSceneTest, AnEveningOfAnswersLeadsToTheSecondAct) {
    for (int round = 0; round < 400 && SceneManager::GetActiveSceneName() == scenes::kDesktop; ++round) {
        // Reads the dialog, says no to the main god (once 否 is greyed out, 是 is the way out), and closes
        // what the story opens over the two windows.
        host.Click("Canvas/DialogPanel/OK");
        host.Click("Canvas/MainGodPopup/No");
        if (host.IsShown("Canvas/MainGodPopup")) host.Click("Canvas/MainGodPopup/Yes");
        if (Node* canvas = host.Find("Canvas"))
            for (const auto& w : canvas->children())
                if (w->activeSelf() && w->name != "ChatWindow" && w->name != "WorkLogWindow")
                    host.Click("Canvas/" + w->name + "/TitleBar/Close");
        bool acted = false;
        for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
            const std::string path = std::string("Canvas/WorkLogWindow/Body/") + option;
            Node* n = host.Find(path);
            const auto* b = n ? n->GetComponent<Button>() : nullptr;
            if (b && b->interactable && host.IsShown(path) && host.Click(path)) {
                acted = true;
                break;
            }
        }
        for (int i = 1; !acted && i <= 3; ++i) {
            const std::string reply = "Canvas/ChatWindow/Body/Reply" + std::to_string(i);
            acted = host.IsShown(reply) && host.Click(reply);
        }
        if (!acted) host.Click("Canvas/WorkLogWindow/Body/StartSegment");
        host.StepSeconds(2);
    }
    host.StepSeconds(2);  // through the loading scene
    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kMidnightEnding);
    for (int i = 0; i < 30 && SceneManager::GetActiveSceneName() != "SecondAct"; ++i) {
        host.Click("Canvas/Continue");
        host.StepSeconds(1);
    }
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SecondAct")
        << "stuck at minute " << TimeManager::Instance()->GetCurrentTimeInMinutes();
}

}  // namespace

namespace {

// The main god's popup earns its achievement only when the player is fooled into saying yes. A 否 closes it,
// but it comes back once with 否 greyed out, as 阿杰 warned in the chat, and that 否 only gives a tip.
TEST_F(DesktopSceneTest, TheMainGodComesBackOnceWithNoGreyedOut) {
    Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = 40;
    host.StepSeconds(4);
    while (host.Click("Canvas/DialogPanel/OK")) {}
    ASSERT_TRUE(host.IsShown("Canvas/MainGodPopup"));
    AchievementSystem* achievements = AchievementSystem::Instance();
    EventManager* story = EventManager::Instance();
    const auto message = [&] { return host.Find("Canvas/MainGodPopup/Message")->GetComponent<Text>()->text(); };
    const std::string first = message();
    EXPECT_FALSE(achievements->IsAchievementUnlocked("main_god"));
    ASSERT_TRUE(host.Click("Canvas/MainGodPopup/No"));
    EXPECT_FALSE(host.IsShown("Canvas/MainGodPopup"));
    EXPECT_EQ(story->GetGameVariable<std::string>("主神", ""), "否");

    host.StepSeconds(1);
    ASSERT_TRUE(host.IsShown("Canvas/MainGodPopup")) << "the popup comes back";
    EXPECT_NE(message(), first);
    const Button* no = host.Find("Canvas/MainGodPopup/No")->GetComponent<Button>();
    EXPECT_LT(no->colors.normal.r, 0.6f) << "否 is greyed out";
    ASSERT_TRUE(host.Click("Canvas/MainGodPopup/No"));
    EXPECT_TRUE(host.IsShown("Canvas/MainGodPopup")) << "the greyed 否 answers with a tip, and the popup stays";
    host.StepSeconds(2);
    EXPECT_TRUE(host.IsShown("Canvas/MainGodPopup"));
    EXPECT_FALSE(achievements->IsAchievementUnlocked("main_god"));

    ASSERT_TRUE(host.Click("Canvas/MainGodPopup/Yes"));
    EXPECT_FALSE(host.IsShown("Canvas/MainGodPopup"));
    EXPECT_EQ(story->GetGameVariable<std::string>("主神", ""), "被迫");
    EXPECT_TRUE(achievements->IsAchievementUnlocked("main_god"));
}

}  // namespace

namespace {

// The chat's entries as "sender|text", without the system's notices (a restore leaves those out).
std::vector<std::string> ChatLines(TestHost& host) {
    std::vector<std::string> lines;
    const Node* content = host.Find("Canvas/ChatWindow/Body/Messages/Content");
    if (!content) return lines;
    for (const auto& entry : content->children()) {
        std::vector<Text*> texts;
        entry->GetComponentsInChildren<Text>(texts, true);
        std::string line;
        for (const Text* t : texts) line += t->text() + "|";
        if (!line.starts_with("系统|")) lines.push_back(line);
    }
    return lines;
}

template <class T>
int CountInWorld() {
    std::vector<T*> found;
    World::Current()->SceneRoot()->GetComponentsInChildren<T>(found, true);
    World::Current()->PersistentRoot()->GetComponentsInChildren<T>(found, true);
    return static_cast<int>(std::count_if(found.begin(), found.end(), [](T* t) { return !t->IsDestroyed(); }));
}

// Reloading the desktop while the evening's managers live (they are kept across
// scenes) must bring back a whole desk on those managers: the same chat history
// and work log, replies and answers that work, a taskbar and a story that reach
// the live managers; the chat and the work log still go into act 2's save.
TEST_F(DesktopSceneTest, AReloadedDesktopComesUpWholeOnTheLiveManagers) {
    ASSERT_TRUE(host.Click("Canvas/WorkLogWindow/Body/OptionA"));
    host.StepSeconds(20);  // the chat's first messages arrive
    const std::vector<std::string> lines = ChatLines(host);
    ASSERT_FALSE(lines.empty());
    const std::string clock = host.Label("Canvas/Taskbar/Clock");
    const float minute = TimeManager::Instance()->GetCurrentTimeInMinutes();

    SceneLoader::Instance()->ReloadCurrentScene();
    host.StepSeconds(3);  // the loading scene, then the desk again
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    EXPECT_EQ(CountInWorld<GroupChatSystem_TableBased>(), 1);
    EXPECT_EQ(CountInWorld<LogSystem_TableBased>(), 1);
    EXPECT_EQ(CountInWorld<UIManager>(), 1);
    const std::vector<std::string> after = ChatLines(host);
    ASSERT_GE(after.size(), lines.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), after.begin())) << "the chat shows its history";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), minute);
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), clock);
    EXPECT_FALSE(host.Label("Canvas/WorkLogWindow/Body/Question").empty()) << "the work log asks";

    // The taskbar and the story reach the live managers and the new windows.
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/AchievementPanel"));
    ASSERT_TRUE(host.Click("Canvas/AchievementPanel/TitleBar/Close"));
    UIManager::Instance()->ShowDialog("还在吗");
    host.Step();
    EXPECT_TRUE(host.IsShown("Canvas/DialogPanel"));
    ASSERT_TRUE(host.Click("Canvas/DialogPanel/OK"));
    UIManager::Instance()->OpenWindow("shop");
    const Node* shop = UIManager::Instance()->GetWindow("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->activeInHierarchy() && shop->IsDescendantOf(host.Find("Canvas"))) << "the new desk's shop";
    UIManager::Instance()->CloseWindow("shop");
    TimeManager::Instance()->AddTime(1);
    host.Step();
    EXPECT_NE(host.Label("Canvas/Taskbar/Clock"), clock) << "the taskbar clock follows the live clock";

    // Answers and replies still count.
    LogSystem_TableBased* log = World::Current()->PersistentRoot()->GetComponentInChildren<LogSystem_TableBased>();
    GroupChatSystem_TableBased* chat =
        World::Current()->PersistentRoot()->GetComponentInChildren<GroupChatSystem_TableBased>();
    ASSERT_TRUE(log && chat);
    const int answered = log->GetSaveData().totalQuestionsAnswered;
    for (int i = 0; i < 60 && log->GetSaveData().totalQuestionsAnswered == answered; ++i) {
        for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
            // The wrong try before the reload stays greyed out.
            const std::string path = std::string("Canvas/WorkLogWindow/Body/") + option;
            const Button* b = host.IsShown(path) ? host.Find(path)->GetComponent<Button>() : nullptr;
            if (b && b->interactable && host.Click(path)) break;
        }
        host.StepSeconds(1);
    }
    EXPECT_GT(log->GetSaveData().totalQuestionsAnswered, answered);
    const int sent = chat->GetSentMessagesCount();
    for (int i = 0; i < 600 && chat->GetSentMessagesCount() == sent; ++i) {
        host.Click("Canvas/DialogPanel/OK");
        if (!host.Click("Canvas/ChatWindow/Body/Reply1")) {
            TimeManager::Instance()->AddTime(1);
            host.StepSeconds(1);
        }
    }
    EXPECT_GT(chat->GetSentMessagesCount(), sent) << "a reply is taken";

    const auto chatBefore = chat->GetSaveData();
    const std::vector<std::string> chatLinesBeforeActTwo = ChatLines(host);
    const auto logBefore = log->GetSaveData();
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kSecondAct);
    SaveSystem::SaveManager* saves = SaveSystem::SaveManager::Instance();
    ASSERT_NE(saves, nullptr);
    saves->SaveGame(1, "第二幕");
    host.StepSeconds(1);
    const SaveSystem::GameSaveData* saved = saves->CachedSave(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->logSystemData.answeredQuestions.empty());
    EXPECT_EQ(saved->logSystemData.totalQuestionsAnswered, logBefore.totalQuestionsAnswered);
    EXPECT_EQ(saved->chatSystemData.sentMessagesCount, chatBefore.sentMessagesCount);
    EXPECT_EQ(saved->chatSystemData.triggeredEventIDs, chatBefore.triggeredEventIDs);
    EXPECT_EQ(saved->chatSystemData.lastMessageID, chatBefore.lastMessageID) << "where the chat had got to";
    EXPECT_FALSE(saved->chatSystemData.triggeredEventIDs.empty());

    // The story may take act 2 back to the desk: the same evening comes up again.
    SceneLoader::Instance()->LoadScene(scenes::kDesktop);
    host.StepSeconds(3);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    EXPECT_EQ(CountInWorld<GroupChatSystem_TableBased>(), 1);
    EXPECT_EQ(CountInWorld<LogSystem_TableBased>(), 1);
    const std::vector<std::string> back = ChatLines(host);
    EXPECT_GE(back.size(), chatLinesBeforeActTwo.size());
    EXPECT_TRUE(std::equal(chatLinesBeforeActTwo.begin(), chatLinesBeforeActTwo.end(), back.begin()));
    const auto* logBack = World::Current()->PersistentRoot()->GetComponentInChildren<LogSystem_TableBased>();
    ASSERT_NE(logBack, nullptr);
    EXPECT_EQ(logBack->GetSaveData().totalQuestionsAnswered, logBefore.totalQuestionsAnswered);
}

}  // namespace

namespace {

// The story's dialog stays in front of every window brought forward after it (the
// evening's last words wait for its 确定 before act 2, and a window over them
// would hide them and the way on).
TEST_F(DesktopSceneTest, AStoryDialogStaysInFrontOfWindowsBroughtForwardAfterIt) {
    UIManager::Instance()->ShowDialog("零点了。");
    host.Step();
    ASSERT_TRUE(host.IsShown("Canvas/DialogPanel"));
    EXPECT_TRUE(host.Drag("Canvas/WorkLogWindow/TitleBar", {40, 160}));
    // The inbox from its desktop icon (under the chat window here), then an e-mail from the inbox.
    Node* icon = host.Find("Canvas/DesktopIcons/EmailIcon");
    ASSERT_NE(icon, nullptr);
    icon->SetActive(true);
    icon->GetComponent<Button>()->onClick.Invoke();
    host.Step();
    ASSERT_TRUE(host.IsShown("Canvas/Inbox"));
    EXPECT_TRUE(host.Click("Canvas/Inbox/Body/List/Content/Mail1"));
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Chat"));  // closes the chat
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Chat"));  // and brings it back in front
    host.Step();
    EXPECT_TRUE(host.Click("Canvas/DialogPanel/OK")) << "the dialog's button is covered";
    EXPECT_FALSE(host.IsShown("Canvas/DialogPanel"));
}

// A button answers the pointer on its face: brighter under it, darker and its caption a little lower
// while held, back exactly where it was after any number of presses; the caller's colour stays.
TEST_F(DesktopSceneTest, AButtonShowsHoverAndPressAndComesBackUnchanged) {
    Node* quit = host.Find("Canvas/Taskbar/Quit");
    ASSERT_NE(quit, nullptr);
    auto* button = quit->GetComponent<Button>();
    auto* face = quit->GetComponent<Image>();
    Text* caption = ui_kit::ButtonLabel(button);
    ASSERT_TRUE(button && face && caption);
    const Color colour = face->color;
    const float restY = caption->node()->rect.anchoredPosition.y;
    const float restTint = face->stateTint.r;
    ASSERT_TRUE(host.Hover("Canvas/Taskbar/Quit"));
    EXPECT_GT(face->stateTint.r, restTint);
    for (int press = 0; press < 3; ++press) {
        button->OnPointerDown({});
        host.Step();
        EXPECT_LT(face->stateTint.r, restTint);
        EXPECT_GT(caption->node()->rect.anchoredPosition.y, restY) << "press " << press;
        button->OnPointerUp({});
        host.Step();
        EXPECT_EQ(caption->node()->rect.anchoredPosition.y, restY) << "press " << press;
    }
    EXPECT_EQ(face->color, colour);
}

}  // namespace
