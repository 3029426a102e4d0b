// The wrap-up's verdict rules, score comments and paging.
#include <gtest/gtest.h>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/JamTimeManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamWrapUpUIManager.h"
#include "JamScreenFixture.h"
#include "platform/core/SceneManager.h"

using namespace Jam;
using jamscreens::Get;

namespace {

// Runs on plain numbers with no scene loaded: each row feeds four inputs to the static rule and
// compares just the returned title. The rows overlap on purpose. {6, 2, 3, 1} and {0, 1, 1, 1}
// share the last input yet expect different titles, so that input alone doesn't decide the
// verdict.
TEST(JamWrapUpRules, TeamVerdicts) {
    struct Case {
        int l, r, i, f;
        const char* title;
    };
    for (const Case& c :
         {Case{6, 5, 3, 3, "铁打的队长，流水的队友"}, Case{0, 3, 3, 3, "稳定压倒一切，你是个靠谱的队长"},
          Case{0, 2, 2, 2, "平平无奇的队长"}, Case{1, 9, 3, 8, "人贩子队长，绑架式招募"},
          Case{6, 2, 3, 1, "你的队友纷纷离你而去，只剩下你孤寡一人"},
          Case{0, 1, 1, 1, "孤独的王座，你已踏上山巅，身边却仍然是只有你一人"}})
        EXPECT_EQ(JamWrapUpUIManager::TeamVerdict(c.l, c.r, c.i, c.f).title, c.title) << c.l << " " << c.r;
}

// The first call repeats a row of TeamVerdicts with the last input changed from 3 to 0, which
// shows that a zero there outranks the verdict the other three would earn.
TEST(JamWrapUpRules, AnEmptyTeamGetsAVerdictOfItsOwn) {
    EXPECT_EQ(JamWrapUpUIManager::TeamVerdict(6, 5, 3, 0).title, "光杆司令");
    EXPECT_EQ(JamWrapUpUIManager::TeamVerdict(2, 2, 2, 0).title, "光杆司令");
}

TEST(JamWrapUpRules, CaptainVerdicts) {
    struct Case {
        int w, p, e;
        const char* title;
    };
    // {0, 0, 0} and {3, 0, 0} must stay apart: doing nothing at all has its own title, while a
    // little of the first input falls through to the ordinary one.
    for (const Case& c :
         {Case{3, 11, 0, "PUA达人，只会在一旁指指点点的懒狗"}, Case{5, 16, 1, "压力怪，全员黑化"},
          Case{21, 4, 0, "劳模队长，累死自己"}, Case{0, 7, 6, "端水大师，心理医生"},
          Case{0, 0, 0, "佛系队长，爱咋咋地"}, Case{0, 2, 11, "鼓励师，鸡汤管饱"}, Case{3, 0, 0, "普通队长"}})
        EXPECT_EQ(JamWrapUpUIManager::CaptainVerdict(c.w, c.p, c.e).title, c.title) << c.w << " " << c.p << " " << c.e;
}

TEST(JamWrapUpRules, CommentsAgainstTheTargets) {
    // Binds the discipline so that the checks vary only the numbers. They sit on both sides of
    // each boundary: with 100 and 200 the comment changes at 50 (half of the first target), at 100
    // and at 200, each boundary belonging to the higher band.
    auto comment = [](int s, int p, int x) { return JamWrapUpUIManager::Comment("美术", s, p, x); };
    EXPECT_EQ(comment(49, 100, 200), "你的美术风格让我想起了我家三岁侄子的涂鸦，充满了野性的美。");
    EXPECT_EQ(comment(50, 100, 200), "有了属于自己的美术风格，但属于那种看了就忘的类型。");
    EXPECT_EQ(comment(99, 100, 200), comment(50, 100, 200));
    EXPECT_EQ(comment(100, 100, 200), "有了属于自己的美术风格，在本次所有游戏中也是眼前一亮的存在。");
    EXPECT_EQ(comment(199, 100, 200), comment(100, 100, 200));
    EXPECT_EQ(comment(200, 100, 200), "这哪是游戏美术？这是卢浮宫遗失的珍宝！建议立刻拍卖。");
    EXPECT_EQ(comment(0, 0, 0), comment(200, 100, 200)) << "targets never set";
    // The same zeros give 美术 its top comment, so the empty result comes from the discipline name,
    // not from the numbers.
    EXPECT_EQ(JamWrapUpUIManager::Comment("剧情", 0, 0, 0), "");
}

class JamWrapUpTest : public jamscreens::JamScreenFixture {};

TEST_F(JamWrapUpTest, PagesOutsideTheRangeAreIgnoredAndTheLastPageOnlyLogs) {
    auto& wrap = Get<JamWrapUpUIManager>();
    wrap.ShowWrapUp();
    EXPECT_TRUE(host.IsShown("Canvas/WrapUpUI/WrapUp/Page0"));
    wrap.ShowPage(9);
    EXPECT_EQ(wrap.currentPage, 0);
    // Jumps straight to the last page, so NextPage has no page to move to. No jam was played in
    // this scene, hence the zeros in the logged statistics.
    wrap.ShowPage(6);
    wrap.NextPage();
    EXPECT_EQ(wrap.currentPage, 6);
    EXPECT_TRUE(host.log().Contains("Wrap-up finished."));
    EXPECT_TRUE(host.log().Contains(
        "WrapUp Statistics: Initial=0, Final=0, Left=0, Recruited=0, DoWork=0, Pressure=0, Encourage=0"));
}

// A finished jam says plainly how it did, shows every score, and its last button leaves act 2.
TEST_F(JamWrapUpTest, TheEndOfAJamShowsTheVerdictAndLeadsOutOfActTwo) {
    auto& project = Get<JamProjectManager>();
    // No event moves the scores.
    Get<JamEventManager>().allEvents.clear();
    // Clearing the list directly leaves the manager's total untouched, so it has to be recomputed
    // before a round ends.
    Get<JamEventManager>().RecalculateTotalWeight();
    JamGameDirection d;
    d.dimension = "2D";
    d.genre = "剧情";
    d.keyAbility = JamAbilityType::Planning;
    project.SetDirection(d);
    // These come back in the result label as pass marks 100 and 300, then excellent marks 200 and
    // 600, for the key ability and the total respectively.
    project.targetRequirements = {{100, 300, 200, 600}};
    project.CalculateTargets(2);
    // Planning's 150 lies between 100 and 200, and the total of 150 + 200 = 350 between 300 and
    // 600, so both pass and neither is excellent.
    project.AddAttribute(JamAbilityType::Planning, 150);
    project.AddAttribute(JamAbilityType::Art, 200);
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Production, 21);
    // Ending the round from the forced phase brings up the wrap-up by itself; ShowWrapUp isn't
    // called here.
    Get<JamProductionUIManager>().EndRound();
    host.Step();
    const std::string result = host.Label("Canvas/WrapUpUI/WrapUp/Page0/Result");
    EXPECT_EQ(result, "评级：及格。策划 150（及格线 100，优秀线 200），总分 350（及格线 300，优秀线 600）。");

    auto& wrap = Get<JamWrapUpUIManager>();
    wrap.ShowPage(3);
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page3/Score0"), "150");
    // rfind with position 0 tests for a prefix: 0 means the label starts with it, npos that it
    // doesn't. Page 3 was opened directly, so page 1 must still be unfilled; showing page 1
    // earlier would break this check.
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page1/Condition").rfind("判定依据：", 0), std::string::npos)
        << "page 1 is filled when shown";
    wrap.ShowPage(1);
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page1/Condition").rfind("判定依据：", 0), 0u);

    // The standing: the team's row in the table at its rank, and each discipline's award named.
    wrap.ShowPage(5);
    // The expected rank and score are taken from the same rule the page presents, so the checks
    // hold wherever the team places.
    const JamStanding::Result standing = JamWrapUpUIManager::Standing();
    EXPECT_NE(host.Label("Canvas/WrapUpUI/WrapUp/Page5/Rank").find(std::to_string(standing.rank)), std::string::npos);
    const JamTextConfig& texts = JamTextConfig::Get();
    bool teamRow = false;
    // The team's row moves with its rank, so all nine are searched for an exact match of rank,
    // name, full-width space and score.
    for (int i = 0; i < 9; ++i)
        teamRow = teamRow ||
                  host.Label("Canvas/WrapUpUI/WrapUp/Page5/Row" + std::to_string(i)) ==
                      std::to_string(standing.rank) + ". " + texts.teamEntry + "　" + std::to_string(standing.score);
    EXPECT_TRUE(teamRow);
    EXPECT_EQ(host.Label("Canvas/WrapUpUI/WrapUp/Page5/Award1").rfind("最佳美术：", 0), 0u);
    wrap.ShowPage(6);
    ASSERT_TRUE(host.Click("Canvas/WrapUpUI/WrapUp/Page6/Next"));
    // The scene change is checked after a frame has run. From here on, project and wrap refer to
    // objects of the scene that was left and must not be used.
    host.Step();
    // The story's end follows the jam's.
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Epilogue");
    EXPECT_EQ(JamGameManager::Instance(), nullptr) << "the finished jam's managers are gone";
    EXPECT_EQ(JamTimeManager::Instance(), nullptr);
}

}  // namespace
