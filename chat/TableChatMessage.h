#pragma once
// One row of the message table, linked to its sender and group by the loader.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/io/Sprite.h"

struct TableChatMessage {
    int messageID = 0;
    int senderID = 0;
    std::string sender;
    std::string content;
    float delay = 0;  // seconds
    std::string messageType;
    std::string imagePath;
    bool isPlayerMessage = false;
    // Optional ninth column: what sending this reply, or opening this file, does to the story.
    std::string specialFlag;
    // Optional tenth column: story variables (or an earlier reply) that must hold for the line to be
    // shown, or for the option to be offered; judged when the line comes up.
    std::string condition;
    std::shared_ptr<const engine::Sprite> image;
    std::shared_ptr<const engine::Sprite> avatar;
    engine::Color senderColor = engine::Color::Clear();
    int groupID = 0;

    bool isImageMessage() const { return messageType == "Image"; }
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};
