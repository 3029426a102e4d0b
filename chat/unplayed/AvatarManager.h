#pragma once
// Avatars of the unplayed scene-configured chat (GroupChatSystem) by character
// name; the played chat takes its avatars from the character table. Built only by tests.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/unplayed/AvatarData.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class AvatarManager : public engine::Component, public engine::SingleInstance<AvatarManager> {
public:
    std::vector<AvatarData> avatarDatabase;
    std::shared_ptr<const engine::Sprite> defaultAvatar;
    std::shared_ptr<const engine::Sprite> playerAvatar;

    std::unordered_map<std::string, AvatarData> avatarDictionary;

    void Awake() override;

    // The stored entry, or an unstored one with the default avatar and white.
    AvatarData GetAvatar(const std::string& characterName) const;
    void RegisterAvatar(const AvatarData& avatarData);
    bool HasAvatar(const std::string& characterName) const { return avatarDictionary.contains(characterName); }
};
