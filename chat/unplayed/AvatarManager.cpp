/*
 * Fills a name-keyed dictionary once in Awake, then answers lookups from it; registrations made
 * later replace what it holds.
 */
#include "chat/unplayed/AvatarManager.h"

void AvatarManager::Awake() {
    if (!ClaimInstance(true)) return;
    avatarDictionary.clear();
    const engine::Color playerBlue{0.07f, 0.47f, 0.92f, 1};
    avatarDictionary["我"] = AvatarData("我", playerAvatar, playerBlue);
    avatarDictionary["玩家"] = AvatarData("玩家", playerAvatar, playerBlue);
    avatarDictionary["系统"] = AvatarData("系统", defaultAvatar, engine::Color::Gray());
    // Runs after the built-in names, so a database entry can override them; one lacking a name or
    // sprite is skipped.
    for (const AvatarData& a : avatarDatabase)
        if (!a.characterName.empty() && a.avatarSprite) avatarDictionary[a.characterName] = a;
}

AvatarData AvatarManager::GetAvatar(const std::string& characterName) const {
    if (auto found = avatarDictionary.find(characterName); found != avatarDictionary.end()) return found->second;
    // The fallback isn't stored, so HasAvatar stays false for this name.
    return AvatarData(characterName, defaultAvatar, engine::Color::White());
}

void AvatarManager::RegisterAvatar(const AvatarData& avatarData) {
    if (!avatarData.characterName.empty()) avatarDictionary[avatarData.characterName] = avatarData;
}
