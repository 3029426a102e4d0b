// The shipped evening, played on the real desktop with the shipped content by a diligent player who
// answers every work-log question right and replies in the chat: whichever replies they pick, and
// whether they watch the server queue's every advertisement as soon as it comes or only while the log
// waits for its next stage, all of the log's questions are answered by midnight, the evening ends at
// midnight, and nobody is left at a minute with nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/BattlefieldQueueSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/Scenes.h"
#include "shell/TimeManager.h"
#include "worklog/LogDataManager.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;

namespace {

void Collect(Node* n, const std::string& name, std::vector<Button*>& out) {
    if (!n->activeInHierarchy()) return;
    if (auto* b = n->GetComponent<Button>(); b && b->interactable && n->name == name) out.push_back(b);
    for (const auto& c : n->children()) Collect(c.get(), name, out);
}

// The player's own hand: a shown, clickable button of that name (windows may overlap; what is
// measured here is the evening's time, not what lies on top).
bool Press(TestHost& host, const std::string& name) {
    std::vector<Button*> found;
    Collect(host.world().SceneRoot(), name, found);
    if (found.empty()) return false;
    found.front()->onClick.Invoke();
    return true;
}

// The right option of the question on screen, from the shipped tables.
int RightOption(const std::string& shown) {
    const LogDataManager* tables = LogDataManager::Instance();
    if (!tables) return -1;
    for (const auto& segment : *tables->GetTimeTriggerSegments())
        for (const auto& q : segment->questions)
            if (!q->correctOptionIndices.empty() && shown.ends_with(". " + q->questionText))
                return q->correctOptionIndices.front();
    return -1;
}

struct Evening {
    float lastAnswerMinute = -1;  // the clock when the last question was answered
    float endMinute = 0;
    int openAtTheEnd = -1;
    int answered = 0;
    int ads = 0;
    int replies = 0;
    bool reachedSecondAct = false;
};

Evening Play(int replyChoice, bool queueFirst) {
    HostOptions options;
    options.frameTime = 0.25f;
    TestHost host(options);
    scenes::RegisterAll();
    Evening e;
    if (!host.LoadScene(scenes::kDesktop)) return e;
    const LogSystem_TableBased* log = nullptr;
    for (int step = 0; step < 20000 && SceneManager::GetActiveSceneName() == scenes::kDesktop; ++step) {
        if (!log) log = World::FindInCurrent<LogSystem_TableBased>();
        Press(host, "OK") || Press(host, "Yes");
        // The work first, then the chat, then the queue: a reply or an advertisement is what the
        // player does while the log waits for its next stage.
        const BattlefieldQueueSystem* queue = World::FindInCurrent<BattlefieldQueueSystem>();
        if (queueFirst && (Press(host, "WatchAd") || (queue && queue->IsPlayingAd()))) {
            // the advertisement plays: the player watches it
        } else if (log && log->IsAnswering()) {
            const Text* question = nullptr;
            if (Node* n = host.Find("Canvas/WorkLogWindow/Body/Question")) question = n->GetComponent<Text>();
            const int right = question ? RightOption(question->text()) : -1;
            if (right >= 0 && Press(host, std::string("Option") + static_cast<char>('A' + right))) {
                e.answered = static_cast<int>(log->AnsweredQuestions().size());
                if (log->GetOpenQuestionCount() == 0 && e.lastAnswerMinute < 0)
                    e.lastAnswerMinute = TimeManager::Instance()->GetCurrentTimeInMinutes();
            }
        } else if (!Press(host, "StartSegment") && !(log && log->IsSegmentActive())) {
            bool replied = false;
            for (int k = replyChoice; k >= 0 && !replied; --k) replied = Press(host, "Reply" + std::to_string(k + 1));
            if (replied)
                ++e.replies;
            else
                Press(host, "WatchAd");
        }
        if (log) e.openAtTheEnd = log->GetOpenQuestionCount();
        if (queue) e.ads = queue->GetAdWatchCount();
        if (const TimeManager* clock = TimeManager::Instance()) e.endMinute = clock->GetCurrentTimeInMinutes();
        host.StepSeconds(0.5f);
    }
    host.StepSeconds(2);  // through the loading scene
    // The ending's moment and its title card: the player clicks on through them.
    for (int i = 0; i < 30 && scenes::IsEnding(SceneManager::GetActiveSceneName().c_str()); ++i) {
        host.Click("Canvas/Continue");
        host.StepSeconds(1);
    }
    host.StepSeconds(2);
    e.reachedSecondAct = SceneManager::GetActiveSceneName() == "SecondAct";
    return e;
}

TEST(EveningBudgetTest, EveryQuestionIsAnsweredBeforeMidnightOnEveryReplyPathAlsoAfterEveryAdvertisement) {
    Log::SetConsoleEnabled(false);
    for (const int reply : {0, 1, 2})
        for (const bool queueFirst : {false, true}) {
            const Evening e = Play(reply, queueFirst);
            const std::string path =
                "reply " + std::to_string(reply + 1) + (queueFirst ? ", every advertisement first" : ", the log first");
            EXPECT_TRUE(e.reachedSecondAct) << path << ": stuck at minute " << e.endMinute;
            EXPECT_EQ(e.openAtTheEnd, 0) << path << ": " << e.answered << " answered";
            EXPECT_EQ(e.answered, 64) << path;
            EXPECT_GE(e.endMinute, 120) << path << ": the evening ends at midnight";
            // The last answer is given before midnight; its own time may carry the clock past it.
            EXPECT_LT(e.lastAnswerMinute, 120 + 3) << path;
            if (queueFirst) {
                EXPECT_EQ(e.ads, 9) << path << ": the whole queue watched";
            }
            ::testing::Test::RecordProperty(path + " replies", e.replies);
        }
}

}  // namespace
