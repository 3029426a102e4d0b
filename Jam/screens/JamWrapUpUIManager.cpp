/*
 * Runs the summary pages that close a jam. Team and captain counters are copied from the managers
 * into fields, while scores, the result line and the standing are read from the project whenever a
 * page is shown. ShowPage makes one page visible and fills the texts belonging to its index;
 * NextPage steps forward and, after the last page, Finish hands over to a hook or a scene and ends
 * the jam. Verdicts and comments are chosen here by thresholds, with their wording taken from
 * JamTextConfig. CollectStatistics has to run before the team and captain pages are filled, or
 * they show old counts.
 */
#include "Jam/screens/JamWrapUpUIManager.h"

#include <cstdlib>
#include <map>

#include <fmt/format.h>

#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamUi.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

using engine::Log;

namespace Jam {

void JamWrapUpUIManager::Awake() {
    // Only the object that wins the instance claim registers as the wrap-up screen; another one
    // leaves here without replacing it.
    if (!ClaimInstance(false)) return;
    IJamWrapUpScreen::Register(this, this);
}

void JamWrapUpUIManager::Start() {
    for (const auto& b : nextButtons) JamUi::Bind(b, [this] { NextPage(); });
    for (const auto& p : pages) JamUi::Show(p, false);
    CollectStatistics();
    ShowPage(0);
}

void JamWrapUpUIManager::ShowWrapUp() {
    JamUi::Show(screenRoot, true);
    InitializeWrapUp();
}

// Counters are taken again because those from Start may be out of date by now, and paging restarts
// at the first page.
void JamWrapUpUIManager::InitializeWrapUp() {
    CollectStatistics();
    currentPage = 0;
    ShowPage(0);
    JamUi::Show(screenRoot, true);
}

// A manager that is absent leaves its counters at their previous values instead of setting them to
// zero.
void JamWrapUpUIManager::CollectStatistics() {
    if (const JamGameStateManager* state = JamGameStateManager::Instance())
        initialTeammateCount = state->GetInitialTeammateCount();
    if (const JamTeamManager* team = JamTeamManager::Instance()) {
        finalTeammateCount = team->GetTeamCount();
        leftCount = team->GetTotalLeftCount();
        recruitedCount = team->GetTotalRecruitedCount();
        pressureCount = team->GetPressureCount();
        encourageCount = team->GetEncourageCount();
    }
    if (const JamPlayerManager* player = JamPlayerManager::Instance()) doWorkCount = player->GetDoWorkCount();
    Log::Info(
        "WrapUp Statistics: Initial={0}, Final={1}, Left={2}, Recruited={3}, DoWork={4}, Pressure={5}, Encourage={6}",
        initialTeammateCount, finalTeammateCount, leftCount, recruitedCount, doWorkCount, pressureCount,
        encourageCount);
}

void JamWrapUpUIManager::ShowPage(int index) {
    // A bad index changes nothing: the current page stays visible and `currentPage` keeps its
    // value.
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    currentPage = index;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        JamUi::Show(pages[static_cast<std::size_t>(i)], i == index);
    const std::string result = ResultLine();
    for (const auto& label : resultTexts) JamUi::SetText(label, result);
    // These cases tie content to position in `pages`: 1 is the team, 2 the captain, 3 abilities 0
    // and 1, 4 abilities 2 to 4. Reordering the configured pages means changing the cases too.
    switch (index) {
        case 1:
            FillTeamPage();
            break;
        case 2:
            FillCaptainPage();
            break;
        case 3:
            FillScore(0);
            FillScore(1);
            break;
        case 4:
            for (int a = 2; a < 5; ++a) FillScore(a);
            break;
        default:
            break;
    }
    // The standing's page is set separately from the cases above, so it may share an index with
    // one of them, and then both fills run.
    if (index == standingPage) FillStanding();
}

// Evaluated afresh on each call, with a seed taken from the project data itself. Without a project
// or its data the result is a default one.
JamStanding::Result JamWrapUpUIManager::Standing() {
    const JamProjectManager* project = JamProjectManager::Instance();
    if (!project || !project->GetSaveData()) return {};
    const JamProjectData& data = *project->GetSaveData();
    return JamStanding::Evaluate(data, JamStanding::SeedOf(data),
                                 static_cast<int>(JamTextConfig::Get().rivalTitles.size()));
}

void JamWrapUpUIManager::FillStanding() {
    const JamStanding::Result r = Standing();
    const JamTextConfig& texts = JamTextConfig::Get();
    const auto title = [&texts](int nameIndex) {
        return nameIndex >= 0 && nameIndex < static_cast<int>(texts.rivalTitles.size())
                   ? texts.rivalTitles[static_cast<std::size_t>(nameIndex)]
                   : std::string("—");
    };
    JamUi::SetText(rankText, fmt::format(fmt::runtime(texts.rankLine), r.rank, r.entries));
    // The table: the best entries and the team among them; a team further down takes the last row.
    struct Row {
        int place;
        std::string name;
        int score;
        bool team;
    };
    std::vector<Row> rows;
    // Merges the team into the rivals' list: the team takes the place equal to its rank and the
    // rivals fill the others in list order. With rank 3 of 5 entries, rivals 0 and 1 get places 1
    // and 2, the team 3, and rivals 2 and 3 get places 4 and 5. A place with no rival left adds no
    // row.
    for (int place = 1, rival = 0; place <= r.entries; ++place) {
        if (place == r.rank)
            rows.push_back({place, texts.teamEntry, r.score, true});
        else if (rival < static_cast<int>(r.rivals.size())) {
            const JamStanding::Rival& x = r.rivals[static_cast<std::size_t>(rival++)];
            rows.push_back({place, title(x.nameIndex), x.score, false});
        }
    }
    const std::size_t shown = tableTexts.size();
    // With 5 labels and the team ranked 8th, places 1 to 4 stay and the fifth row becomes the
    // team's, still numbered 8.
    if (shown > 0 && rows.size() > shown && static_cast<std::size_t>(r.rank) > shown) {
        rows.resize(shown - 1);
        rows.push_back({r.rank, texts.teamEntry, r.score, true});
    }
    // Labels beyond the last row are blanked so that text from an earlier fill does not remain.
    for (std::size_t i = 0; i < shown; ++i) {
        engine::Text* label = tableTexts[i].get();
        if (!label) continue;
        const bool used = i < rows.size();
        label->SetText(used ? fmt::format("{0}. {1}　{2}", rows[i].place, rows[i].name, rows[i].score) : std::string());
        label->color = used && rows[i].team ? teamColor : rivalColor;
    }
    JamUi::SetText(awardSummaryText, r.AwardCount() == 0 ? texts.noAwards : std::string());
    const JamProjectManager* project = JamProjectManager::Instance();
    for (int a = 0; a < kJamAbilityTypeCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // The winner is either the kTeam marker or an index into `rivals`; any other value shows a
        // dash with 0 points.
        const int winner = r.awardWinner[i];
        const bool team = winner == JamStanding::kTeam;
        const int points = team ? (project ? project->GetAttribute(static_cast<JamAbilityType>(a)) : 0)
                           : winner >= 0 && winner < static_cast<int>(r.rivals.size())
                               ? r.rivals[static_cast<std::size_t>(winner)].attributes[i]
                               : 0;
        const std::string who = team ? texts.teamEntry
                                : winner >= 0 && winner < static_cast<int>(r.rivals.size())
                                    ? title(r.rivals[static_cast<std::size_t>(winner)].nameIndex)
                                    : std::string("—");
        if (engine::Text* label = awardTexts[i].get()) {
            label->SetText(fmt::format(fmt::runtime(texts.awardLine), JamRules::GetAbilityName(a), who, points));
            label->color = team ? teamColor : rivalColor;
        }
    }
}

void JamWrapUpUIManager::NextPage() {
    // The size becomes an int before 1 is subtracted, so an empty page list gives -1 and goes
    // straight to Finish; unsigned arithmetic would wrap to a huge number.
    if (currentPage < static_cast<int>(pages.size()) - 1)
        ShowPage(currentPage + 1);
    else
        Finish();
}

void JamWrapUpUIManager::SetVerdict(const std::array<engine::Ref<engine::Text>, 4>& labels, const Verdict& v) {
    JamUi::SetText(labels[0], "本次评价");
    JamUi::SetText(labels[1], v.title);
    JamUi::SetText(labels[2], v.roast);
    JamUi::SetText(labels[3], "判定依据：" + v.condition);
}

void JamWrapUpUIManager::FillTeamPage() {
    JamUi::SetText(initialText, std::to_string(initialTeammateCount));
    JamUi::SetText(finalText, std::to_string(finalTeammateCount));
    JamUi::SetText(leftText, std::to_string(leftCount));
    JamUi::SetText(recruitedText, std::to_string(recruitedCount));
    SetVerdict(teamVerdictTexts, TeamVerdict(leftCount, recruitedCount, initialTeammateCount, finalTeammateCount));
}

void JamWrapUpUIManager::FillCaptainPage() {
    JamUi::SetText(doWorkText, std::to_string(doWorkCount));
    JamUi::SetText(pressureText, std::to_string(pressureCount));
    JamUi::SetText(encourageText, std::to_string(encourageCount));
    SetVerdict(captainVerdictTexts, CaptainVerdict(doWorkCount, pressureCount, encourageCount));
}

// `ability` serves both as a JamAbilityType value and as the index into the score and comment
// labels, so the two orders must agree.
void JamWrapUpUIManager::FillScore(int ability) {
    const JamProjectManager* project = JamProjectManager::Instance();
    const int score = project ? project->GetAttribute(static_cast<JamAbilityType>(ability)) : 0;
    const int pass = project ? project->projectData->targetSinglePass : 0;
    const int excellent = project ? project->projectData->targetSingleExcellent : 0;
    JamUi::SetText(scoreTexts[static_cast<std::size_t>(ability)], std::to_string(score));
    JamUi::SetText(commentTexts[static_cast<std::size_t>(ability)],
                   Comment(JamRules::GetAbilityName(ability), score, pass, excellent));
}

namespace {

JamWrapUpUIManager::Verdict Row(const std::vector<JamTextConfig::Verdict>& rows, std::size_t rule) {
    // A rule with no configured row yields an empty verdict instead of reading past the end of the
    // list.
    if (rule >= rows.size()) return {};
    return {rows[rule].title, rows[rule].roast, rows[rule].reason};
}

}  // namespace

// Takes the counts of members who left, were recruited, were there at the start and remain at the
// end. Order decides where rules overlap: 7 left and 5 recruited make 12, so rule 0 wins even if
// one member remains, which would also fit rule 1. 9 left, 1 recruited and 3 remaining make only
// 10 and reach rule 3. Rule 6 is left for a team of three or more that nobody left, with at most 8
// recruits.
JamWrapUpUIManager::Verdict JamWrapUpUIManager::TeamVerdict(int l, int r, int i, int f) {
    const JamTextConfig& texts = JamTextConfig::Get();
    if (f == 0) {
        const auto& v = texts.emptyTeamVerdict;
        return {v.title, v.roast, v.reason};
    }
    // The first rule that holds, in the order of the texts' rows.
    std::size_t rule = 6;
    if (l + r > 10)
        rule = 0;
    else if (l > 5 && f == 1)
        rule = 1;
    else if (i == 1 && f == 1)
        rule = 2;
    else if (l > 8)
        rule = 3;
    else if (r > 8)
        rule = 4;
    else if (l != 0 || f <= 2)
        rule = 5;
    return Row(texts.teamVerdicts, rule);
}

// Takes the counts of own work, pressure and encouragement; the first match wins. Work 3, pressure
// 20, encouragement 1 fits rules 0 and 2 and gets 0, so rule 2 in effect needs work above 4. Rule
// 4 wants the last two close together and both at least 6, as with 8 and 6; its subtraction is
// widened so that it cannot overflow an int. Rule 6 remains when all three are at most 2.
JamWrapUpUIManager::Verdict JamWrapUpUIManager::CaptainVerdict(int w, int p, int e) {
    std::size_t rule = 6;
    if (w <= 4 && p > 10)
        rule = 0;
    else if (e > 10 && p <= 2)
        rule = 1;
    else if (e <= 2 && p > 15)
        rule = 2;
    else if (w > 20 && p <= 4)
        rule = 3;
    else if (std::abs(static_cast<long long>(p) - e) <= 2 && p >= 6 && e >= 6)
        rule = 4;
    else if (w > 2 || p > 2 || e > 2)
        rule = 5;
    return Row(JamTextConfig::Get().captainVerdicts, rule);
}

// Grades score `s` against pass mark `p` and excellent mark `x`. With marks 25 and 60, a score of
// 12 is low, 13 to 24 middle, 25 to 59 pass, and 60 or more excellent. Half is computed in double
// because integer division would make it 12 and move a score of 12 up to middle. The discipline
// must equal a configured name exactly, otherwise the comment is empty.
std::string JamWrapUpUIManager::Comment(const std::string& discipline, int s, int p, int x) {
    for (const JamTextConfig::Comments& c : JamTextConfig::Get().comments) {
        if (c.discipline != discipline) continue;
        if (static_cast<double>(s) < static_cast<double>(p) * 0.5) return c.low;
        if (s < p) return c.middle;
        if (s < x) return c.pass;
        return c.excellent;
    }
    return {};
}

std::string JamWrapUpUIManager::ResultLine() {
    const JamProjectManager* project = JamProjectManager::Instance();
    if (!project) return {};
    const JamTextConfig::Results& r = JamTextConfig::Get().results;
    const JamTeamManager* team = JamTeamManager::Instance();
    // The empty-team line only replaces the failure line; a project that passes keeps its pass or
    // excellent text even with nobody left.
    const std::string& line = project->IsExcellent()              ? r.excellent
                              : project->IsPass()                 ? r.pass
                              : team && team->GetTeamCount() == 0 ? r.emptyTeam
                                                                  : r.fail;
    const auto [sp, tp, se, te] = project->GetTargets();
    const JamAbilityType key = project->GetCurrentDirection().keyAbility;
    // Each line receives the same arguments and may use any of them by position: {0} ability name,
    // {1} its score, {2} total score, {3} to {6} the targets in the order unpacked above. The
    // lines come from configuration, so the format is parsed at run time.
    return fmt::format(fmt::runtime(line), JamRules::GetAbilityName(key), project->GetAttribute(key),
                       project->GetTotalAttribute(), sp, tp, se, te);
}

void JamWrapUpUIManager::Finish() {
    Log::Info("Wrap-up finished.");
    // A scene name that does not exist counts as no destination. With no hook either, the function
    // returns before EndJam, so the jam stays alive and the last page stays up. When both are set,
    // the hook runs and the scene is not loaded from here.
    const bool toScene = !finishScene.empty() && engine::SceneManager::SceneExists(finishScene);
    if (!onFinished && !toScene) return;
    // The hook reads the jam's outcome, so it runs before the managers go. The jam clock lives across
    // scenes; a finished jam must not carry into the next one.
    if (onFinished)
        onFinished();
    else
        engine::SceneManager::LoadScene(finishScene);
    JamGameManager::EndJam();
}

}  // namespace Jam
