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
#include "Jam/screens/JamPortraits.h"
#include "platform/core/SceneManager.h"
#include "platform/io/DataFolder.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "scenes/EpilogueScene.h"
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

    // Round 1: the profession, then a profile (the profession stays chosen).
    void PlayRoundOne() {
        ASSERT_EQ(ActiveChildren(P("ProfileGroup/Offers")), 5) << "the first offer comes with the round";
        ASSERT_TRUE(host.Click(P("ProfessionGroup/程序")));
        ASSERT_TRUE(host.Click(P("ProfileGroup/Offers/ClassicProfileItem/确定_Button")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentRound(), 2);
    }
    // Round 2: an engine and two recruits (management is at least 3).
    void PlayRoundTwo() {
        ASSERT_TRUE(host.Click(P("EngineGroup/Godot")));
        ASSERT_TRUE(host.Click(P("RecruitGroup/Offers/BoardRecruitCard")));
        ASSERT_TRUE(host.Click(P("RecruitGroup/Offers/BoardRecruitCard")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentRound(), 3);
    }
    void PlayRoundThree() {
        ASSERT_TRUE(host.Click(P("DirectionGroup/Offers/ClassicDirectionCard")));
        ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
        ASSERT_EQ(State()->GetCurrentPhase(), JamGamePhase::Production);
    }
    std::string Tip() const { return host.Label("Canvas/Overlay/PreparationTip"); }

    // A random event covers the screen until it is confirmed.
    void DismissEvent() {
        if (host.IsShown("Canvas/Overlay/EventPopup")) {
            ASSERT_TRUE(host.Click("Canvas/Overlay/EventPopup/Confirm"));
        }
    }

    TestHost host;
};

TEST_F(SecondActSceneTest, OpensOnTheFirstPreparationDay) {
    EXPECT_TRUE(host.IsShown(P("ProfessionGroup")));
    EXPECT_TRUE(host.IsShown(P("ProfileGroup")));
    EXPECT_FALSE(host.IsShown(P("EngineGroup")));
    EXPECT_FALSE(host.IsShown(P("TeamListPage")));
    EXPECT_EQ(host.Label(P("TopBar/Round")), "1");
    EXPECT_EQ(host.Label(P("TopBar/RoundsLeft")), "3");
    EXPECT_EQ(host.Label(P("TopBar/Operations")), "5");
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

// Every captioned button of every act-2 screen, and every plate that stands in for a chosen one, wears the
// desktop's drawn face: a flat block among them is a screen that missed the shared look.
TEST_F(SecondActSceneTest, ButtonsAndChosenPlatesWearTheSharedFace) {
    ASSERT_TRUE(host.Click(P("ProfessionGroup/程序")));
    int checked = 0;
    auto walk = [&](auto&& self, const Node* n, const std::string& path) -> void {
        const bool captioned = n->GetComponent<Button>() && n->FindChild("Label");
        const bool plate = n->name.ends_with("_Selected") || n->name == "已选择_Button";
        if (captioned || plate) {
            const Image* face = n->GetComponent<Image>();
            ++checked;
            EXPECT_TRUE(face && face->sprite && face->type == ImageType::Sliced) << path;
        }
        for (const auto& c : n->children()) self(self, c.get(), path + "/" + c->name);
    };
    const Node* canvas = host.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    walk(walk, canvas, "Canvas");
    EXPECT_GT(checked, 40) << "the walk found the screens' buttons";
}

TEST_F(SecondActSceneTest, PreparationRoundsArePlayedByClicksWithTipsOnScreen) {
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(Tip(), "请先选择职业");
    EXPECT_EQ(State()->GetCurrentRound(), 1);
    // Choosing the profile after the profession keeps both: the profile's Programming plus 2.
    ASSERT_TRUE(host.Click(P("ProfessionGroup/程序")));
    const std::string shown = host.Label(P("ProfileGroup/Offers/ClassicProfileItem/程序_text"));
    EXPECT_EQ(shown.substr(shown.size() - 2), "+2");
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(Tip(), "请先选择玩家属性");
    const int programming = Get<Jam::JamPlayerManager>().playerData->abilities[2];
    ASSERT_TRUE(host.Click(P("ProfileGroup/Offers/ClassicProfileItem/确定_Button")));
    const Jam::JamPlayerData& player = *Get<Jam::JamPlayerManager>().GetPlayerData();
    EXPECT_EQ(player.profession, "程序");
    EXPECT_EQ(std::to_string(player.abilities[2] - 2) + "+2", shown);
    (void)programming;
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(State()->GetCurrentRound(), 2);
    EXPECT_EQ(host.Label(P("TopBar/Operations")), "5");

    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(Tip(), "请先选择游戏引擎");
    PlayRoundTwo();
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetTeamCount(), 2);
    EXPECT_EQ(host.Label(P("TopBar/TeamCount")), "2/" + std::to_string(player.management));

    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(Tip(), "请先选择游戏方向");
    ASSERT_TRUE(host.Click(P("DirectionGroup/Offers/ClassicDirectionCard")));
    EXPECT_EQ(host.Label(P("DirectionGroup/Pass")).rfind("及格\n单属性（", 0), 0u);
    EXPECT_FALSE(host.Label(P("DirectionGroup/Offers/ClassicDirectionCard/描述_Text")).empty());
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(State()->GetCurrentPhase(), JamGamePhase::Production);
    EXPECT_FALSE(host.IsShown(P("TopBar")));
    EXPECT_EQ(State()->GetInitialTeammateCount(), 2);
    EXPECT_EQ(Get<Jam::JamTimeManager>().GetCurrentDay(), 4);
}

// A profession chosen after the profile rebuilds the offer with its +2; the chosen profile still shows so.
TEST_F(SecondActSceneTest, TheChosenProfileStaysMarkedWhenTheProfessionChangesAfterIt) {
    ASSERT_TRUE(host.Click(P("ProfileGroup/Offers/ClassicProfileItem/确定_Button")));
    ASSERT_TRUE(host.Click(P("ProfessionGroup/美术")));
    EXPECT_TRUE(host.IsShown(P("ProfileGroup/Offers/ClassicProfileItem/已选择_Button")));
    EXPECT_FALSE(host.IsShown(P("ProfileGroup/Offers/ClassicProfileItem/确定_Button")));
    const std::string art = host.Label(P("ProfileGroup/Offers/ClassicProfileItem/美术_text"));
    EXPECT_EQ(art.substr(art.size() - 2), "+2");
    EXPECT_EQ(Get<Jam::JamPlayerManager>().GetPlayerData()->profession, "美术");
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(State()->GetCurrentRound(), 2) << "profession and profile are both chosen";
}

// Round 3 closes recruiting: a dismissal that would leave fewer than two is refused with a tip, so the
// jam can still choose a direction and go on.
TEST_F(SecondActSceneTest, RoundThreeKeepsATeamOfTwo) {
    PlayRoundOne();
    PlayRoundTwo();
    const int size = Get<Jam::JamTeamManager>().GetTeamCount();
    ASSERT_EQ(size, 2);
    ASSERT_TRUE(host.Click(P("TopBar/MyTeam")));
    ASSERT_TRUE(host.Click(P("TeamListPage/TeamWindow/Body/List/Content/ClassicTeamListItem")));
    host.Step();
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetTeamCount(), 2);
    EXPECT_EQ(Tip(), "报名表上至少要两个人，招募已经截止，这时候不能再请人走了。");
    ASSERT_TRUE(host.Click(P("TeamListPage/TeamWindow/TitleBar/Close")));
    ASSERT_TRUE(host.Click(P("DirectionGroup/Offers/ClassicDirectionCard")));
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    EXPECT_EQ(State()->GetCurrentPhase(), JamGamePhase::Production);
    EXPECT_GT(Get<Jam::JamProjectManager>().projectData->targetTotalPass, 0);
}

// Saved on day 2, played on, loaded: the jam is back where it was, the tip says so, and the round's offer is there.
TEST_F(SecondActSceneTest, TheJamSavesAndLoadsFromThePreparationScreen) {
    PlayRoundOne();
    ASSERT_TRUE(host.Click(P("TopBar/Save")));
    EXPECT_EQ(Tip(), "游戏已保存");
    const std::string profession = Get<Jam::JamPlayerManager>().GetPlayerData()->profession;
    PlayRoundTwo();
    ASSERT_EQ(State()->GetCurrentRound(), 3);
    ASSERT_TRUE(host.Click(P("TopBar/Load")));
    EXPECT_EQ(Tip(), "游戏已加载");
    EXPECT_EQ(State()->GetCurrentRound(), 2);
    EXPECT_EQ(Get<Jam::JamTeamManager>().GetTeamCount(), 0);
    EXPECT_EQ(Get<Jam::JamPlayerManager>().GetPlayerData()->profession, profession);
    EXPECT_TRUE(host.IsShown(P("RecruitGroup")));
    EXPECT_EQ(ActiveChildren(P("RecruitGroup/Offers")), 5);
    EXPECT_EQ(host.Label(P("TopBar/Operations")), "5");
    // The engine chosen before the save is chosen again; the team is what the save had.
    ASSERT_TRUE(host.Click(P("EngineGroup/Unreal")));
    ASSERT_TRUE(host.Click(P("TopBar/Save")));
    ASSERT_TRUE(host.Click(P("TopBar/Load")));
    EXPECT_TRUE(host.IsShown(P("EngineGroup/Unreal_Selected")));
    EXPECT_EQ(Get<Jam::JamProjectManager>().GetCurrentEngine(), Jam::JamEngineType::Unreal);

    // A damaged file is refused with a tip and the previous save, kept as the backup, loads instead.
    ASSERT_TRUE(engine::DataFolder::WriteText("JamGame_auto.json", "{}"));
    ASSERT_TRUE(host.Click(P("TopBar/Load")));
    EXPECT_EQ(Tip(), "存档已损坏，已从备份加载");
    EXPECT_EQ(State()->GetCurrentRound(), 2);
}

TEST_F(SecondActSceneTest, ProductionBoardShowsTheTeamAndTakesDraggedCards) {
    PlayRoundOne();
    PlayRoundTwo();
    PlayRoundThree();
    EXPECT_TRUE(host.IsShown("Canvas/ProductionUI/Board"));
    // The chosen direction by the project's attributes, with its genre's picture from the direction table.
    const Jam::JamGameDirection& direction = Get<Jam::JamProjectManager>().GetCurrentDirection();
    EXPECT_EQ(host.Label("Canvas/ProductionUI/Board/ProjectPanel/Direction"),
              direction.dimension + "/" + direction.genre);
    EXPECT_TRUE(host.IsShown("Canvas/ProductionUI/Board/ProjectPanel/DirectionIcon"));
    const std::string rest = "Canvas/ProductionUI/Board/Columns/休息区";
    EXPECT_EQ(ActiveChildren(rest), 4) << "heading, rule and the two recruits";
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
    for (int page = 1; page <= 6; ++page) {
        ASSERT_TRUE(host.Click("Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page - 1) + "/Next"));
        EXPECT_TRUE(host.IsShown("Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page)));
    }
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page1/VerdictHeading"), "本次评价");
    EXPECT_FALSE(host.Label("Canvas/WrapUpUI/WrapUp/Page4/Comment2").empty());
    EXPECT_FALSE(host.Label("Canvas/WrapUpUI/WrapUp/Page5/Rank").empty()) << "the ranking";
    ASSERT_TRUE(host.Click("Canvas/WrapUpUI/WrapUp/Page6/Next"));
    EXPECT_TRUE(host.log().Contains("Wrap-up finished."));
    host.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes::kEpilogue);
    EXPECT_TRUE(host.log().Texts(LogLevel::Error).empty()) << host.log().Texts(LogLevel::Error).front();
}

// Names are all teammates have to be told apart by: each keeps one face on the team list, its board card,
// the card's pop-up and the detail panel.
TEST_F(SecondActSceneTest, ATeammateKeepsOneFaceOnEveryPanel) {
    const auto face = [&](const std::string& path) -> const Sprite* {
        const Node* n = host.Find(path);
        const Image* image = n ? n->GetComponent<Image>() : nullptr;
        return image ? image->sprite.get() : nullptr;
    };
    PlayRoundOne();
    ASSERT_TRUE(host.Click(P("EngineGroup/Godot")));
    ASSERT_TRUE(host.Click(P("RecruitGroup/Offers/BoardRecruitCard")));
    ASSERT_TRUE(host.Click(P("RecruitGroup/Offers/BoardRecruitCard")));
    const std::string name = Get<Jam::JamTeamManager>().GetAllTeammates()[0]->name;
    const auto expected = Jam::JamPortraits::For(name);
    ASSERT_NE(expected, nullptr);
    EXPECT_NE(face(P("RecruitGroup/Offers/BoardRecruitCard/Portrait")), nullptr) << "candidates show a face too";
    ASSERT_TRUE(host.Click(P("TopBar/MyTeam")));
    EXPECT_EQ(face(P("TeamListPage/TeamWindow/Body/List/Content/ClassicTeamListItem/Portrait")), expected.get());
    ASSERT_TRUE(host.Click(P("TeamListPage/TeamWindow/TitleBar/Close")));
    ASSERT_TRUE(host.Click(P("TopBar/EndRound")));
    PlayRoundThree();
    DismissEvent();

    const std::string card = "Canvas/ProductionUI/Board/Columns/休息区/TeammateCard";
    ASSERT_EQ(host.Label(card + "/Name"), name);
    EXPECT_EQ(face(card + "/Portrait"), expected.get());
    ASSERT_TRUE(host.Hover(card));
    host.StepSeconds(0.6f);
    ASSERT_TRUE(host.IsShown(card + "/HoverPanel"));
    EXPECT_EQ(face(card + "/HoverPanel/Portrait"), expected.get());
    ASSERT_TRUE(host.Click(card));
    ASSERT_TRUE(host.IsShown("Canvas/ProductionUI/Board/DetailPanel"));
    EXPECT_FALSE(host.IsShown(card + "/HoverPanel")) << "the pop-up would sit over the detail panel";
    EXPECT_EQ(face("Canvas/ProductionUI/Board/DetailPanel/Portrait"), expected.get());
}

// A phone's wider and a tablet's taller window are used, not left as empty margins: the board's bars span
// the window, the log keeps to its right edge and the columns take the room between; a preparation round
// stays in the middle.
TEST(SecondActLayout, TheScreensUseTheWholeWindow) {
    for (const Vector2 size : {Vector2{1920, 1080}, Vector2{2400, 1080}, Vector2{2048, 1536}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        TestHost host(HostOptions{.screenSize = size});
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kSecondAct));
        host.Step();
        const float scale = Canvas::DefaultScaleFactor();
        const auto rect = [&](const std::string& path) {
            const Node* n = host.Find(path);
            return n ? UiLayout::ScreenRect(n) : Rect{};
        };
        const std::string board = "Canvas/ProductionUI/Board/";
        EXPECT_NEAR(rect(board + "TopBar").width, size.x, 1);
        EXPECT_NEAR(rect(board + "TopBar/EndRound").Right(), size.x - 30 * scale, 1);
        const Rect log = rect(board + "LogPanel");
        EXPECT_NEAR(log.Right(), size.x - 16 * scale, 1);
        EXPECT_NEAR(log.Bottom(), size.y - 16 * scale, 1);
        const Rect columns = rect(board + "Columns");
        EXPECT_NEAR(columns.Right(), log.x - 16 * scale, 1);
        EXPECT_NEAR(rect(board + "Columns/休息区").Right(), columns.Right() - 8 * scale, 2);
        EXPECT_NEAR(rect(board + "Progress").Bottom(), size.y - 76 * scale, 1);
        EXPECT_NEAR(rect(board + "ProjectPanel").Bottom(), size.y - 16 * scale, 1);
        const Rect offers = rect(std::string(kPrep) + "/ProfileGroup/Offers");
        EXPECT_NEAR(offers.x + offers.width / 2, size.x / 2, 1);
    }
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
    EXPECT_TRUE(host.IsShown("Canvas/PreparationUI/ProfessionGroup"));
}

}  // namespace
