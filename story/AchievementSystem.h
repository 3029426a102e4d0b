#pragma once
// The seven act-1 achievements: unlocking with a popup, the list panel, and
// the unlocked flags of the saved game (one per achievement, in list order).
// What the player has earned in any game is kept in the player's profile as
// well: the list shows it whatever save is loaded, and an achievement earned
// before unlocks again in a new game without a second popup.
#include <string>
#include <utility>
#include <vector>

#include "SaveSystem/Records/SaveRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"
#include "shell/IAchievementUnlocker.h"
#include "shell/PlayerProfile.h"
#include "story/Achievement.h"

class AchievementSystem : public engine::Component,
                          public engine::SingleInstance<AchievementSystem>,
                          public IAchievementUnlocker {
public:
    static constexpr float PopupSeconds = 3.0f;
    // What the list shows of an achievement the player has not earned yet.
    static constexpr const char* LockedDescription = "？？？";

    engine::Ref<engine::Node> achievementPopup;
    engine::Ref<engine::Text> achievementNameText;
    engine::Ref<engine::Text> achievementDescText;
    engine::Ref<engine::Node> achievementPanel;
    engine::Ref<engine::Node> achievementListParent;
    // Each item has the children "NameText", "DescText", "LockedIcon" and
    // "UnlockedIcon" (any may be missing) and an image as its background.
    engine::Template achievementItemTemplate;

    engine::Event<const Achievement&> OnAchievementUnlocked;

    // Unknown or already unlocked ids are ignored.
    void UnlockAchievement(const std::string& achievementID) override;
    bool IsAchievementUnlocked(const std::string& achievementID) const;
    // Earned in this game or in any game before.
    bool IsEarnedByPlayer(const std::string& achievementID) const;
    // (unlocked, total)
    std::pair<int, int> GetAchievementProgress() const;
    // In list order, which is also the order of the saved flags.
    const std::vector<Achievement>& GetAchievements() const { return achievements_; }
    void OpenAchievementPanel();
    void CloseAchievementPanel();

    std::vector<bool> GetSaveData() const;
    // A missing list or one of another length locks everything.
    void LoadSaveData(const std::vector<bool>* unlockedStates);
    void ResetAllAchievements();

    void Awake() override;

private:
    void InitializeAchievements();
    void ShowAchievementPopup(const Achievement& achievement);
    engine::Sequence HidePopupLater();
    void RefreshAchievementList();

    std::vector<Achievement> achievements_;  // rebuilt when created
    PlayerProfile profile_;                  // read when created
    SaveSystem::SaveRegistration savePart_;
};
