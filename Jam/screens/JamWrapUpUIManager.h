#pragma once
// The jam's evaluation, turned page by page: the team's and the captain's
// statistics with a title, a roast and the rule that chose them, then the
// five attribute scores with a comment each against the targets.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Jam/IJamWrapUpScreen.h"
#include "Jam/JamStanding.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamWrapUpUIManager : public engine::Component,
                           public engine::SingleInstance<JamWrapUpUIManager>,
                           public IJamWrapUpScreen {
public:
    struct Verdict {
        std::string title, roast, condition;
    };

    int initialTeammateCount = 0;
    int finalTeammateCount = 0;
    int leftCount = 0;
    int recruitedCount = 0;
    int doWorkCount = 0;
    int pressureCount = 0;
    int encourageCount = 0;
    int currentPage = 0;

    // Screen elements (configured). `screenRoot` is what ShowWrapUp makes visible.
    engine::Ref<engine::Node> screenRoot;
    std::vector<engine::Ref<engine::Node>> pages;
    std::vector<engine::Ref<engine::Button>> nextButtons;
    engine::Ref<engine::Text> initialText, finalText, leftText, recruitedText;
    engine::Ref<engine::Text> doWorkText, pressureText, encourageText;
    // Title, evaluation, roast, condition.
    std::array<engine::Ref<engine::Text>, 4> teamVerdictTexts, captainVerdictTexts;
    // In ability order.
    std::array<engine::Ref<engine::Text>, 5> scoreTexts, commentTexts;
    // The page with the jam's ranking and awards, its rank line, the table's rows (best first; the
    // team's row in `teamColor`) and one line per discipline's award.
    int standingPage = 5;
    engine::Ref<engine::Text> rankText, awardSummaryText;
    std::vector<engine::Ref<engine::Text>> tableTexts;
    std::array<engine::Ref<engine::Text>, 5> awardTexts;
    engine::Color teamColor{1, 0.81f, 0.38f, 1}, rivalColor = engine::Color::White();
    // Pass, excellent or neither, against which targets; refreshed on every page.
    std::vector<engine::Ref<engine::Text>> resultTexts;
    // Where the last page's button leads once the jam's managers have ended: `onFinished` when set
    // (the game's way back to its title), else the scene `finishScene`; neither stays on the last page.
    std::function<void()> onFinished;
    std::string finishScene;

    void InitializeWrapUp();
    void ShowPage(int index);
    void NextPage();
    void ShowWrapUp() override;

    static Verdict TeamVerdict(int left, int recruited, int initial, int final);
    static Verdict CaptainVerdict(int doWork, int pressure, int encourage);
    // By the discipline's Chinese name; "" for any other name.
    static std::string Comment(const std::string& discipline, int score, int singlePass, int singleExcellent);
    // The project's verdict with its numbers, from the jam texts.
    static std::string ResultLine();
    // Where the team's entry stands among the jam's others (JamStanding), with the texts' titles.
    static JamStanding::Result Standing();
    // Past the last page.
    void Finish();

    void Awake() override;
    void Start() override;

private:
    void CollectStatistics();
    void FillTeamPage();
    void FillCaptainPage();
    void FillScore(int ability);
    void FillStanding();
    static void SetVerdict(const std::array<engine::Ref<engine::Text>, 4>& labels, const Verdict& v);
};

}  // namespace Jam
