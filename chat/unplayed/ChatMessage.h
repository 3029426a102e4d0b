/*
 * Plain data for one chat line, which GroupChatSystem copies into groups and then shows after its
 * delay or offers as a reply.
 */
#pragma once
// A message of the unplayed scene-configured chat (GroupChatSystem), set up in the scene's configuration.
#include <memory>
#include <string>
#include <utility>

#include "platform/io/Sprite.h"

struct ChatMessage {
    std::string sender;
    std::string content;
    float delay = 0;  // seconds
    bool isPlayerMessage = false;
    std::shared_ptr<const engine::Sprite> image;
    bool isImageMessage = false;
    std::shared_ptr<const engine::Sprite> avatar;

    ChatMessage() = default;
    // A picture makes this an image message. The initialiser reads the member image, not the
    // emptied parameter, so image must stay declared before isImageMessage: members initialise in
    // declaration order.
    ChatMessage(std::string senderName, std::string text, float delaySeconds, bool playerMessage,
                std::shared_ptr<const engine::Sprite> picture = nullptr,
                std::shared_ptr<const engine::Sprite> avatarImage = nullptr)
        : sender(std::move(senderName)),
          content(std::move(text)),
          delay(delaySeconds),
          isPlayerMessage(playerMessage),
          image(std::move(picture)),
          isImageMessage(image != nullptr),
          avatar(std::move(avatarImage)) {}
};
