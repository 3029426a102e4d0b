// Act 2 played headless as a player would: the preparation rounds by clicks,
// then the production rounds, up to the wrap-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/SceneManager.h"
#include "platform/testing/TestHost.h"
#include "scenes/LoadingScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "shell/SceneLoader.h"

using namespace engine;
using Jam::JamGamePhase;

namespace {

constexpr const char* kPrep = "Canvas/PreparationUI";

// The scene's manager of that kind; the test stops at once without one.
template <class T>
T& Get() {
    T* t = T::Instance();
    if (!t) {
        ADD_FAILURE() << "manager missing";
        std::abort();
    }
    return *t;
}

class SecondActSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kSecondAct));
        host.Step();
    }

    std::string P(const std::string& rest) const { return std::string(kPrep) + "/" + rest; }
    int ActiveChildren(const std::string& path) const {
        const Node* n = host.Find(path);
        int count = 0;
        if (n)
            for (const auto& c : n->children()) count += c->activeSelf() && !c->IsDestroyed() ? 1 : 0;
        return count;
    }
    Jam::JamGameStateManager* State() const { return &Get<Jam::JamGameStateManager>(); }

    // Round 1: a profile, then the profession.
    void PlayRoundOne() {
        ASSERT_TRUE(host.Click(P("Page1/RefreshProfiles")));
        ASSERT_EQ(ActiveChildren(P("Page1/Profiles")), 5);
        ASSERT_TRUE(host.Click(P("Page1/Profiles/PlayerAttrItem")));
        ASSERT_TRUE(host.Click(P("Page1/Professions/程序")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentRound(), 2);
    }
    // Round 2: an engine and two recruits (management is at least 3).
    void PlayRoundTwo() {
        ASSERT_TRUE(host.Click(P("Page2/Engines/Godot")));
        ASSERT_TRUE(host.Click(P("Page2/Candidates/RecruitCard")));
        ASSERT_TRUE(host.Click(P("Page2/Candidates/RecruitCard")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentRound(), 3);
    }
    void PlayRoundThree() {
        ASSERT_TRUE(host.Click(P("Page3/Directions/DirectionCard")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentPhase(), JamGamePhase::Production);
    }

    // A random event covers the screen until it is confirmed.
    void DismissEvent() {
        if (host.IsShown("Canvas/Overlay/EventPopup")) {
            ASSERT_TRUE(host.Click("Canvas/Overlay/EventPopup/Confirm"));
        }
    }

    TestHost host;
};

TEST_F(SecondActSceneTest, OpensOnTheFirstPreparationDay) {
    EXPECT_TRUE(host.IsShown(P("Page1")));
    EXPECT_FALSE(host.IsShown(P("Page2")));
    EXPECT_FALSE(host.IsShown(P("TeamListPage")));
    EXPECT_EQ(host.Label(P("TopBar/Day")), "DAY 1/24");
    EXPECT_EQ(ActiveChildren(P("Page1/Profiles")), 0) << "no profiles before the first refresh";
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

TEST_F(SecondActSceneTest, PreparationRoundsArePlayedByClicks) {
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_TRUE(host.log().Contains("[Tip] 请先选择职业"));
    EXPECT_EQ(State()->GetCurrentRound(), 1);

    PlayRoundOne();
    const Jam::JamPlayerData& player = *Get<Jam::JamPlayerManager>().GetPlayerData();
    EXPECT_EQ(player.profession, "程序");
    EXPECT_EQ(host.Label(P("TopBar/Day")), "DAY 2/24");
    EXPECT_TRUE(host.IsShown(P("Page2")));
    EXPECT_EQ(host.Label(P("Page2/RefreshCount")), "1/5") << "entering round 2 draws the first batch";

    PlayRoundTwo();
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetTeamCount(), 2);
    EXPECT_EQ(host.Label(P("TopBar/TeamCount")), "2/" + std::to_string(player.management));
    EXPECT_EQ(Get<Jam::JamProjectManager>().GetCurrentEngine(), Jam::JamEngineType::Godot);

    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_TRUE(host.log().Contains("[Tip] 请先选择游戏方向"));
    ASSERT_TRUE(host.Click(P("Page3/Directions/DirectionCard")));
    EXPECT_EQ(host.Label(P("Page3/Pass")).rfind("及格：", 0), 0u);
    EXPECT_GT(Get<Jam::JamProjectManager>().projectData->targetTotalPass, 0);
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(State()->GetCurrentPhase(), JamGamePhase::Production);
    EXPECT_EQ(State()->initialTeammateCount, 2);
    EXPECT_EQ(Get<Jam::JamTimeManager>().GetCurrentDay(), 4);
}

TEST_F(SecondActSceneTest, TeamListRemovesATeammate) {
    PlayRoundOne();
    ASSERT_TRUE(host.Click(P("Page2/Candidates/RecruitCard")));
    ASSERT_TRUE(host.Click(P("TopBar/MyTeam")));
    EXPECT_TRUE(host.IsShown(P("TeamListPage")));
    EXPECT_EQ(ActiveChildren(P("TeamListPage/TeamWindow/Body/List/Content")), 1);
    ASSERT_TRUE(host.Click(P("TeamListPage/TeamWindow/Body/List/Content/TeamListItem")));
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetTeamCount(), 0);
    EXPECT_EQ(Get<Jam::JamTeamManager>().totalLeftCount, 1);
    EXPECT_EQ(ActiveChildren(P("TeamListPage/TeamWindow/Body/List/Content")), 0);
    ASSERT_TRUE(host.Click(P("TeamListPage/TeamWindow/TitleBar/Close")));
    EXPECT_FALSE(host.IsShown(P("TeamListPage")));
}

TEST_F(SecondActSceneTest, ProductionBoardShowsTheTeamAndTakesDraggedCards) {
    PlayRoundOne();
    PlayRoundTwo();
    PlayRoundThree();
    EXPECT_TRUE(host.IsShown("Canvas/ProductionUI/Board"));
    const std::string rest = "Canvas/ProductionUI/Board/Columns/休息区";
    EXPECT_EQ(ActiveChildren(rest), 3) << "heading and the two recruits";
    DismissEvent();

    // Drag the first card onto the programming column.
    Node* card = host.Find(rest + "/TeammateCard");
    ASSERT_NE(card, nullptr);
    const Vector2 target = host.CenterOf(host.Find("Canvas/ProductionUI/Board/Columns/程序区"));
    ASSERT_TRUE(host.Drag(rest + "/TeammateCard", target - host.CenterOf(card)));
    EXPECT_EQ(ActiveChildren("Canvas/ProductionUI/Board/Columns/程序区"), 2);
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetAllTeammates()[0]->currentArea, Jam::JamTeammateArea::WorkProgramming);

    // Production rounds end by the board's button until the wrap-up begins.
    for (int round = 1; round <= 21; ++round) {
        DismissEvent();
        ASSERT_TRUE(host.Click("Canvas/ProductionUI/Board/TopBar/EndRound")) << "round " << round;
    }
    EXPECT_EQ(State()->GetCurrentPhase(), JamGamePhase::WrapUp);
    EXPECT_FALSE(host.IsShown("Canvas/ProductionUI/Board"));
    EXPECT_GT(Get<Jam::JamProjectManager>().GetTotalAttribute(), 0);

    // The wrap-up is turned page by page to its end.
    DismissEvent();
    ASSERT_TRUE(host.IsShown("Canvas/WrapUpUI/WrapUp/Page0"));
    for (int page = 1; page <= 5; ++page) {
        ASSERT_TRUE(host.Click("Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page - 1) + "/Next"));
        EXPECT_TRUE(host.IsShown("Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page)));
    }
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page1/VerdictHeading"), "本次评价");
    EXPECT_FALSE(host.Label("Canvas/WrapUpUI/WrapUp/Page4/Comment2").empty());
    ASSERT_TRUE(host.Click("Canvas/WrapUpUI/WrapUp/Page5/Next"));
    EXPECT_TRUE(host.log().Contains("Wrap-up finished."));
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

TEST(SecondActLoading, TheSceneLoaderPassesThroughTheLoadingScene) {
    TestHost host;
    scenes::RegisterAll();
    ASSERT_TRUE(host.LoadScene(scenes::kLoadingScene));
    Node::Create("Loader")->AddComponent<SceneLoader>();
    host.Step();
    Get<SceneLoader>().LoadScene(scenes::kSecondAct);
    host.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kLoadingScene);
    host.StepSeconds(0.7f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kSecondAct);
    EXPECT_TRUE(host.IsShown("Canvas/PreparationUI/Page1"));
}

}  // namespace
