#pragma once
// The three chat entry templates (other characters' text, pictures, the
// player's own messages). Each entry is an avatar beside a column holding the
// sender, the content and the picture, under the part names both chat
// runtimes look for: "AvatarImage", "GameObject/SenderText",
// "GameObject/ContentText", "GameObject/MessageImage".
#include "platform/core/Template.h"

class ChatMessageTemplates {
public:
    static constexpr const char* kTextMessage = "Prefabs/Chat/TextMessage";
    static constexpr const char* kImageMessage = "Prefabs/Chat/ImageMessage";
    static constexpr const char* kPlayerMessage = "Prefabs/Chat/PlayerMessage";

    // Widths and sizes of the parts, in canvas units.
    static constexpr float kAvatarSize = 50;
    static constexpr float kContentWidth = 400;

    static void Register();
};
