// Act 1 played by seeded random players who click only what a player could click: whatever
// button is on screen and not covered (answers, replies, start buttons, dialogs, popups, icons,
// windows, mails, ads, the queue). Every run must reach act 2 — nobody gets stuck at any minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/Scenes.h"
#include "shell/TimeManager.h"
#include "story/AchievementSystem.h"

using namespace engine;

namespace {

// What moves the evening on is clicked more often than the rest of the desk, as a player would.
int Weight(const Node& n) {
    static const char* const kPlay[] = {"OptionA", "OptionB",      "OptionC", "OptionD", "Reply1", "Reply2",
                                        "Reply3",  "StartSegment", "OK",      "Yes",     "No",     "WatchAd"};
    for (const char* name : kPlay)
        if (n.name == name) return 6;
    if (n.name == "TextMessage") return 6;  // a file in the chat
    if (n.name == "Close") return 2;
    return 1;
}

// Leaving the game and the save screen are not part of one evening.
bool Excluded(const Node& n) {
    return n.name == "Quit" || n.name == "Saves";
}

void Collect(Node* n, std::vector<Node*>& out) {
    if (!n->activeInHierarchy() || Excluded(*n)) return;
    if (const auto* b = n->GetComponent<Button>(); b && b->interactable) out.push_back(n);
    for (const auto& c : n->children()) Collect(c.get(), out);
}

struct Playthrough {
    bool reachedSecondAct = false;
    int clicks = 0;
    float minutes = 0;
    float seconds = 0;
    std::vector<std::string> achievements;  // unlocked by the end
};

Playthrough PlayOnce(unsigned seed) {
    HostOptions options;
    options.seed = seed;
    options.frameTime = 0.25f;
    TestHost host(options);
    scenes::RegisterAll();
    Playthrough run;
    if (!host.LoadScene(scenes::kDesktop)) return run;
    std::mt19937 rng(seed);
    constexpr int kMaxClicks = 3000;
    while (run.clicks < kMaxClicks && SceneManager::GetActiveSceneName() == scenes::kDesktop) {
        std::vector<Node*> candidates;
        Collect(host.world().SceneRoot(), candidates);
        std::vector<int> weights;
        for (Node* n : candidates) weights.push_back(Weight(*n));
        weights.push_back(3);  // sometimes the player only reads
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        const auto chosen = static_cast<std::size_t>(pick(rng));
        if (chosen < candidates.size()) {
            Node* target = candidates[chosen];
            const Vector2 at = host.CenterOf(target);
            const auto hits = EventSystem::RaycastAll(at);
            if (!hits.empty() && (hits.front().node == target || hits.front().node->IsDescendantOf(target))) {
                host.ClickAt(at);
                ++run.clicks;
            }
        }
        host.StepSeconds(std::uniform_real_distribution<float>(0.25f, 1.5f)(rng));
    }
    if (const TimeManager* clock = TimeManager::Instance()) run.minutes = clock->GetCurrentTimeInMinutes();
    if (const AchievementSystem* a = AchievementSystem::Instance())
        for (const auto& achievement : a->GetAchievements())
            if (achievement.isUnlocked) run.achievements.push_back(achievement.achievementID);
    run.seconds = static_cast<float>(Time::time());
    host.StepSeconds(2);  // through the loading scene
    // The ending's moment and its title card: the player clicks on through them.
    for (int i = 0; i < 30 && scenes::IsEnding(SceneManager::GetActiveSceneName().c_str()); ++i) {
        host.Click("Canvas/Continue");
        host.StepSeconds(1);
    }
    host.StepSeconds(2);
    run.reachedSecondAct = SceneManager::GetActiveSceneName() == "SecondAct";
    return run;
}

TEST(RandomPlayerTest, EveryOneOfAHundredSeededPlayersReachesTheSecondAct) {
    std::vector<int> clicks;
    std::vector<float> seconds;
    int viaVirus = 0;
    std::set<std::string> earned;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        const Playthrough run = PlayOnce(seed);
        EXPECT_TRUE(run.reachedSecondAct)
            << "seed " << seed << " stuck at minute " << run.minutes << " after " << run.clicks << " clicks";
        clicks.push_back(run.clicks);
        seconds.push_back(run.seconds);
        if (run.minutes < 120) ++viaVirus;
        earned.insert(run.achievements.begin(), run.achievements.end());
    }
    // Each of the seven is earned by some player: none depends on luck that play cannot give.
    EXPECT_EQ(earned.size(), 7u) << [&] {
        std::string s;
        for (const auto& a : earned) s += a + " ";
        return s;
    }();
    std::sort(clicks.begin(), clicks.end());
    std::sort(seconds.begin(), seconds.end());
    std::cout << "[random player] clicks to act 2: fewest " << clicks.front() << ", median "
              << clicks[clicks.size() / 2] << ", most " << clicks.back() << "; simulated seconds median "
              << seconds[seconds.size() / 2] << "; " << viaVirus << " of 100 through the group files\n";
    ::testing::Test::RecordProperty("fewest_clicks", clicks.front());
    ::testing::Test::RecordProperty("median_clicks", clicks[clicks.size() / 2]);
    ::testing::Test::RecordProperty("most_clicks", clicks.back());
}

}  // namespace
