#pragma once
// One row of the character table.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/io/Sprite.h"

struct CharacterData {
    int characterID = 0;
    std::string characterName;
    std::string avatarPath;  // resource path, empty for none
    engine::Color nameColor = engine::Color::White();
    bool isPlayer = false;
    std::string remark;
    std::shared_ptr<const engine::Sprite> avatarSprite;
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};
