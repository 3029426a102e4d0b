// The production board against the model: a jam played through its clicks, every shown number
// compared with the managers after each kind of action; the previews, the log's lines, and the
// log and the preparation page kept by a jam save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/JamEventManager.h"
#include "Jam/JamForecast.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamDraggableCard.h"
#include "Jam/screens/JamLogManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamTeammateDetailPanel.h"
#include "Jam/screens/JamTeammateHoverPanel.h"
#include "Jam/screens/JamUIManager.h"
#include "JamScreenFixture.h"
#include "platform/core/Random.h"

using namespace Jam;
using jamscreens::Get;

namespace {

constexpr const char* kTruthBoard = "Canvas/ProductionUI/Board";

std::string B(const std::string& rest) {
    return std::string(kTruthBoard) + "/" + rest;
}

// Puts a small jam into round 1 of production before a test starts: a captain, a direction,
// targets and three working teammates. The tests then act through the board or its managers and
// compare labels with model values, so a label that was not refreshed shows up as a mismatch.
class JamBoardTruthTest : public jamscreens::JamScreenFixture {
protected:
    void SetUp() override {
        JamScreenFixture::SetUp();
        // A fixed seed makes the draws from engine::Random repeat, so a failure in the long played
        // jam can be run again with the same draws.
        engine::Random::InitState(23);
        JamPlayerData& p = *Get<JamPlayerManager>().GetPlayerData();
        p.profession = "美术";
        p.abilities = {3, 5, 2, 1, 1};
        p.efficiency = 8;
        p.management = 6;
        JamGameDirection d;
        d.dimension = "2D";
        d.genre = "解密";
        d.keyAbility = JamAbilityType::Art;
        Get<JamProjectManager>().SetDirection(d);
        Get<JamProjectManager>().CalculateTargets(3);
        // Areas 1 to 3 are the planning, art and programming columns. The loop gives efficiency 5,
        // 6, 7 with mood 6, 5, 4, so the teammates differ and a card showing its neighbour's
        // numbers fails.
        for (int i = 0; i < 3; ++i) Join(static_cast<JamTeammateArea>(i + 1), 5 + i, 6 - i);
        // Comes after the team and the direction are in place. The frame that follows lets the
        // board draw, and Dismiss removes an event pop-up that would lie over the buttons.
        Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Production, 1);
        host.Step();
        Dismiss();
    }
    JamProductionUIManager& Board() { return Get<JamProductionUIManager>(); }
    JamTeamManager& Team() { return Get<JamTeamManager>(); }
    // The number in the name is the team's size plus one, which gives the three teammates of SetUp
    // distinct names for the log searches. A failing ASSERT leaves just this helper; the caller
    // goes on with a smaller team.
    void Join(JamTeammateArea area, int efficiency, int mood) {
        auto t = std::make_shared<JamTeammateData>();
        t->name = "队友" + std::to_string(Team().GetTeamCount() + 1);
        t->currentArea = area;
        t->efficiency = efficiency;
        t->mood = mood;
        t->abilities = {3, 4, 5, 2, 3};
        ASSERT_TRUE(Team().AddTeammate(t));
    }
    void Dismiss() {
        if (host.IsShown("Canvas/Overlay/EventPopup")) host.Click("Canvas/Overlay/EventPopup/Confirm");
    }
    static std::string N(int v) { return std::to_string(v); }
    std::vector<std::string> LogLines() { return Get<JamLogManager>().GetLines(); }
    bool LogHas(const std::string& part) {
        for (const std::string& line : LogLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Every number the board shows, against the managers; `after` names the action in a failure.
    void ExpectTruth(const std::string& after) {
        SCOPED_TRACE("after " + after);
        const JamPlayerData& p = *Get<JamPlayerManager>().GetPlayerData();
        for (int a = 0; a < 5; ++a) EXPECT_EQ(host.Label(B("PlayerPanel/Ability" + N(a))), N(p.abilities[a])) << a;
        EXPECT_EQ(host.Label(B("PlayerPanel/Efficiency")), N(p.efficiency));
        EXPECT_EQ(host.Label(B("PlayerPanel/Management")), N(p.management));
        const JamProjectManager& project = Get<JamProjectManager>();
        for (int a = 0; a < 5; ++a)
            EXPECT_EQ(host.Label(B("ProjectPanel/Attribute" + N(a))),
                      N(project.GetAttribute(static_cast<JamAbilityType>(a))));
        EXPECT_EQ(host.Label(B("TopBar/Currency")), N(project.GetCurrency()));
        EXPECT_EQ(host.Label(B("TopBar/Operations")), N(Board().remainingOperations));
        EXPECT_EQ(host.Label(B("PlayerPanel/Operations")), N(Board().remainingOperations));
        const JamForecast forecast;
        const JamTextConfig& texts = JamTextConfig::Get();
        // Cards and teammates are paired by index below, so the sizes have to agree before the
        // loop reads either list.
        ASSERT_EQ(static_cast<int>(Board().teammateCards.size()), Team().GetTeamCount());
        for (int i = 0; i < Team().GetTeamCount(); ++i) {
            const JamTeammateData& t = *Team().GetAllTeammates()[static_cast<std::size_t>(i)];
            const JamDraggableCard* card = Board().teammateCards[i].get();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(ChildLabel(card->node(), "Efficiency"), N(t.efficiency)) << t.name;
            EXPECT_EQ(ChildLabel(card->node(), "Mood"), N(t.mood)) << t.name;
            // Compares the card's note with the forecast, not with a real departure. That the
            // marked teammates do leave is tested in ThePreviewsAreTheForecastsNumbers. Someone
            // who stays must have an empty note.
            const JamDeparture leaving = forecast.Departure(i);
            const std::string note = ChildLabel(card->node(), "Note");
            EXPECT_EQ(note, leaving == JamDeparture::Mood   ? texts.leavesForMood
                            : leaving == JamDeparture::Rest ? texts.leavesForRest
                                                            : "")
                << t.name;
            const engine::Node* hover = card->node()->FindChild("HoverPanel");
            if (hover && hover->activeSelf()) {
                EXPECT_EQ(ChildLabel(hover, "Value0"), N(t.efficiency));
                EXPECT_EQ(ChildLabel(hover, "Value1"), N(t.extraEfficiencyBonus));
                EXPECT_EQ(ChildLabel(hover, "Value2"), N(t.mood));
            }
        }
        if (host.IsShown(B("DetailPanel"))) {
            // The index is -1 when the panel shows nobody. It is checked before the cast, since -1
            // as std::size_t would be a huge index.
            const int shown = (*Board().detailPanel).currentTeammateIndex;
            ASSERT_GE(shown, 0);
            const JamTeammateData& t = *Team().GetAllTeammates()[static_cast<std::size_t>(shown)];
            EXPECT_EQ(host.Label(B("DetailPanel/Mood")), N(t.mood));
            EXPECT_EQ(host.Label(B("DetailPanel/Efficiency")), N(t.efficiency));
            for (int a = 0; a < 5; ++a) EXPECT_EQ(host.Label(B("DetailPanel/Ability" + N(a))), N(t.abilities[a]));
        }
    }
    // The same once a frame has passed.
    void ExpectTruthNowAndLater(const std::string& after) {
        // The first pass demands that the action has already reached the labels; the second
        // catches a frame update that puts an old value back.
        ExpectTruth(after);
        host.Step();
        ExpectTruth(after + ", a frame later");
    }
};

// Plays rounds 1 to 21 through work, a drag, pressure, encouragement, a purchase, incense and
// overtime, comparing board and managers along the way. Teammates may leave as the rounds end, so
// the team's part of a round is skipped once nobody is left.
TEST_F(JamBoardTruthTest, EveryShownNumberIsTheModelsThroughAPlayedJam) {
    Get<JamProjectManager>().GetSaveData()->currency = 200;
    host.Step();
    ExpectTruthNowAndLater("the first round's event");
    bool dismissed = false;
    for (int round = 1; round <= 21; ++round) {
        SCOPED_TRACE("round " + N(round));
        Board().remainingOperations = 8;  // enough for every kind of action each round
        ASSERT_TRUE(host.Click(B("PlayerPanel/DoWork")));
        ASSERT_TRUE(host.Click(B("DoWorkPanel/美术")));
        ExpectTruth("do work");
        if (Team().GetTeamCount() > 0) {
            // A drag from the first card's column to the next one.
            const JamDraggableCard* card = Board().teammateCards[0].get();
            const auto area = Team().GetAllTeammates()[0]->currentArea;
            const char* columns[] = {"策划区", "美术区", "程序区", "音乐区", "运营区", "休息区"};
            // Areas count from 1 and columns from 0, so a work area's number modulo 5 is the index
            // of the column after it: planning (1) gives 1, art, and operations (5) wraps to 0,
            // planning. A resting teammate goes to art. The target is thus a work column other
            // than the present one.
            const int next = JamRules::IsWorkArea(area) ? static_cast<int>(area) % 5 : 1;
            const engine::Vector2 target = host.CenterOf(host.Find(B(std::string("Columns/") + columns[next])));
            const engine::Vector2 from = host.CenterOf(card->node());
            // Drags by hand with a frame after each event: press, four moves at a quarter, half,
            // three quarters and the whole distance, then release. Both centres were read
            // beforehand, so the path does not shift with the card.
            host.events().Queue().PointerDown(from);
            host.Step();
            for (int i = 1; i <= 4; ++i) {
                host.events().Queue().PointerMove(from + (target - from) * (static_cast<float>(i) / 4));
                host.Step();
            }
            host.events().Queue().PointerUp(target);
            host.Step();
            EXPECT_EQ(Team().GetAllTeammates()[0]->currentArea, static_cast<JamTeammateArea>(next + 1));
            ExpectTruth("a drag");
            // Pressure from the detail panel, encouragement from the card's pop-up.
            const int pressures = Team().GetPressureCount();
            (*Board().detailPanel).ShowTeammate(0);
            ExpectTruthNowAndLater("opening the detail panel");
            ASSERT_TRUE(host.Click(B("DetailPanel/Pressure")));
            // Comparing board and model alone would pass if the click did nothing, since both
            // would stay unchanged. The counter proves that the pressure reached the team.
            EXPECT_EQ(Team().GetPressureCount(), pressures + 1);
            ExpectTruth("pressure");
            // Held weakly: encouraging rebuilds the cards, and the old card goes at the end of that frame.
            engine::Ref<JamTeammateHoverPanel> hover(
                Board().teammateCards[Team().GetTeamCount() - 1]->node()->GetComponent<JamTeammateHoverPanel>());
            // Opened by a direct call: hovering takes about half a second and opens nothing while
            // the detail panel is open.
            hover->ShowPanel();
            ASSERT_TRUE(hover->panelObject->activeInHierarchy());
            ExpectTruth("opening a pop-up");
            const int encouragements = Team().GetEncourageCount();
            // By place: two cards in one column share a path.
            host.ClickAt(host.CenterOf(hover->encourageButton->node()));
            EXPECT_EQ(Team().GetEncourageCount(), encouragements + 1);
            ExpectTruth("encouragement");
            // The weak reference turns null when the old card is destroyed, and then there is no
            // pop-up left to hide.
            if (hover) hover->HidePanel();
            ASSERT_TRUE(host.Click(B("TopBar/Shop")));
            ASSERT_TRUE(host.Click(B("ShopPanel/Buy15")));  // the team's mood: no notification of its own
            ExpectTruth("a purchase");
            ASSERT_TRUE(host.Click(B("ShopPanel/Close")));
            ASSERT_TRUE(host.Click(B("TopBar/Incense")));
            ExpectTruth("the incense");
            host.Click(B("IncensePanel/Confirm"));
            // Teammate 0 was dropped on a work column earlier in this round, which overtime
            // requires.
            Board().Overtime(0);
            ExpectTruth("overtime");
        }
        // Index 1 has to exist, so a team that has shrunk to one by round 10 is spared, and the
        // check after the loop accepts that case.
        if (round == 10 && Team().GetTeamCount() > 1) {
            (*Board().detailPanel).ShowTeammate(1);
            host.Step();
            ASSERT_TRUE(host.Click(B("DetailPanel/Kick")));
            dismissed = true;
            ExpectTruthNowAndLater("a dismissal");
        }
        ExpectTruthNowAndLater("the round's actions");
        ASSERT_TRUE(host.Click(B("TopBar/EndRound")));
        // Ending round 21 leaves production for the wrap-up, where the board is hidden, so there
        // is nothing to compare after it.
        if (round < 21) ExpectTruthNowAndLater("the round's end and the next round's event");
        Dismiss();
    }
    EXPECT_TRUE(dismissed || Team().GetTeamCount() <= 1);
    EXPECT_EQ(Get<JamGameStateManager>().GetCurrentPhase(), JamGamePhase::WrapUp);
}

// Checks the gains on the work buttons, the note of a card held over a column and the notes of
// teammates about to leave, then ends the round to see the last ones come true.
TEST_F(JamBoardTruthTest, ThePreviewsAreTheForecastsNumbers) {
    // The captain's work, on each discipline's button.
    ASSERT_TRUE(host.Click(B("PlayerPanel/DoWork")));
    const JamForecast forecast;
    for (int a = 0; a < 5; ++a)
        EXPECT_EQ(host.Label(B("DoWorkPanel/" + JamRules::GetAbilityName(a))),
                  JamRules::GetAbilityName(a) + "\n+" + N(forecast.CaptainWorkGain(static_cast<JamAbilityType>(a))));
    ASSERT_TRUE(host.Click(B("DoWorkPanel/Cancel")));

    // A card held over the music column says what it would add there; dropped, the note goes.
    const JamDraggableCard* card = Board().teammateCards[0].get();
    const engine::Vector2 from = host.CenterOf(card->node());
    const engine::Vector2 over = host.CenterOf(host.Find(B("Columns/音乐区")));
    host.events().Queue().PointerDown(from);
    host.Step();
    for (int i = 1; i <= 4; ++i) {
        host.events().Queue().PointerMove(from + (over - from) * (static_cast<float>(i) / 4));
        host.Step();
    }
    const JamTextConfig& texts = JamTextConfig::Get();
    // The template is loaded at run time, so fmt needs fmt::runtime for it. It takes the
    // discipline's name and the gain teammate 0 would bring there.
    const std::string expected =
        fmt::format(fmt::runtime(texts.dragPreviewWork), "音乐", forecast.TeammateGain(0, JamTeammateArea::WorkMusic));
    EXPECT_EQ(ChildLabel(card->node(), "Note"), expected);
    host.events().Queue().PointerUp(over);
    host.Step();
    EXPECT_EQ(Team().GetAllTeammates()[0]->currentArea, JamTeammateArea::WorkMusic);
    EXPECT_EQ(ChildLabel(Board().teammateCards[0]->node(), "Note"), "");

    // Who leaves at this round's end is marked with the reason, and leaves.
    Team().GetAllTeammates()[1]->mood = 1;  // working: 1 - 2 < 0
    // The third teammate is put one round short of the rest limit: with a limit of 6 the count is
    // set to 5, and this round's rest makes it 6.
    Team().GetAllTeammates()[2]->currentArea = JamTeammateArea::Rest;
    Team().GetAllTeammates()[2]->consecutiveRestCount = Team().maxRestRounds - 1;
    host.Step();
    EXPECT_EQ(ChildLabel(Board().teammateCards[1]->node(), "Note"), texts.leavesForMood);
    EXPECT_EQ(ChildLabel(Board().teammateCards[2]->node(), "Note"), texts.leavesForRest);
    ASSERT_TRUE(host.Click(B("TopBar/EndRound")));
    EXPECT_EQ(Team().GetTeamCount(), 1);
}

TEST_F(JamBoardTruthTest, TheLogSaysWhatHappenedAndKeepsItThroughASave) {
    auto& events = Get<JamEventManager>();
    auto mood = std::make_shared<JamEventData>();
    mood->eventName = "深夜外卖";
    mood->effectDescription = "随机一名队友心情+1~2";
    mood->targetType = JamEventTargetType::RandomTeammate;
    mood->effectType = JamEventEffectType::MoodChange;
    // The range allows just 2 while the description says 1~2, so a line with +2 and no range
    // cannot have been copied from the description.
    mood->valueRange = {2, 2};
    // Leaves one event to draw. The total weight belongs to the old list, so it has to be
    // recalculated before the draw.
    events.allEvents = {mood};
    events.RecalculateTotalWeight();
    ASSERT_TRUE(events.TriggerRandomEvent());
    // The target is drawn at random, so the test asks the outcome who was hit instead of assuming
    // an index. The mood read from it is already the new one.
    const auto& hit = events.GetLastOutcome().teammates;
    ASSERT_EQ(hit.size(), 1u);
    const std::string rolled = hit[0]->name + "心情+2，现在" + N(hit[0]->mood);
    EXPECT_TRUE(LogHas(rolled)) << "the amount it rolled, not \"+1~2\"";
    EXPECT_EQ(host.Label("Canvas/Overlay/EventPopup/Effect"), rolled);
    Dismiss();

    Board().remainingOperations = 5;
    // Copied before the dismissal; afterwards index 0 is another teammate.
    const std::string first = Team().GetAllTeammates()[0]->name;
    ASSERT_TRUE(Board().PressureTeammate(0));
    EXPECT_TRUE(LogHas(first + "效率+1，现在" + N(Team().GetAllTeammates()[0]->efficiency)));
    ASSERT_TRUE(Board().EncourageTeammate(0));
    EXPECT_TRUE(LogHas(first + "心情+1，现在" + N(Team().GetAllTeammates()[0]->mood)));
    ASSERT_TRUE(Board().KickTeammate(0));
    EXPECT_TRUE(LogHas(first + "被请出了队伍"));

    // Saved and loaded from the board's own buttons, which tell the outcome there.
    ASSERT_TRUE(host.Click(B("TopBar/Save")));
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "游戏已保存");
    const std::vector<std::string> saved = LogLines();
    // Makes the log differ from the saved one; without this line a load that left the log alone
    // would pass the comparison too.
    Board().AddLog("存档之后的一行");
    ASSERT_TRUE(host.Click(B("TopBar/Load")));
    EXPECT_EQ(LogLines(), saved) << "the lines as saved, their times kept";
    EXPECT_EQ(host.Label("Canvas/Overlay/Tip"), "游戏已加载");
    // A save the game makes by itself (each new day's auto-save) says nothing over the board.
    host.Step(300);
    // The frames before this save let the load's tip fade, so a tip seen now would have come from
    // this save.
    Get<JamGameManager>().SaveGame("quiet");
    EXPECT_FALSE(host.IsShown("Canvas/Overlay/Tip"));
}

TEST_F(JamBoardTruthTest, TheRulesAreOnTheBoardWithTheTeamsNumbers) {
    const JamTextConfig& texts = JamTextConfig::Get();
    const std::string rest = host.Label(B("Columns/休息区/Rule"));
    EXPECT_NE(rest.find(N(Team().maxRestRounds)), std::string::npos) << rest;
    EXPECT_EQ(rest.find('{'), std::string::npos) << "every number filled in";
    ASSERT_TRUE(host.Click(B("TopBar/Rules")));
    const std::string page = host.Label(B("RulesPanel/Text"));
    // The rules are joined by blank lines, two newlines between neighbours: five rules have eight
    // newlines, and 8 / 2 + 1 gives 5. A rule with line breaks of its own would upset the count.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n') / 2 + 1, static_cast<long>(texts.rulesPage.size()));
    EXPECT_EQ(page.find('{'), std::string::npos);
    ASSERT_TRUE(host.Click(B("RulesPanel/Close")));
    EXPECT_FALSE(host.IsShown(B("RulesPanel")));
    (*Board().detailPanel).ShowTeammate(0);
    EXPECT_NE(host.Label(B("DetailPanel/Rules")).find("心情"), std::string::npos);
}

// The preparation page in a jam save: its offers and choices come back, not a fresh batch.
class JamPreparationSaveTest : public jamscreens::JamScreenFixture {
protected:
    static std::string N(int v) { return std::to_string(v); }
};

TEST_F(JamPreparationSaveTest, LoadingRestoresThePageAsSaved) {
    const std::string prep = "Canvas/PreparationUI";
    JamUIManager& ui = Get<JamUIManager>();
    ASSERT_TRUE(host.Click(prep + "/ProfessionGroup/程序"));
    ui.ChooseProfile(2);
    // A copy, since the refresh below replaces the list in the UI; the loaded offers are compared
    // with it.
    const std::vector<JamPlayerData> offered = ui.currentPlayerAttrOptions;
    const int left = ui.currentPreparationOperations;
    ASSERT_TRUE(Get<JamGameManager>().SaveGame("prep"));
    ui.RefreshProfiles();  // a new batch, and the choice gone
    ASSERT_TRUE(Get<JamGameManager>().LoadGame("prep"));
    ASSERT_EQ(ui.currentPlayerAttrOptions.size(), offered.size());
    for (std::size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(ui.currentPlayerAttrOptions[i].abilities, offered[i].abilities);
    EXPECT_TRUE(ui.playerAttrSelected);
    EXPECT_EQ(ui.chosenProfile, 2);
    EXPECT_EQ(ui.currentPreparationOperations, left);
    EXPECT_TRUE(host.IsShown(prep + "/ProfessionGroup/程序_Selected"));
    EXPECT_TRUE(host.IsShown(prep + "/ProfileGroup/Offers/ClassicProfileItem/确定_Button") ||
                host.IsShown(prep + "/ProfileGroup/Offers"));
    ASSERT_TRUE(host.Click(prep + "/TopBar/EndRound")) << "round 1 can be ended as it could before the save";
    EXPECT_EQ(Get<JamGameStateManager>().GetCurrentRound(), 2);
}

// Two saves in one test: round 2 keeps the candidates and the engine, round 3 the directions.
// After each save the offers are drawn anew, so a load that restores nothing fails.
TEST_F(JamPreparationSaveTest, LaterRoundsKeepTheirCandidatesAndDirections) {
    JamUIManager& ui = Get<JamUIManager>();
    Get<JamPlayerManager>().GetPlayerData()->management = 4;
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Preparation, 2);
    host.Step();
    ui.ChooseEngine(2);
    ui.RecruitCandidate(0);
    std::vector<std::string> candidates;
    // Name and efficiency in one string, kept in the order of the offers, so a changed teammate or
    // a changed order is noticed.
    for (const auto& t : ui.currentTeammateOptions) candidates.push_back(t->name + N(t->efficiency));
    ASSERT_TRUE(Get<JamGameManager>().SaveGame("round2"));
    ui.RefreshCandidates();
    ui.ChooseEngine(0);
    ASSERT_TRUE(Get<JamGameManager>().LoadGame("round2"));
    std::vector<std::string> back;
    for (const auto& t : ui.currentTeammateOptions) back.push_back(t->name + N(t->efficiency));
    EXPECT_EQ(back, candidates) << "the four left after the recruit";
    EXPECT_EQ(ui.selectedEngine, 2);
    EXPECT_TRUE(host.IsShown("Canvas/PreparationUI/EngineGroup/Godot_Selected"));

    ui.RecruitCandidate(0);
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Preparation, 3);
    host.Step();
    ui.ChooseDirection(3);
    const std::string chosen = ui.currentDirectionOptions[3].ToString();
    ASSERT_TRUE(Get<JamGameManager>().SaveGame("round3"));
    ui.RefreshDirections();
    ASSERT_TRUE(Get<JamGameManager>().LoadGame("round3"));
    ASSERT_EQ(ui.currentDirectionOptions.size(), 5u);
    EXPECT_EQ(ui.selectedDirection, 3);
    EXPECT_EQ(ui.currentDirectionOptions[3].ToString(), chosen);
    EXPECT_NE(host.Label("Canvas/PreparationUI/DirectionGroup/Pass").find("单属性"), std::string::npos);
}

// The first press comes with no direction picked and is answered by a request to pick one; the
// second comes with a team and direction 0, and the answer names the direction the project now
// holds.
TEST_F(JamPreparationSaveTest, JustMakeThisAnswersEitherWay) {
    const std::string prep = "Canvas/PreparationUI";
    Get<JamGameStateManager>().ForceSetPhase(JamGamePhase::Preparation, 3);
    host.Step();
    ASSERT_TRUE(host.Click(prep + "/DirectionGroup/Confirm"));
    EXPECT_NE(host.Label("Canvas/Overlay/PreparationTip").find("先点选一个方向"), std::string::npos);
    Get<JamPlayerManager>().GetPlayerData()->management = 4;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Get<JamTeamManager>().AddTeammate(std::make_shared<JamTeammateData>()));
    Get<JamUIManager>().ChooseDirection(0);
    ASSERT_TRUE(host.Click(prep + "/DirectionGroup/Confirm"));
    const JamGameDirection& d = Get<JamProjectManager>().GetCurrentDirection();
    EXPECT_NE(host.Label("Canvas/Overlay/PreparationTip").find(d.dimension + "/" + d.genre), std::string::npos);
}

}  // namespace
