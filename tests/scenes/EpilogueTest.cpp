// The epilogue: its conditions and placeholders, its file read with findings
// by line, and the whole end played as a player would: the jam's last page,
// the studio's chat choosing its lines by what happened, a reply, the credits,
// the title, and 继续游戏 bringing the finished game's epilogue back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/JamGameManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "SaveSystem/SaveManager.h"
#include "chat/ChatMessageDisplay.h"
#include "platform/core/SceneManager.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "scenes/EpilogueFacts.h"
#include "scenes/EpiloguePlayer.h"
#include "scenes/EpilogueScene.h"
#include "scenes/EpilogueScript.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "story/EventManager.h"

using namespace engine;
using scenes::EpilogueFactMap;
using scenes::EpilogueScript;

namespace {

TEST(EpilogueScript, ConditionsReadTheFacts) {
    const EpilogueFactMap facts = {
        {"Jam结果", "优秀"}, {"Jam名次", "3"}, {"报名", "不去"}, {"空", ""}, {"成就_main_god", "是"}};
    struct Case {
        const char* condition;
        bool holds;
    };
    for (const Case& c : std::vector<Case>{{"", true},
                                           {"Jam结果=优秀", true},
                                           {"Jam结果=及格|优秀", true},
                                           {"Jam结果!=及格|优秀", false},
                                           {"Jam结果=失败", false},
                                           {"Jam名次<=3 & 报名=不去", true},
                                           {"Jam名次>3", false},
                                           {"Jam名次>=3＆Jam名次<4", true},
                                           {"报名", true},
                                           {"空", false},
                                           {"没有这个", false},
                                           {"没有这个!=去", true},
                                           {"!没有这个", true},
                                           {"!报名", false},
                                           {"成就:main_god", true},
                                           {"未成就：main_god", false},
                                           {"成就:ad_watcher", false},
                                           {"未成就:ad_watcher & 报名=不去", true},
                                           // A number compared with an unset fact or a text never holds.
                                           {"没有这个<5", false},
                                           {"报名>1", false},
                                           // Malformed: never holds.
                                           {"Jam名次>=三", false},
                                           {"=优秀", false},
                                           {"Jam结果=优秀&", false}})
        EXPECT_EQ(EpilogueScript::Holds(c.condition, facts), c.holds) << c.condition;
    EXPECT_TRUE(EpilogueScript::ConditionErrors("Jam结果=优秀 & Jam名次<=3 & 报名").empty());
    EXPECT_EQ(EpilogueScript::ConditionErrors("Jam名次>=三 & & 报名!"),
              (std::vector<std::string>{"Jam名次>=三", "（空）", "报名!"}));
}

TEST(EpilogueScript, PlaceholdersAreFilledFromTheFacts) {
    const EpilogueFactMap facts = {{"Jam名次", "3"}, {"Jam主攻", "美术"}};
    EXPECT_EQ(EpilogueScript::Fill("第 {Jam名次} 名，{Jam主攻}最好；{没有}｜{{括号}}", facts),
              "第 3 名，美术最好；｜{括号}");
    EXPECT_EQ(EpilogueScript::PlaceholdersIn("{a}和{ b }，{{不是}}"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(EpilogueScript::Fill("没合上的 {括号", facts), "没合上的 {括号");
}

TEST(EpilogueScript, ABrokenFileNamesEachBadEntryByLineAndKeepsTheRest) {
    const EpilogueScript s = EpilogueScript::FromText("Data/Epilogue/Epilogue.json", R"({
  "title": "群",
  "lines": [
    { "sender": "小美", "text": "好" },
    { "sender": "小美" },
    { "sender": "老王", "text": "嗯", "when": "Jam名次>=三" },
    { "replies": [] },
    { "replies": [ { "text": "收到", "then": [ { "sender": "阿杰", "text": "好耶" } ] } ] }
  ],
  "credits": { "title": "片尾", "sections": [ { "heading": "字体", "lines": ["文泉驿微米黑"] }, { "lines": [] } ] }
})");
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].text, "好");
    ASSERT_EQ(s.lines[1].replies.size(), 1u);
    EXPECT_EQ(s.lines[1].replies[0].then.at(0).sender, "阿杰");
    ASSERT_EQ(s.credits.size(), 1u);
    std::vector<int> lines;
    for (const ContentFinding& f : s.findings) {
        EXPECT_EQ(f.file, "Data/Epilogue/Epilogue.json");
        if (f.severity == ContentFinding::Severity::Error) lines.push_back(f.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 10})) << s.findings.front().Text();
}

// The shipped file reads without a finding, and every jam outcome gets lines of its own.
TEST(EpilogueScript, TheShippedEpilogueReadsAndAnswersEveryOutcome) {
    engine::TestHost host;
    const EpilogueScript s = EpilogueScript::Load();
    ASSERT_FALSE(s.missing);
    EXPECT_TRUE(s.findings.empty()) << s.findings.front().Text();
    std::size_t common = s.Select({}).size();
    for (const char* outcome : {"优秀", "及格", "失败", "散伙"})
        EXPECT_GT(s.Select({{"Jam结果", outcome}}).size(), common) << outcome;
    EXPECT_FALSE(s.credits.empty());
}

// The credits name the fonts the game really draws with; without a way to tell (headless), all of them.
TEST(EpilogueScript, TheCreditsNameTheFontsInUse) {
    EpilogueScript::CreditSection fonts;
    fonts.lines = {
        {"字体", "", 0}, {"微米黑", "wqy-microhei", 0}, {"思源黑体", "NotoSansCJK", 0}, {"DejaVu", "DejaVuSans", 0}};
    fonts.otherFont = "本机字体 {0}";
    using Lines = std::vector<std::string>;
    EXPECT_EQ(EpilogueScript::CreditLines(fonts, {}), (Lines{"字体", "微米黑", "思源黑体", "DejaVu"}));
    EXPECT_EQ(EpilogueScript::CreditLines(fonts, {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}),
              (Lines{"字体", "思源黑体", "DejaVu"}));
    EXPECT_EQ(EpilogueScript::CreditLines(fonts, {"/opt/fonts/DroidSansFallback.ttf"}),
              (Lines{"字体", "本机字体 DroidSansFallback.ttf"}));
    // A pattern that does not format is refused when the file is read.
    const EpilogueScript bad = EpilogueScript::FromText("e.json", R"({"title": "群", "lines": [],
  "credits": {"title": "片尾", "sections": [{"heading": "字体", "lines": ["x"], "otherFont": "本机 {1"}]}})");
    EXPECT_TRUE(bad.credits.empty());
    EXPECT_FALSE(bad.findings.empty());
}

class EpiloguePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kTitle));
        host.StepSeconds(1.5f);
        ASSERT_TRUE(host.Click("Canvas/NewGame"));
        Settle();
    }
    session::GameSession& Session() { return *session::GameSession::Instance(); }
    SaveSystem::SaveManager& Saves() { return *SaveSystem::SaveManager::Instance(); }
    std::string Scene() const { return SceneManager::GetActiveSceneName(); }
    void Settle() {
        for (int i = 0; i < 300 && Session().IsBusy(); ++i) host.Step();
        host.Step(3);
        ASSERT_FALSE(Session().IsBusy());
    }
    // The texts of the chat so far, in order.
    std::vector<std::string> Chat() const {
        std::vector<std::string> texts;
        const Node* content = host.Find("Canvas/EpilogueChat/Body/Messages/Content");
        if (!content) return texts;
        for (const auto& entry : content->children())
            if (const auto* d = entry->GetComponent<ChatMessageDisplay>(); d && d->contentText)
                texts.push_back(d->contentText->text());
        return texts;
    }
    bool Said(const std::string& part) const {
        for (const std::string& t : Chat())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    scenes::EpiloguePlayer& Player() { return *scenes::EpiloguePlayer::Instance(); }
    // Clicks the chat until the player is asked to reply (every click brings the next line).
    void HurryToTheReply() {
        for (int i = 0; i < 200 && Player().stage() != scenes::EpiloguePlayer::Stage::Reply; ++i) {
            ASSERT_TRUE(host.Click("Canvas/EpilogueChat/Body/Messages"));
            host.Step();
        }
        ASSERT_EQ(Player().stage(), scenes::EpiloguePlayer::Stage::Reply);
    }

    TestHost host;
};

TEST_F(EpiloguePlayTest, TheJamsEndTellsItsStoryThenTheCreditsThenTheTitleAndContinueTellsItAgain) {
    // The evening's choice and a jam that ended excellent, with two of the team gone.
    EventManager::Instance()->SetGameVariable("报名", std::string("不去"));
    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(1);
    ASSERT_EQ(Scene(), scenes::kSecondAct);
    Jam::JamProjectManager* project = Jam::JamProjectManager::Instance();
    ASSERT_NE(project, nullptr);
    project->CalculateTargets(3);
    for (int a = 0; a < 5; ++a) project->AddAttribute(static_cast<Jam::JamAbilityType>(a), 9000);
    ASSERT_TRUE(project->IsExcellent());

    // The wrap-up's last page leads on.
    scenes::FinishJamIntoEpilogue();
    Jam::JamGameManager::EndJam();
    host.Step(3);
    ASSERT_EQ(Scene(), scenes::kEpilogue);
    const auto fact = [](const char* name) { return EventManager::Instance()->GetGameVariable<std::string>(name, ""); };
    EXPECT_EQ(fact("Jam结果"), "优秀");
    // Far past every target: first among the jam's entries, with every award.
    EXPECT_EQ(fact("Jam名次"), "1");
    EXPECT_EQ(fact("Jam排名"), "第一");
    EXPECT_EQ(fact("Jam奖项数"), "5");

    // The finished game is in the player's slot, and knows it is finished.
    host.StepSeconds(1);
    const SaveSystem::GameSaveData* saved = Saves().CachedSave(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->metaData.lastSceneName, scenes::kEpilogue);
    EXPECT_EQ(saved->eventData.GetVariable<std::string>(scenes::EpilogueFacts::kFinished, ""), "是");

    // Messages come one by one, each announced by its sender typing.
    const std::size_t early = Chat().size();
    host.StepSeconds(3);
    EXPECT_GT(Chat().size(), early);
    EXPECT_LT(Chat().size(), 8u);
    HurryToTheReply();
    EXPECT_TRUE(Said("优！秀！！"));
    EXPECT_TRUE(Said("总排名第一"));
    EXPECT_TRUE(Said("最佳策划、最佳美术"));
    EXPECT_FALSE(Said("这次没及格"));
    EXPECT_TRUE(Said("明明回的是“不去”"));
    EXPECT_FALSE(Said("还好那天晚上你回了“去”"));
    // Act 1 ended at midnight, not with the virus.
    EXPECT_FALSE(Said("蓝屏的电脑"));
    for (const std::string& t : Chat()) EXPECT_EQ(t.find('{'), std::string::npos) << t;

    ASSERT_TRUE(host.IsShown("Canvas/EpilogueChat/Body/Reply1"));
    EXPECT_EQ(host.Label("Canvas/EpilogueChat/Body/Reply1"), "我先睡三天。");
    EXPECT_FALSE(host.IsShown("Canvas/EpilogueChat/Body/Reply3"));
    ASSERT_TRUE(host.Click("Canvas/EpilogueChat/Body/Reply1"));
    EXPECT_FALSE(host.IsShown("Canvas/EpilogueChat/Body/Reply1"));
    host.StepSeconds(8);
    EXPECT_TRUE(Said("我先睡三天。"));
    EXPECT_TRUE(Said("批准。"));
    EXPECT_FALSE(Said("形式主义。"));

    // Then the credits roll up by themselves, and the skip button leads to the title.
    host.StepSeconds(10);
    ASSERT_EQ(Player().stage(), scenes::EpiloguePlayer::Stage::Credits);
    EXPECT_TRUE(host.IsShown("Canvas/Credits"));
    EXPECT_EQ(host.Label("Canvas/Skip"), "回到标题");
    ASSERT_TRUE(host.Click("Canvas/Skip"));
    host.Step(3);
    ASSERT_EQ(Scene(), scenes::kTitle);

    // 继续游戏 tells the finished game's epilogue again, from its save.
    EXPECT_NE(host.Label("Canvas/ContinueInfo").find("存档1 · 已通关"), std::string::npos)
        << host.Label("Canvas/ContinueInfo");
    ASSERT_TRUE(host.Click("Canvas/Continue"));
    Settle();
    ASSERT_EQ(Scene(), scenes::kEpilogue);
    HurryToTheReply();
    EXPECT_TRUE(Said("优！秀！！"));
    EXPECT_TRUE(Said("明明回的是“不去”"));
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

TEST_F(EpiloguePlayTest, SkipJumpsToTheCreditsAndTheCreditsEndAtTheTitleByThemselves) {
    scenes::FinishJamIntoEpilogue();
    host.Step(3);
    ASSERT_EQ(Scene(), scenes::kEpilogue);
    host.StepSeconds(2);
    // Without a jam the outcome is unknown: only the lines for everyone play, and nothing is left unfilled.
    host.PressKey(Key::Escape);
    ASSERT_EQ(Player().stage(), scenes::EpiloguePlayer::Stage::Credits);
    EXPECT_FALSE(host.IsShown("Canvas/EpilogueChat/Body/Reply0"));
    const Node* roll = host.Find("Canvas/Credits/Viewport/Roll");
    ASSERT_NE(roll, nullptr);
    EXPECT_GT(roll->childCount(), 20);
    const float start = roll->rect.anchoredPosition.y;
    host.StepSeconds(2);
    EXPECT_LT(roll->rect.anchoredPosition.y, start) << "the roll moves up";
    host.StepSeconds(200);
    EXPECT_EQ(Scene(), scenes::kTitle);
}

}  // namespace
