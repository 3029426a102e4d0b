#pragma once
// The three chat entry templates (other characters' text, pictures, the
// player's own messages), laid out as a chat app does: others' bubbles on the
// left beside their avatar, the player's against the right edge. Each entry is
// an avatar beside a bubble holding the sender, the content and the picture,
// under the part names both chat runtimes look for: "AvatarImage",
// "GameObject/SenderText", "GameObject/ContentText", "GameObject/MessageImage".
#include "platform/core/Math.h"
#include "platform/core/Template.h"

class ChatMessageTemplates {
public:
    static constexpr const char* kTextMessage = "Prefabs/Chat/TextMessage";
    static constexpr const char* kImageMessage = "Prefabs/Chat/ImageMessage";
    static constexpr const char* kPlayerMessage = "Prefabs/Chat/PlayerMessage";

    // Sizes of the parts, in canvas units.
    static constexpr float kAvatarSize = 50;
    // A line wraps at this width; a shorter one keeps its own, so its bubble fits it.
    static constexpr float kContentWidth = 500;
    // Between an entry's edge and its avatar, and between the avatar and the bubble.
    static constexpr float kRowPadding = 10;
    static constexpr float kRowSpacing = 10;
    // Inside a bubble, around its text.
    static constexpr float kBubblePaddingX = 14;
    static constexpr float kBubblePaddingY = 8;

    static constexpr engine::Color kOthersBubble = engine::Color::FromBytes(255, 255, 255);
    static constexpr engine::Color kPlayerBubble = engine::Color::FromBytes(205, 228, 255);
    static constexpr engine::Color kFileCard = engine::Color::FromBytes(255, 240, 200);

    static void Register();
};
