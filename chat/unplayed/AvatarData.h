/*
 * Pairs a picture with a colour under one name, a plain value that AvatarManager stores and hands
 * out by copy.
 */
#pragma once
// An avatar picture and name colour registered for a character name.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/io/Sprite.h"

struct AvatarData {
    std::string characterName;
    std::shared_ptr<const engine::Sprite> avatarSprite;
    engine::Color nameColor = engine::Color::White();

    AvatarData() = default;
    // A colour left out is white, the same as in a default-constructed entry.
    AvatarData(std::string name, std::shared_ptr<const engine::Sprite> sprite,
               engine::Color color = engine::Color::White())
        : characterName(std::move(name)), avatarSprite(std::move(sprite)), nameColor(color) {}
};
