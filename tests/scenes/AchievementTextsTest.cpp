// Every achievement's texts in the desktop's toast and list, whole: nothing cut off.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Node.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "story/AchievementSystem.h"

using namespace engine;

namespace {

// The label's text wrapped at its box's width takes no more than the box's height.
::testing::AssertionResult Whole(const Node* n) {
    if (!n) return ::testing::AssertionFailure() << "missing label";
    const Text* t = n->GetComponent<Text>();
    const Vector2 box = n->rect.sizeDelta;
    const Vector2 needs = t->PreferredSize(box.x);
    if (needs.x <= box.x + 0.5f && needs.y <= box.y + 0.5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << n->name << " \"" << t->text() << "\" needs " << needs.x << "×" << needs.y
                                         << " in " << box.x << "×" << box.y;
}

TEST(AchievementTextsTest, TheToastAndTheListShowEveryTextWhole) {
    TestHost host;
    scenes::RegisterAll();
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    host.StepSeconds(1);
    AchievementSystem* achievements = AchievementSystem::Instance();
    ASSERT_NE(achievements, nullptr);

    // Locked: the list names each one and keeps how to get it a secret.
    achievements->OpenAchievementPanel();
    host.Step();
    Node* list = host.Find("Canvas/AchievementPanel/Body/List/Content");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 7);
    for (int i = 0; i < list->childCount(); ++i) {
        Node* item = list->child(i);
        EXPECT_EQ(item->FindChild("NameText")->GetComponent<Text>()->text(),
                  achievements->GetAchievements()[static_cast<std::size_t>(i)].achievementName);
        EXPECT_EQ(item->FindChild("DescText")->GetComponent<Text>()->text(), AchievementSystem::LockedDescription);
    }
    achievements->CloseAchievementPanel();

    // Unlocked one by one: the toast holds each, then the list holds all of them.
    for (const Achievement& a : achievements->GetAchievements()) {
        achievements->UnlockAchievement(a.achievementID);
        host.Step();
        ASSERT_TRUE(host.IsShown("Canvas/AchievementPopup"));
        EXPECT_EQ(host.Label("Canvas/AchievementPopup/Desc"), a.description);
        EXPECT_TRUE(Whole(host.Find("Canvas/AchievementPopup/Name")));
        EXPECT_TRUE(Whole(host.Find("Canvas/AchievementPopup/Desc")));
    }
    achievements->OpenAchievementPanel();
    host.Step();
    list = host.Find("Canvas/AchievementPanel/Body/List/Content");
    ASSERT_EQ(list->childCount(), 7);
    for (int i = 0; i < list->childCount(); ++i) {
        Node* item = list->child(i);
        EXPECT_EQ(item->FindChild("DescText")->GetComponent<Text>()->text(),
                  achievements->GetAchievements()[static_cast<std::size_t>(i)].description);
        EXPECT_TRUE(Whole(item->FindChild("NameText")));
        EXPECT_TRUE(Whole(item->FindChild("DescText")));
    }
}

}  // namespace
