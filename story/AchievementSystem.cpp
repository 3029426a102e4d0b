/*
 * Keeps a list of achievements with an unlocked flag each for the current game, beside a profile
 * of what the player has earned across games. Awake builds the list and loads the profile before
 * it registers the save callbacks, because those work on both. An unlock sets the flag and then
 * asks the profile whether it is new: a new one is saved, shown in a popup and announced through
 * OnAchievementUnlocked, while one earned before at most refreshes the open panel. Saved flags are
 * matched to achievements by position, so the list order is part of the save format.
 */
#include "story/AchievementSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

using engine::Log;

// When the claim on the single instance fails, the component stays empty: no list, no profile and
// no save callbacks.
void AchievementSystem::Awake() {
    if (!ClaimInstance(true)) return;
    InitializeAchievements();
    profile_ = PlayerProfile::Load();
    savePart_ = SaveSystem::SaveRegistry::Register(
        *this, {.key = "achievementUnlocked",
                .collect = [this](SaveSystem::GameSaveData& d) { d.achievementUnlocked = GetSaveData(); },
                .restore = [this](const SaveSystem::GameSaveData& d) { LoadSaveData(&d.achievementUnlocked); }});
}

// The ids are what story steps pass to UnlockAchievement, such as "main_god", and what the profile
// is asked about. Moving an entry hands its saved flag to another achievement, since the flags
// carry no id; adding or removing one changes the length, and LoadSaveData then resets the flags
// of older saves.
void AchievementSystem::InitializeAchievements() {
    achievements_ = {
        {"main_god", "卑鄙的主神", "在弹出主神弹窗后，被欺骗的选择了是", "主神弹窗选择是"},
        {"computer_virus", "电脑中毒", "在QQ群中选择参考三条文件消息导致电脑中毒，提前进入第二幕", "点击三个群文件"},
        {"chat_master", "水群达人", "在群聊中累计发送10条消息", "发送10条消息"},
        {"log_master", "日志达人", "在工作书写日志中，累计正确拖拽了10次选项", "正确回答10次"},
        {"battlefield_pdd", "战地拼夕夕", "排队单位达到微生物", "战地排队到微生物单位"},
        {"surreal_game", "预约超现实游戏", "未知", "未知条件"},
        {"ad_watcher", "广告达人", "观看了5次战地排队广告", "观看5次广告"},
    };
    Log::Info("成就系统初始化完成，共 {0} 个成就", achievements_.size());
}

void AchievementSystem::UnlockAchievement(const std::string& achievementID) {
    auto it = std::find_if(achievements_.begin(), achievements_.end(),
                           [&](const Achievement& a) { return a.achievementID == achievementID; });
    if (it == achievements_.end() || it->isUnlocked) return;
    // Set before the profile is asked, so GetSaveData reports the unlock on both paths below and a
    // repeated call returns early.
    it->isUnlocked = true;
    if (!profile_.Earn(achievementID)) {
        // The player has it from an earlier game: this save records it, nothing is announced again.
        Log::Info("成就已在之前的游戏中获得：" + it->achievementName);
        if (achievementPanel && achievementPanel->activeInHierarchy()) RefreshAchievementList();
        return;
    }
    profile_.Save();
    Log::Info("成就解锁：" + it->achievementName);
    ShowAchievementPopup(*it);
    if (achievementPanel && achievementPanel->activeInHierarchy()) RefreshAchievementList();
    // A copy: a listener may reset or reload the list.
    const Achievement unlocked = *it;
    OnAchievementUnlocked.Invoke(unlocked);
}

bool AchievementSystem::IsAchievementUnlocked(const std::string& achievementID) const {
    for (const Achievement& a : achievements_)
        if (a.achievementID == achievementID) return a.isUnlocked;
    return false;
}

bool AchievementSystem::IsEarnedByPlayer(const std::string& achievementID) const {
    return IsAchievementUnlocked(achievementID) || profile_.HasEarned(achievementID);
}

// Counts the flags of this game, not the profile: with two flags set the result is (2, 7), even if
// the panel shows more achievements as earned.
std::pair<int, int> AchievementSystem::GetAchievementProgress() const {
    const auto unlocked =
        std::count_if(achievements_.begin(), achievements_.end(), [](const Achievement& a) { return a.isUnlocked; });
    return {static_cast<int>(unlocked), static_cast<int>(achievements_.size())};
}

void AchievementSystem::ShowAchievementPopup(const Achievement& achievement) {
    if (!achievementPopup || !achievementNameText || !achievementDescText) return;
    achievementNameText->SetText(achievement.achievementName);
    achievementDescText->SetText(achievement.description);
    achievementPopup->SetActive(true);
    // Every unlock has its own timer; an earlier one still hides the popup at its time.
    StartSequence(HidePopupLater());
}

// Timers are not cancelled by a later unlock. With unlocks at 0 s and 2 s, the first timer hides
// the popup at 3 s, so the second text is seen for one second; the timer ending at 5 s then finds
// it hidden.
engine::Sequence AchievementSystem::HidePopupLater() {
    co_await engine::WaitSeconds(PopupSeconds);
    if (achievementPopup) achievementPopup->SetActive(false);
}

void AchievementSystem::OpenAchievementPanel() {
    if (!achievementPanel) return;
    achievementPanel->SetActive(true);
    RefreshAchievementList();
}

void AchievementSystem::CloseAchievementPanel() {
    if (achievementPanel) achievementPanel->SetActive(false);
}

// Rebuilds the panel's content from nothing: old items are destroyed, then one is instantiated per
// achievement in list order. Without a container or a template it leaves the panel as it is.
void AchievementSystem::RefreshAchievementList() {
    engine::Node* container = achievementListParent.get();
    if (!container || !achievementItemTemplate) return;
    for (const auto& child : container->children())
        if (!child->IsDestroyed()) engine::Destroy(child.get());
    for (const Achievement& a : achievements_) {
        engine::Node* item = achievementItemTemplate.Instantiate(container);
        if (!item) continue;
        auto label = [item](const char* name, const std::string& text) {
            if (engine::Node* n = item->FindChild(name))
                if (auto* t = n->GetComponent<engine::Text>()) t->SetText(text);
        };
        // The profile counts here too, so an achievement from an earlier game appears as earned
        // although this game's flag is still false.
        const bool earned = a.isUnlocked || profile_.HasEarned(a.achievementID);
        label("NameText", a.achievementName);
        // The description is how to get it: a secret until it is earned.
        label("DescText", earned ? a.description : std::string(LockedDescription));
        if (engine::Node* locked = item->FindChild("LockedIcon")) locked->SetActive(!earned);
        if (engine::Node* unlocked = item->FindChild("UnlockedIcon")) unlocked->SetActive(earned);
        if (auto* background = item->GetComponent<engine::Image>())
            background->color = earned ? engine::Color{0.2f, 0.8f, 0.2f, 0.3f} : engine::Color{0.5f, 0.5f, 0.5f, 0.3f};
    }
}

std::vector<bool> AchievementSystem::GetSaveData() const {
    std::vector<bool> flags;
    for (const Achievement& a : achievements_) flags.push_back(a.isUnlocked);
    return flags;
}

void AchievementSystem::LoadSaveData(const std::vector<bool>* unlockedStates) {
    if (!unlockedStates || unlockedStates->size() != achievements_.size()) {
        Log::Warning("成就存档数据长度不匹配，重置所有成就");
        // The reset clears this game's flags but leaves the profile alone, so the panel can still
        // show earlier achievements as earned.
        ResetAllAchievements();
        return;
    }
    bool newToPlayer = false;
    for (std::size_t i = 0; i < achievements_.size(); ++i) {
        achievements_[i].isUnlocked = (*unlockedStates)[i];
        // A save from before the profile existed still counts for the player.
        if (achievements_[i].isUnlocked) newToPlayer |= profile_.Earn(achievements_[i].achievementID);
    }
    // Written once after the loop, and not at all when the save told the profile nothing new.
    if (newToPlayer) profile_.Save();
    if (achievementPanel && achievementPanel->activeInHierarchy()) RefreshAchievementList();
    Log::Info("成就系统已从存档恢复，已解锁 {0} 个成就", GetAchievementProgress().first);
}

void AchievementSystem::ResetAllAchievements() {
    for (Achievement& a : achievements_) a.isUnlocked = false;
    Log::Info("所有成就已重置");
}
