// The production board, its shop and lottery, the teammate panels, on the act-2 scene put into production.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/screens/JamLogManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamTeammateDetailPanel.h"
#include "JamScreenFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

using namespace Jam;
using jamscreens::Get;

namespace {

constexpr const char* kBoard = "Canvas/ProductionUI/Board";

// Starts from round 1 of production with an empty team, so a test adds the teammates it needs with
// Join. Tests call the board's methods for the rules and use the host's clicks, drags and hovers
// where the way the input arrives matters.
class JamBoardTest : public jamscreens::JamScreenFixture {
protected:
    void SetUp() override {
        JamScreenFixture::SetUp();
        // Management caps the team's size; nine is as many as a test here seats.
        Get<JamPlayerManager>().GetPlayerData()->management = 9;
        Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Production, 1);
        host.Step();
        // The round's random event would cover the board.
        if (engine::Node* popup = host.Find("Canvas/Overlay/EventPopup")) popup->SetActive(false);
    }
    JamProductionUIManager& Board() { return Get<JamProductionUIManager>(); }
    JamTeamManager& Team() { return Get<JamTeamManager>(); }
    // Returns the teammate, so a test can follow its values after the cards are rebuilt or after
    // it has left the team. EXPECT is used because gtest's ASSERT macros need a function returning
    // void.
    std::shared_ptr<JamTeammateData> Join(JamTeammateArea area, int efficiency = 5, int mood = 5) {
        auto t = std::make_shared<JamTeammateData>();
        t->currentArea = area;
        t->efficiency = efficiency;
        t->mood = mood;
        t->abilities = {4, 4, 4, 4, 4};
        EXPECT_TRUE(Team().AddTeammate(t));
        return t;
    }
    int Currency() { return Get<JamProjectManager>().GetCurrency(); }
    // The shipped shop's item for `what` of `who`.
    int Item(ShopTarget who, ShopAttribute what, JamAbilityType ability = JamAbilityType::Planning) {
        // An item the shop does not have fails the test here and comes back as -1; the test goes
        // on after that.
        const std::optional<int> item = Board().FindShopItem(who, what, ability);
        EXPECT_TRUE(item.has_value());
        return item.value_or(-1);
    }
};

TEST_F(JamBoardTest, NoOperationsLeftDisablesTheActionsAndRefusesWithATip) {
    // One operation is granted and used, so the buttons are examined at zero; the second
    // ConsumeOperation must return false and show the tip.
    Board().remainingOperations = 1;
    ASSERT_TRUE(Board().ConsumeOperation());
    for (const char* b : {"PlayerPanel/DoWork", "PlayerPanel/Relax", "PlayerPanel/Recruit", "TopBar/Incense"})
        EXPECT_FALSE(host.Find(std::string(kBoard) + "/" + b)->GetComponent<engine::Button>()->interactable) << b;
    EXPECT_FALSE(Board().ConsumeOperation());
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "操作次数不足");
    host.StepSeconds(4.2f);
    EXPECT_FALSE(host.IsShown("Canvas/Overlay/Tip")) << "shown 3 s, faded over 1 s";
}

// Zero efficiency would yield no work, so the operation is not spent and the attributes stay as
// they were, yet the options close as after a real choice.
TEST_F(JamBoardTest, DoWorkAtZeroEfficiencySpendsNothingAndClosesTheOptions) {
    Get<JamPlayerManager>().GetPlayerData()->efficiency = 0;
    const int before = Board().remainingOperations;
    const int total = Get<JamProjectManager>().GetTotalAttribute();
    Board().ShowDoWorkOptions();
    EXPECT_TRUE(host.IsShown(std::string(kBoard) + "/DoWorkPanel"));
    Board().DoWork(1);
    EXPECT_EQ(Board().remainingOperations, before);
    EXPECT_EQ(Get<JamProjectManager>().GetTotalAttribute(), total);
    EXPECT_FALSE(host.IsShown(std::string(kBoard) + "/DoWorkPanel"));
}

// Teammate 0 works on art and teammate 1 rests. The work counts 8 + 2 as 9, since efficiency stops
// at nine, and times the art ability 4 gives 36. Overtime takes two points of mood from the
// worker, 5 to 3, and none from the resting teammate.
TEST_F(JamBoardTest, OvertimeAddsTotalEfficiencyTimesAbilityOnlyInAWorkArea) {
    auto worker = Join(JamTeammateArea::WorkArt, 8);
    worker->tempEfficiencyBonus = 2;
    worker->abilities[1] = 4;
    auto resting = Join(JamTeammateArea::Rest);
    Board().remainingOperations = 5;
    Board().Overtime(1);
    EXPECT_EQ(Board().remainingOperations, 4);
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "只有工作区队友可以加班");
    Board().Overtime(0);
    EXPECT_EQ(Get<JamProjectManager>().GetAttribute(JamAbilityType::Art), 9 * 4);
    EXPECT_EQ(worker->mood, 3);
    EXPECT_EQ(resting->mood, 5);
}

// Management 3 with three teammates leaves no seat. Opening the panel takes the operations from 3
// to 2, and the refused recruit leaves them there.
TEST_F(JamBoardTest, RecruitingAtTheManagementLimitSpendsNothing) {
    Get<JamPlayerManager>().GetPlayerData()->management = 3;
    for (int i = 0; i < 3; ++i) Join(JamTeammateArea::Rest);
    Board().remainingOperations = 3;
    Board().ShowRecruitPanel();
    EXPECT_EQ(Board().remainingOperations, 2) << "opening the panel draws candidates for one operation";
    Board().RecruitCandidate(0);
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "超过管理属性上限");
    EXPECT_EQ(Board().remainingOperations, 2);
    EXPECT_EQ(Team().GetTeamCount(), 3);
}

TEST_F(JamBoardTest, ARecruitJoinsTheRestColumn) {
    Board().remainingOperations = 3;
    Board().ShowRecruitPanel();
    Board().RecruitCandidate(0);
    host.Step();
    ASSERT_EQ(Team().GetTeamCount(), 1);
    EXPECT_EQ(Team().GetAllTeammates()[0]->currentArea, JamTeammateArea::Rest);
    EXPECT_EQ(CardsIn(std::string(kBoard) + "/Columns/休息区"), 1);
    EXPECT_EQ(Board().remainingOperations, 1);
}

TEST_F(JamBoardTest, ACardDroppedOnEmptySpaceRestsAndOnItsOwnColumnKeepsItsStreak) {
    auto t = Join(JamTeammateArea::WorkMusic);
    t->consecutiveWorkCount = 3;
    host.Step();
    const std::string music = std::string(kBoard) + "/Columns/音乐区";
    // A move of 300 along y ends inside the same column, so the drop counts as no change of area
    // and the work streak of 3 survives.
    ASSERT_TRUE(host.Drag(music + "/TeammateCard", {0, 300}));
    EXPECT_EQ(t->consecutiveWorkCount, 3);
    EXPECT_EQ(t->currentArea, JamTeammateArea::WorkMusic);
    // Drag takes an offset, so the empty point (1000, 940) is turned into one by subtracting the
    // card's centre. The centre is read again after the first drop.
    const engine::Vector2 from = host.CenterOf(host.Find(music + "/TeammateCard"));
    ASSERT_TRUE(host.Drag(music + "/TeammateCard", engine::Vector2{1000, 940} - from));
    EXPECT_EQ(t->currentArea, JamTeammateArea::Rest);
    EXPECT_EQ(CardsIn(std::string(kBoard) + "/Columns/休息区"), 1);
}

TEST_F(JamBoardTest, EndingTheLastRoundEntersTheWrapUpWithoutAnotherEvent) {
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Production, 21);
    Board().EndRound();  // round 21's own event is still on screen
    host.Find("Canvas/Overlay/EventPopup")->SetActive(false);
    // Enters round 21 afresh and hides its event by hand, so a pop-up seen after the next EndRound
    // can only have been raised by ending the round.
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Production, 21);
    host.Find("Canvas/Overlay/EventPopup")->SetActive(false);
    const int before = Currency();
    Board().EndRound();
    EXPECT_EQ(Get<JamGameStateManager>().GetCurrentPhase(), JamGamePhase::WrapUp);
    EXPECT_EQ(Currency(), before);
    EXPECT_FALSE(host.IsShown("Canvas/Overlay/EventPopup")) << "no event pops up over the wrap-up";
    EXPECT_TRUE(host.IsShown("Canvas/WrapUpUI/WrapUp"));
    EXPECT_FALSE(host.IsShown(kBoard));
}

TEST_F(JamBoardTest, TheLogKeepsFiftyLines) {
    auto& log = Get<JamLogManager>();
    for (int i = 0; i < 51; ++i) Board().AddLog("line " + std::to_string(i));
    EXPECT_EQ(log.LineCount(), 50);
    host.Step();
    const std::string first = host.Label(std::string(kBoard) + "/LogPanel/List/Content/LogLine");
    EXPECT_NE(first.find("] line 1"), std::string::npos) << first;
}

// The round's work and its random event are told in the log, not only in the totals.
TEST_F(JamBoardTest, TheLogTellsWhatARoundAddedAndWhichEventCame) {
    // Searches the lines drawn on the board, not the log manager's list, which is why a frame is
    // run before the checks. Children without a text are passed over.
    const auto logged = [&](const std::string& part) {
        const engine::Node* list = host.Find(std::string(kBoard) + "/LogPanel/List/Content");
        if (list)
            for (const auto& child : list->children())
                if (const auto* t = child->GetComponent<engine::Text>(); t && t->text().find(part) != std::string::npos)
                    return true;
        return false;
    };
    Board().EndRound();  // nobody works
    host.Step();
    EXPECT_TRUE(logged("第1回合收工：这回合作品没有进展"));
    EXPECT_TRUE(logged("随机事件「")) << "the next round's event";
    host.Find("Canvas/Overlay/EventPopup")->SetActive(false);
    Join(JamTeammateArea::WorkArt);
    host.Step();
    Board().EndRound();
    host.Step();
    EXPECT_TRUE(logged("第2回合收工：作品美术+"));
}

// --- Shop and incense ---

TEST_F(JamBoardTest, PurchasesNeedTheirPriceAndStopAtNine) {
    Get<JamProjectManager>().projectData->currency = 0;
    Board().Buy(Item(ShopTarget::Project, ShopAttribute::Ability, JamAbilityType::Planning));
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "货币不足");
    EXPECT_EQ(Get<JamProjectManager>().GetAttribute(JamAbilityType::Planning), 0);

    // The captain's art is already nine: the exact price is spent and the value stays at nine.
    const int playerArt = Item(ShopTarget::Player, ShopAttribute::Ability, JamAbilityType::Art);
    Get<JamProjectManager>().projectData->currency = Board().PriceOf(playerArt);
    JamPlayerData& p = *Get<JamPlayerManager>().GetPlayerData();
    p.abilities[1] = 9;
    Board().Buy(playerArt);
    EXPECT_EQ(Currency(), 0);
    EXPECT_EQ(p.abilities[1], 9);

    // Price and amount are read from the shop's data, so new shop numbers do not break this part.
    // The bought amount has to reach the project and its label, and the item's button has to state
    // amount and price.
    const int art = Item(ShopTarget::Project, ShopAttribute::Ability, JamAbilityType::Art);
    const int amount = Board().AmountOf(art);
    Get<JamProjectManager>().projectData->currency = Board().PriceOf(art);
    Board().Buy(art);
    EXPECT_EQ(Get<JamProjectManager>().GetAttribute(JamAbilityType::Art), amount);
    EXPECT_EQ(host.Label(std::string(kBoard) + "/ProjectPanel/Attribute1"), std::to_string(amount));
    EXPECT_EQ(host.Label(std::string(kBoard) + "/ShopPanel/Buy" + std::to_string(art)),
              "作品美术+" + std::to_string(amount) + "\n" + std::to_string(Board().PriceOf(art)) + " 货币");
}

// Each item of the shipped shop, bought once with its exact price: what it improved and its log line.
TEST_F(JamBoardTest, EveryShopItemDoesWhatItsRowSays) {
    auto mate = Join(JamTeammateArea::Rest, 5, 5);
    JamPlayerData& p = *Get<JamPlayerManager>().GetPlayerData();
    // Starting at 3 and 5 leaves room below the limit of nine; a value at the limit would not show
    // the rise of 1.
    p.abilities = {3, 3, 3, 3, 3};
    p.efficiency = 5;
    struct Case {
        const char* id;
        const char* log;
        std::function<int()> changed;  // the value the purchase raises
        int by;
    };
    JamProjectManager& project = Get<JamProjectManager>();
    // These helpers return a function that reads the value anew when called, once before and once
    // after the purchase. The index a is captured by value, because the outer parameter is gone
    // when the inner lambda runs; the objects it reads live until the test ends, so references do
    // for them.
    const auto attribute = [&](int a) {
        return [&, a] { return project.GetAttribute(static_cast<JamAbilityType>(a)); };
    };
    const auto ability = [&](int a) { return [&, a] { return p.abilities[static_cast<std::size_t>(a)]; }; };
    const auto mateAbility = [&](int a) { return [&, a] { return mate->abilities[static_cast<std::size_t>(a)]; }; };
    const std::vector<Case> cases = {
        {"buyPlanningAttrButton", "购买：作品策划+60", attribute(0), 60},
        {"buyArtAttrButton", "购买：作品美术+60", attribute(1), 60},
        {"buyProgrammingAttrButton", "购买：作品程序+60", attribute(2), 60},
        {"buyMusicAttrButton", "购买：作品音乐+60", attribute(3), 60},
        {"buyOperationAttrButton", "购买：作品运营+60", attribute(4), 60},
        {"buyPlayerPlanningButton", "购买：队长策划+1", ability(0), 1},
        {"buyPlayerArtButton", "购买：队长美术+1", ability(1), 1},
        {"buyPlayerProgrammingButton", "购买：队长程序+1", ability(2), 1},
        {"buyPlayerMusicButton", "购买：队长音乐+1", ability(3), 1},
        {"buyPlayerOperationButton", "购买：队长运营+1", ability(4), 1},
        {"buyTeamPlanningButton", "购买：全体队友策划+1", mateAbility(0), 1},
        {"buyTeamArtButton", "购买：全体队友美术+1", mateAbility(1), 1},
        {"buyTeamProgrammingButton", "购买：全体队友程序+1", mateAbility(2), 1},
        {"buyTeamMusicButton", "购买：全体队友音乐+1", mateAbility(3), 1},
        {"buyTeamOperationButton", "购买：全体队友运营+1", mateAbility(4), 1},
        {"buyTeamMoodButton", "购买：全体队友心情+1", [&] { return mate->mood; }, 1},
        {"buyTeamEfficiencyButton", "购买：全体队友效率+1", [&] { return mate->efficiency; }, 1},
        {"buyPlayerEfficiencyButton", "购买：队长效率+1", [&] { return p.efficiency; }, 1},
        {"buyOperationUpgradeButton", "购买：每回合操作次数+1（下回合起）", [&] { return p.shopOperationUpgrade; }, 1},
        {"buyLuckUpgradeButton", "购买：赛博烧香大吉几率增加", [&] { return p.shopLuckUpgrade; }, 1},
    };
    const auto& items = Board().economy->shopItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Looked up by id, so the order of the shop may change. The distance from the beginning is
        // the index that Buy and PriceOf expect.
        const auto at = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == c.id; });
        ASSERT_NE(at, items.end()) << "the shop no longer sells it";
        const int item = static_cast<int>(at - items.begin());
        const int before = c.changed();
        // The exact price is granted, so a balance of 0 afterwards proves that the purchase went
        // through and charged that price.
        project.projectData->currency = Board().PriceOf(item);
        Board().Buy(item);
        EXPECT_EQ(Currency(), 0);
        EXPECT_EQ(c.changed(), before + c.by);
        const std::vector<std::string> lines = Get<JamLogManager>().GetLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.log), std::string::npos) << lines.back();
    }
}

// A saved round goes on after a load with the operations it had left, not a fresh budget.
TEST_F(JamBoardTest, ALoadedRoundKeepsTheOperationsItHadLeft) {
    Board().remainingOperations = 2;
    Board().ConsumeOperation();
    ASSERT_TRUE(Get<JamGameManager>().SaveGame("ops"));
    Board().EndRound();
    // The next round's budget must differ from 1, or the check after the load would pass even if
    // nothing had been restored.
    ASSERT_NE(Board().remainingOperations, 1);
    ASSERT_TRUE(Get<JamGameManager>().LoadGame("ops"));
    EXPECT_EQ(Board().remainingOperations, 1);
    EXPECT_EQ(host.Label(std::string(kBoard) + "/TopBar/Operations"), "1");
    // The restored remainder holds for the loaded round alone; the round after it starts with a
    // full budget.
    Board().EndRound();
    EXPECT_EQ(Board().remainingOperations, Get<JamGameStateManager>().CalculateOperationsForCurrentRound());
}

TEST_F(JamBoardTest, TheOperationUpgradeCountsFromTheNextRound) {
    Get<JamProjectManager>().projectData->currency = 100;
    // Both numbers are taken before the purchase. The current round keeps its count, and the next
    // one gets the old budget plus 1, which relies on rounds 1 and 2 having the same base budget.
    const int now = Board().remainingOperations;
    const int budget = Get<JamGameStateManager>().CalculateOperationsForCurrentRound();
    Board().Buy(Item(ShopTarget::Player, ShopAttribute::Operations));
    EXPECT_EQ(Board().remainingOperations, now);
    Board().EndRound();
    EXPECT_EQ(Board().remainingOperations, budget + 1);
}

// The rows sit mostly on the edges of the bands. DaJi takes r below 20 + luck: with luck 0 it
// still has 19, with luck 3 it has 22 while 23 goes to XiaoJi, and with luck 80 it reaches 99.
// Without luck DaXiong starts at 80, 79 still being XiaoXiong.
TEST_F(JamBoardTest, FortuneWeightsFollowTheLuckUpgrades) {
    struct Case {
        int r, luck;
        LuckResult expected;
    };
    for (const Case& c :
         {Case{22, 3, LuckResult::DaJi}, Case{23, 3, LuckResult::XiaoJi}, Case{83, 3, LuckResult::DaXiong},
          Case{19, 0, LuckResult::DaJi}, Case{79, 0, LuckResult::XiaoXiong}, Case{80, 0, LuckResult::DaXiong},
          Case{75, 30, LuckResult::XiaoJi}, Case{99, 80, LuckResult::DaJi}})
        EXPECT_EQ(JamProductionUIManager::FortuneFor(c.r, c.luck), c.expected) << c.r << " with " << c.luck;
}

// With nobody to hit, the fortune's text is still shown on the panel, but nothing with 小凶！ is
// logged. Mood has a floor: at 0 the DaXiong takes nothing more.
TEST_F(JamBoardTest, FortunesOnAnEmptyTeamOrAtMoodZero) {
    Board().ApplyFortune(LuckResult::XiaoXiong);
    EXPECT_EQ(host.Label(std::string(kBoard) + "/IncensePanel/Result"), "小凶：随机队友心情-2");
    EXPECT_FALSE(host.log().ContainsSubstring("小凶！"));
    auto t = Join(JamTeammateArea::Rest, 5, 0);
    Board().ApplyFortune(LuckResult::DaXiong);
    EXPECT_EQ(t->mood, 0);
}

// --- Cards and panels ---

TEST_F(JamBoardTest, HoverPanelOpensAfterHalfASecondAndCostsAnOperationLikeTheDetailPanel) {
    auto t = Join(JamTeammateArea::WorkPlanning, 5);
    host.Step();
    const std::string card = std::string(kBoard) + "/Columns/策划区/TeammateCard";
    ASSERT_TRUE(host.Hover(card));
    host.StepSeconds(0.3f);
    // 0.3 s is short of the delay; with the next 0.4 s the pointer has rested for 0.7 s, past the
    // half second.
    EXPECT_FALSE(host.IsShown(card + "/HoverPanel"));
    host.StepSeconds(0.4f);
    ASSERT_TRUE(host.IsShown(card + "/HoverPanel"));
    EXPECT_EQ(host.Label(card + "/HoverPanel/Value0"), "5");
    // One operation is left: the pressure uses it and raises efficiency from 5 to 6, so the
    // encouragement that follows must be refused.
    Board().remainingOperations = 1;
    ASSERT_TRUE(host.Click(card + "/HoverPanel/Pressure"));
    EXPECT_EQ(t->efficiency, 6);
    EXPECT_EQ(Team().GetPressureCount(), 1);
    EXPECT_EQ(Board().remainingOperations, 0);
    ASSERT_TRUE(host.Hover(card));  // the team's change rebuilt the cards
    host.StepSeconds(0.7f);
    ASSERT_TRUE(host.Click(card + "/HoverPanel/Encourage"));
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "操作次数不足");
    EXPECT_EQ(Team().GetEncourageCount(), 0);
}

// After a kick or a departure the detail panel shows the teammate it was opened for, at its new index,
// and its buttons act on that teammate; when that teammate is gone it closes.
TEST_F(JamBoardTest, DetailPanelFollowsItsTeammateOrCloses) {
    auto first = Join(JamTeammateArea::Rest, 5);
    auto second = Join(JamTeammateArea::Rest, 4);
    host.Step();
    auto& detail = *host.Find(std::string(kBoard) + "/DetailPanel")->GetComponent<JamTeammateDetailPanel>();
    // The panel is opened for index 1; the dismissal of teammate 0 moves that teammate to index 0.
    detail.ShowTeammate(1);
    const std::string panel = std::string(kBoard) + "/DetailPanel";
    Team().KickTeammate(0);
    host.Step();
    EXPECT_EQ(detail.currentTeammateIndex, 0);
    EXPECT_EQ(host.Label(panel + "/Name"), second->name);
    Board().remainingOperations = 1;
    ASSERT_TRUE(host.Click(panel + "/Encourage"));
    EXPECT_EQ(second->mood, 5) << "the encouragement reached the teammate shown (after the dismissal's -1)";

    detail.ShowTeammate(0);
    Team().KickTeammate(0);
    host.Step();
    EXPECT_FALSE(host.IsShown(panel));
    EXPECT_EQ(detail.currentTeammateIndex, -1);
    (void)first;
}

TEST_F(JamBoardTest, TheHoverPanelStaysShutWhileTheDetailPanelIsOpen) {
    Join(JamTeammateArea::WorkPlanning, 5);
    host.Step();
    const std::string card = std::string(kBoard) + "/Columns/策划区/TeammateCard";
    // The click leaves the pointer over the card, so the wait of 0.7 s would be long enough for
    // the pop-up if the detail panel did not hold it back.
    ASSERT_TRUE(host.Click(card));
    host.StepSeconds(0.7f);
    EXPECT_TRUE(host.IsShown(std::string(kBoard) + "/DetailPanel"));
    EXPECT_FALSE(host.IsShown(card + "/HoverPanel"));
}

// A card's pop-up sits beside the card: it closes when one of the board's panels opens over the middle.
TEST_F(JamBoardTest, ABoardPanelClosesTheCardsPopUp) {
    Join(JamTeammateArea::WorkMusic, 5);
    host.Step();
    const std::string card = std::string(kBoard) + "/Columns/音乐区/TeammateCard";
    ASSERT_TRUE(host.Hover(card));
    host.StepSeconds(0.6f);
    ASSERT_TRUE(host.IsShown(card + "/HoverPanel"));
    ASSERT_TRUE(host.Click(std::string(kBoard) + "/TopBar/Shop"));
    EXPECT_TRUE(host.IsShown(std::string(kBoard) + "/ShopPanel"));
    EXPECT_FALSE(host.IsShown(card + "/HoverPanel"));
}

// Nine teammates resting: every card fits in the column, and the lowest one's pop-up opens upwards.
TEST_F(JamBoardTest, AFullColumnFitsAndItsLowestPopUpStaysOnScreen) {
    for (int i = 0; i < 9; ++i) Join(JamTeammateArea::Rest);
    host.Step();
    const std::string rest = std::string(kBoard) + "/Columns/休息区";
    // Child 0 is the column's heading, so child 9 is the ninth and last card.
    const engine::Node* last = Child(rest, 9);  // after the heading
    ASSERT_NE(last, nullptr);
    EXPECT_LE(engine::UiLayout::ScreenRect(last).Bottom(), engine::UiLayout::ScreenRect(host.Find(rest)).Bottom());
    // Moves the pointer to the node's own centre, since the nine cards share one path and a hover
    // by path could not tell them apart.
    host.events().Queue().PointerMove(host.CenterOf(last));
    host.StepSeconds(0.6f);
    const engine::Node* popup = last->FindChild("HoverPanel");
    ASSERT_TRUE(popup && popup->activeInHierarchy());
    // Screen y grows downwards, so the pop-up's bottom edge may not exceed the screen's height.
    EXPECT_LE(engine::UiLayout::ScreenRect(popup).Bottom(), engine::Canvas::ScreenSize().y);
}

TEST_F(JamBoardTest, DetailPanelChargesForPressureAndKicksForFree) {
    auto t = Join(JamTeammateArea::Rest, 5);
    host.Step();
    auto& detail = *host.Find(std::string(kBoard) + "/DetailPanel")->GetComponent<JamTeammateDetailPanel>();
    detail.ShowTeammate(0);
    host.Step();
    // With no operations left a pressure is refused, efficiency stays 5 and the panel stays open,
    // whereas the dismissal costs nothing and goes through. It counts as a departure, closes the
    // panel and takes the card away.
    Board().remainingOperations = 0;
    ASSERT_TRUE(host.Click(std::string(kBoard) + "/DetailPanel/Pressure"));
    EXPECT_EQ(t->efficiency, 5);
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "操作次数不足");
    EXPECT_TRUE(host.IsShown(std::string(kBoard) + "/DetailPanel"));
    ASSERT_TRUE(host.Click(std::string(kBoard) + "/DetailPanel/Kick"));
    EXPECT_EQ(Team().GetTeamCount(), 0);
    EXPECT_EQ(Team().GetTotalLeftCount(), 1);
    EXPECT_FALSE(host.IsShown(std::string(kBoard) + "/DetailPanel"));
    EXPECT_EQ(CardsIn(std::string(kBoard) + "/Columns/休息区"), 0);
}

}  // namespace
