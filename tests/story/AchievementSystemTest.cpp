/*
 * Checks how achievements are unlocked, announced, listed and saved, and what a player keeps
 * across games. The fixture adds a popup with two labels to the managers built by StoryFixture and
 * records each notified ID, so a test can tell a silent change from an announced one. An unlock
 * sets a flag, and the flags travel to and from a save as a plain list in table order. The panel
 * builds its items from a template and reads their children by name. What the player earned is
 * also kept in a profile outside the save, which decides whether an unlock is announced again.
 */
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "platform/core/Template.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/PlayerProfile.h"

using engine::Node;

namespace {

class AchievementSystemTest : public StoryFixture {
protected:
    // The popup parts are attached after Build, since the achievement system does not exist
    // earlier. The log is cleared last, so the tests can compare it as a whole without the lines
    // written while building.
    void SetUp() override {
        StoryFixture::SetUp();
        Build();
        Node* popupRoot = Node::Create("Popup");
        nameText = Node::Create("Name", popupRoot)->AddComponent<engine::Text>();
        descText = Node::Create("Desc", popupRoot)->AddComponent<engine::Text>();
        popupRoot->SetActive(false);
        popup = popupRoot;
        achievements->achievementPopup = popup;
        achievements->achievementNameText = nameText;
        achievements->achievementDescText = descText;
        achievements->OnAchievementUnlocked.Add([this](const Achievement& a) { notified.push_back(a.achievementID); });
        log.Clear();
    }

    // A list item whose "DescText" and "UnlockedIcon" children can be left out.
    static engine::Template ItemTemplate(bool complete) {
        // The flag is captured by value because the template runs this function later, after the
        // call that made it has returned.
        return engine::Template("Test/AchievementItem", [complete](Node* parent) {
            Node* item = Node::Create("Item", parent);
            item->AddComponent<engine::Image>();
            Node::Create("NameText", item)->AddComponent<engine::Text>();
            Node::Create("LockedIcon", item);
            if (complete) {
                Node::Create("DescText", item)->AddComponent<engine::Text>();
                Node::Create("UnlockedIcon", item);
            }
            return item;
        });
    }

    // A missing item, child or text component all give "<missing>", so a test can expect an absent
    // label without reading through a null pointer.
    static std::string LabelOf(Node* item, const char* child) {
        Node* n = item ? item->FindChild(child) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    // False means either hidden or absent. A test that needs to know which must also check that
    // the child exists.
    static bool Shown(Node* item, const char* child) {
        Node* n = item ? item->FindChild(child) : nullptr;
        return n && n->activeSelf();
    }
    static engine::Color Tint(Node* item) {
        auto* image = item ? item->GetComponent<engine::Image>() : nullptr;
        return image ? image->color : engine::Color::Clear();
    }

    // The nodes in the world own these; the popup is kept to check whether it is shown, the labels
    // to read what it says.
    Node* popup = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* descText = nullptr;
    std::vector<std::string> notified;
};

// The save holds no IDs, just seven flags by position. Moving or inserting an entry in the table
// would give the flags of existing saves to other achievements.
TEST_F(AchievementSystemTest, SevenAchievementsInSaveOrder) {
    std::vector<std::string> ids;
    for (const Achievement& a : achievements->GetAchievements()) ids.push_back(a.achievementID);
    EXPECT_EQ(ids, (std::vector<std::string>{"main_god", "computer_virus", "chat_master", "log_master",
                                             "battlefield_pdd", "surreal_game", "ad_watcher"}));
    EXPECT_EQ(achievements->GetAchievements()[4].achievementName, "战地拼夕夕");
    EXPECT_EQ(achievements->GetAchievements()[5].description, "未知");
    EXPECT_EQ(achievements->GetSaveData(), std::vector<bool>(7, false));
    EXPECT_EQ(achievements->GetAchievementProgress(), std::make_pair(0, 7));
}

// The popup stays for 3 s, which is 30 frames of 0.1 s. The repeated unlock and the unknown ID
// leave no trace: one notification and one log line in all.
TEST_F(AchievementSystemTest, UnlockShowsThePopupOnceAndHidesItThreeSecondsLater) {
    achievements->UnlockAchievement("ad_watcher");
    achievements->UnlockAchievement("ad_watcher");
    achievements->UnlockAchievement("no_such");
    EXPECT_EQ(notified, std::vector<std::string>{"ad_watcher"});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"成就解锁：广告达人"});
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(nameText->text(), "广告达人");
    EXPECT_EQ(descText->text(), "观看了5次战地排队广告");

    // The first timer ends at frame 30, when the second achievement has been on view for 2 s. An
    // unlock neither stops nor extends the timer before it.
    Frames(10);  // a second unlock one second later overwrites the labels...
    achievements->UnlockAchievement("main_god");
    EXPECT_EQ(nameText->text(), "卑鄙的主神");
    Frames(20);  // ...and the first timer still hides the popup at its own time
    EXPECT_FALSE(popup->activeSelf());
    // Shown again by hand, so that the second timer, which ends at frame 40, has something to
    // hide.
    popup->SetActive(true);
    Frames(10);
    EXPECT_FALSE(popup->activeSelf()) << "the second timer hides it too";
    EXPECT_EQ(achievements->GetAchievementProgress(), std::make_pair(2, 7));
}

// One missing label is enough to keep the popup closed, even with the other parts in place. The
// unlock and its notification do not depend on it.
TEST_F(AchievementSystemTest, WithoutPopupPartsTheUnlockStillHappens) {
    achievements->achievementDescText = nullptr;
    achievements->UnlockAchievement("surreal_game");
    EXPECT_TRUE(achievements->IsAchievementUnlocked("surreal_game"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(notified.size(), 1u);
    EXPECT_FALSE(achievements->IsAchievementUnlocked("no_such"));
}

TEST_F(AchievementSystemTest, SavedFlagsRestoreSilentlyAndAWrongLengthLocksEverything) {
    achievements->UnlockAchievement("main_god");
    // Lets the popup of this unlock run out, so that finding it closed below proves the restore
    // did not open it.
    Frames(30);
    notified.clear();
    std::vector<bool> seven(7, false);
    // Index 2 is chat_master. The flags replace the current ones instead of adding to them, so
    // main_god, unlocked above, is locked again.
    seven[2] = true;
    log.Clear();
    achievements->LoadSaveData(&seven);
    EXPECT_EQ(achievements->GetSaveData(), seven);
    EXPECT_TRUE(achievements->IsAchievementUnlocked("chat_master"));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"成就系统已从存档恢复，已解锁 1 个成就"});
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(popup->activeSelf());

    const std::vector<bool> six(6, true);
    // A list of six and no list at all take the same path. The cast gives both entries one type,
    // without which the braced list has no element type to deduce. The good flags are loaded first
    // in each round, so there is something for the reset to clear.
    for (const std::vector<bool>* bad : {&six, static_cast<const std::vector<bool>*>(nullptr)}) {
        achievements->LoadSaveData(&seven);
        log.Clear();
        achievements->LoadSaveData(bad);
        EXPECT_EQ(achievements->GetSaveData(), std::vector<bool>(7, false));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"成就存档数据长度不匹配，重置所有成就", "所有成就已重置"}));
    }
}

TEST_F(AchievementSystemTest, PanelListIsRebuiltFromTheItemTemplate) {
    Node* panel = Node::Create("Panel");
    Node* list = Node::Create("List", panel);
    panel->SetActive(false);
    achievements->achievementPanel = panel;
    achievements->achievementListParent = list;
    achievements->achievementItemTemplate = ItemTemplate(true);
    achievements->UnlockAchievement("computer_virus");

    // Opening twice must rebuild the list and not append to it: after the frame there are 7 items,
    // where appending would give 14.
    achievements->OpenAchievementPanel();
    achievements->OpenAchievementPanel();
    Frames(1);  // the first list is freed at the end of the frame
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_EQ(list->childCount(), 7);
    // Items follow the table, so index 1 is the unlocked computer_virus and index 0 the locked
    // main_god. They differ in the icon shown and in the tint, green against grey at the same
    // opacity.
    Node* virus = list->child(1);
    EXPECT_EQ(LabelOf(virus, "NameText"), "电脑中毒");
    EXPECT_EQ(LabelOf(virus, "DescText"), "在QQ群中选择参考三条文件消息导致电脑中毒，提前进入第二幕");
    EXPECT_FALSE(Shown(virus, "LockedIcon"));
    EXPECT_TRUE(Shown(virus, "UnlockedIcon"));
    EXPECT_EQ(Tint(virus), (engine::Color{0.2f, 0.8f, 0.2f, 0.3f}));
    Node* locked = list->child(0);
    EXPECT_EQ(LabelOf(locked, "NameText"), "卑鄙的主神");
    EXPECT_TRUE(Shown(locked, "LockedIcon"));
    EXPECT_FALSE(Shown(locked, "UnlockedIcon"));
    EXPECT_EQ(Tint(locked), (engine::Color{0.5f, 0.5f, 0.5f, 0.3f}));

    // Restoring while the panel is shown rebuilds it; missing children are skipped.
    achievements->achievementItemTemplate = ItemTemplate(false);
    // No call opens the panel again here. The missing DescText below proves that the items were
    // made anew, from the template just assigned. LockedIcon exists in this template too, so false
    // means it is hidden.
    std::vector<bool> all(7, true);
    achievements->LoadSaveData(&all);
    Frames(1);
    ASSERT_EQ(list->childCount(), 7);
    EXPECT_FALSE(Shown(list->child(0), "LockedIcon"));
    EXPECT_EQ(LabelOf(list->child(0), "DescText"), "<missing>");

    achievements->CloseAchievementPanel();
    EXPECT_FALSE(panel->activeSelf());
}

// The binding needs nothing from the log but its OnCorrectAnswer event, so a local struct can
// stand in for it. The eleventh answer goes past the ten required: the progress line is still
// written, but the achievement is not unlocked again.
TEST_F(AchievementSystemTest, GameManagerBindingUnlocksLogMasterOnce) {
    struct ClassicLog {
        engine::Event<int> OnCorrectAnswer;
    } classic;
    EXPECT_EQ(game->achievementSystem.get(), achievements) << "found on the game manager's own object";
    game->BindLogSystemEvents(&classic);
    for (int i = 1; i <= 11; ++i) classic.OnCorrectAnswer.Invoke(i);
    EXPECT_EQ(notified, std::vector<std::string>{"log_master"});
    EXPECT_EQ(log.Texts().back(), "日志成就进度：11/10");
    EXPECT_EQ(log.Count("成就解锁：日志达人"), 1);
}

TEST_F(AchievementSystemTest, WhatThePlayerEarnedStaysEarnedInANewGameWithoutASecondPopup) {
    engine::TempFolder folder;
    // A folder of its own keeps the profile apart from other tests. The root belongs to DataFolder
    // and not to this test, so it is set back at the end.
    engine::DataFolder::SetRoot(folder.path());
    // An old save's flags count for the player too.
    achievements = nullptr;
    // The fixture's achievement system sits on this node and goes with it. The fixture's pointer
    // is cleared first, and the frame lets the removal finish before another system is made.
    engine::Destroy(game->node());
    Frames(1);
    // Each call stands for one game: a new system with its own panel and list, while the popup and
    // the notified list are shared between them.
    const auto fresh = [this] {
        Node* n = Node::Create("Achievements");
        auto* a = n->AddComponent<AchievementSystem>();
        a->achievementPopup = popup;
        a->achievementNameText = nameText;
        a->achievementDescText = descText;
        a->OnAchievementUnlocked.Add([this](const Achievement& x) { notified.push_back(x.achievementID); });
        Node* panel = Node::Create("Panel");
        a->achievementPanel = panel;
        a->achievementListParent = Node::Create("List", panel);
        a->achievementItemTemplate = ItemTemplate(true);
        panel->SetActive(false);
        return a;
    };
    AchievementSystem* first = fresh();
    // Index 4 is battlefield_pdd. Loading its flag is enough to enter it in the profile, ahead of
    // main_god, which comes first in the table but is earned later here.
    std::vector<bool> old(7, false);
    old[4] = true;
    first->LoadSaveData(&old);
    first->UnlockAchievement("main_god");
    EXPECT_EQ(PlayerProfile::Load().earnedAchievements, (std::vector<std::string>{"battlefield_pdd", "main_god"}));
    // 4 s, longer than the popup's 3 s, so it is closed before its system is destroyed and the
    // checks on it below start from a hidden popup.
    Frames(40);
    engine::Destroy(first->node());
    Frames(1);

    // A new game: its save has nothing yet, the player still has both.
    notified.clear();
    AchievementSystem* next = fresh();
    // The two records differ on purpose: the save describes this game, the profile the player. The
    // panel goes by the profile, so main_god appears unlocked while its flag is still false.
    EXPECT_EQ(next->GetSaveData(), std::vector<bool>(7, false));
    EXPECT_TRUE(next->IsEarnedByPlayer("main_god"));
    next->OpenAchievementPanel();
    Node* list = next->achievementListParent.get();
    // No frame is needed before counting, as this is the first list of this panel and there are no
    // old items to be freed.
    ASSERT_EQ(list->childCount(), 7);
    EXPECT_EQ(LabelOf(list->child(0), "DescText"), "在弹出主神弹窗后，被欺骗的选择了是");
    EXPECT_TRUE(Shown(list->child(0), "UnlockedIcon"));
    EXPECT_EQ(LabelOf(list->child(4), "DescText"), "排队单位达到微生物");
    // What is not earned keeps its secret, never its name.
    EXPECT_EQ(LabelOf(list->child(1), "NameText"), "电脑中毒");
    EXPECT_EQ(LabelOf(list->child(1), "DescText"), "？？？");
    EXPECT_TRUE(Shown(list->child(1), "LockedIcon"));

    // Earned again in this game: the save records it, nothing is announced twice.
    next->UnlockAchievement("main_god");
    EXPECT_TRUE(next->IsAchievementUnlocked("main_god"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(notified.empty());
    // An achievement new to the player still opens the popup, which shows that the silence above
    // came from the profile and not from a missing part.
    next->UnlockAchievement("computer_virus");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(notified, std::vector<std::string>{"computer_virus"});
    engine::DataFolder::SetRoot("");
}

}  // namespace
