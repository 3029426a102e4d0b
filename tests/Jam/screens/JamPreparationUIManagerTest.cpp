// The preparation screen's offers, refresh limits and refusals.
#include <gtest/gtest.h>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/screens/JamPreparationUIManager.h"
#include "JamScreenFixture.h"
#include "platform/core/SceneManager.h"

using namespace Jam;
using jamscreens::Get;

namespace {

// The act-2 scene with the preparation screen that counts refreshes per offer.
class JamPreparationTest : public jamscreens::JamScreenFixture {
protected:
    // The base SetUp asks for this name when it loads the scene, so registering here puts the
    // variant in place just in time, after the standard scenes are registered.
    std::string SceneName() const override {
        engine::SceneManager::Register("SecondActRefreshCounters",
                                       [] { scenes::BuildSecondAct(scenes::PreparationScreen::RefreshCounters); });
        return "SecondActRefreshCounters";
    }

    JamPreparationUIManager& Prep() { return Get<JamPreparationUIManager>(); }
    static constexpr const char* kProfiles = "Canvas/PreparationUI/Page1/Profiles";
    static constexpr const char* kCandidates = "Canvas/PreparationUI/Page2/Candidates";
};

TEST_F(JamPreparationTest, ProfilesRefreshThreeTimesThenTheLimitIsATip) {
    for (int i = 1; i <= 3; ++i) Prep().RefreshPlayerAttr();
    EXPECT_EQ(host.Label("Canvas/PreparationUI/Page1/RefreshCount"), "3/3");
    // The fourth call is refused: it shows the tip and leaves the counter at 3.
    Prep().RefreshPlayerAttr();
    EXPECT_TRUE(host.log().Contains("[Tip] 已达到刷新次数上限"));
    EXPECT_EQ(Prep().currentPlayerAttrRefresh, 3);
}

TEST_F(JamPreparationTest, ChosenProfessionReadsAsValueMinusTwoPlusTwo) {
    // The profession is chosen before the refresh so that the offered profiles carry its bonus.
    // The stored ability already includes the 2 points and the label splits them off: a stored 6
    // reads as 4+2.
    Prep().ChooseProfession(1);  // 美术
    Prep().RefreshPlayerAttr();
    host.Step();
    // This refers into the offer list, so it may be used only until the next refresh replaces the
    // offers.
    const JamPlayerData& first = Prep().currentPlayerAttrOptions[0];
    engine::Node* item = Child(kProfiles, 0);
    EXPECT_EQ(ChildLabel(item, "数值区/美术数值_Text"), std::to_string(first.abilities[1] - 2) + "+2");
    EXPECT_EQ(ChildLabel(item, "数值区/策划数值_Text"), std::to_string(first.abilities[0]));
    EXPECT_EQ(ChildLabel(item, "数值区/管理数值_text"), std::to_string(first.management));

    // The profile chosen after the profession replaces it: no profession, no +2.
    Prep().SelectPlayerAttr(0);
    const JamPlayerData& player = *Get<JamPlayerManager>().GetPlayerData();
    EXPECT_EQ(player.profession, "");
    EXPECT_EQ(player.abilities, first.abilities);
    EXPECT_TRUE(item->FindChild("玩家属性选中框_Image")->activeSelf());
    // The item keeps the mark of the profession it was offered with, although the player's own
    // profession is now empty.
    EXPECT_TRUE(item->FindChild("职业标记区/美术职业标记_Image")->activeSelf());
    EXPECT_FALSE(item->FindChild("职业标记区/策划职业标记_Image")->activeSelf());
}

TEST_F(JamPreparationTest, RecruitingStopsAtTheManagementLimit) {
    Prep().RefreshPlayerAttr();
    Prep().SelectPlayerAttr(0);
    // Selecting a profile clears the profession, so it is chosen afterwards.
    Prep().ChooseProfession(0);
    // Set after the profile is selected, so the limit is 3 whatever the profile offered.
    Get<JamPlayerManager>().GetPlayerData()->management = 3;
    Prep().EndRound();
    ASSERT_EQ(Get<JamGameStateManager>().GetCurrentRound(), 2);
    // Entering round 2 draws the first candidates, and that draw already counts as one refresh.
    EXPECT_EQ(Prep().currentRecruitRefresh, 1);
    // A recruit leaves the offer, so index 0 is a new candidate each time. The limit counts
    // teammates without the player.
    for (int i = 0; i < 3; ++i) Prep().RecruitCandidate(0);
    EXPECT_EQ(Get<JamTeamManager>().GetTeamCount(), 3);
    Prep().RecruitCandidate(0);
    EXPECT_TRUE(host.log().Contains("[Tip] 队伍已满，无法招募"));
    EXPECT_EQ(Get<JamTeamManager>().GetTeamCount(), 3);
    EXPECT_EQ(host.Label("Canvas/PreparationUI/TopBar/TeamCount"), "3/3");
    host.Step();
    // The refused candidate stays on offer, so two cards are left after three recruits.
    EXPECT_EQ(ActiveChildren(kCandidates), 2);
}

TEST_F(JamPreparationTest, EndRoundRefusalsInTableOrder) {
    Prep().ChooseProfession(0);
    Prep().EndRound();
    EXPECT_TRUE(host.log().Contains("[Tip] 请先选择玩家属性"));
    Prep().RefreshPlayerAttr();
    Prep().SelectPlayerAttr(0);
    // This call ends round 1. The next one is made in round 2, where an engine is required.
    Prep().EndRound();
    Prep().EndRound();
    EXPECT_TRUE(host.log().Contains("[Tip] 请先选择引擎"));
    Prep().ChooseEngine(1);
    // One recruit is still short of two, because the player is not counted as part of the team.
    Prep().RecruitCandidate(0);
    Prep().EndRound();
    EXPECT_TRUE(host.log().Contains("[Tip] 队伍人数至少需要2人"));
    EXPECT_EQ(Get<JamGameStateManager>().GetCurrentRound(), 2);
}

TEST_F(JamPreparationTest, DirectionSetsTargetsForTheTeamSizeAndTheRequirementTexts) {
    auto& team = Get<JamTeamManager>();
    // A management of 9 leaves room for the four teammates added below; the limit would otherwise
    // depend on the player's starting value.
    Get<JamPlayerManager>().GetPlayerData()->management = 9;
    for (int i = 0; i < 4; ++i) team.AddTeammate(team.GenerateRandomTeammate());
    Prep().RefreshDirections();
    Prep().SelectDirection(0);
    const JamGameDirection& d = Prep().currentDirections[0];
    JamProjectManager& project = Get<JamProjectManager>();
    EXPECT_EQ(project.GetCurrentDirection().genre, d.genre);
    // Row 2 is the one that applies to a team of four. Both the project's target and the text on
    // the page must come from it, so the teammates have to join before the direction is selected.
    const JamTargetRequirement& row = project.targetRequirements.at(2);
    EXPECT_EQ(project.projectData->targetSinglePass, row.singlePass);
    const std::string key = JamRules::GetAbilityName(d.keyAbility);
    EXPECT_EQ(host.Label("Canvas/PreparationUI/Page3/Pass"),
              "及格：" + key + ">" + std::to_string(row.singlePass) + "，总属性>" + std::to_string(row.totalPass));
}

}  // namespace
