#include "chat/ChatMessageDisplay.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"

namespace {

void Show(engine::Component* part, bool shown) {
    if (engine::Node* n = part ? part->node() : nullptr) n->SetActive(shown);
}

}  // namespace

void ChatMessageDisplay::SetMessage(const TableChatMessage& msg, float gameTime) {
    messageID = msg.messageID;
    groupID = msg.groupID;
    isPlayerMessage = msg.isPlayerMessage;
    displayTime = gameTime;
    if (engine::Image* avatar = avatarImage.get(); avatar && msg.avatar) {
        avatar->sprite = msg.avatar;
        avatar->color = engine::Color::White();
        Show(avatar, true);
    }
    if (engine::Text* sender = senderText.get()) {
        sender->SetText(msg.sender);
        sender->color = msg.senderColor;
    }
    engine::Image* picture = messageImage.get();
    engine::Text* content = contentText.get();
    if (msg.isImageMessage()) {
        if (picture && msg.image) {
            picture->sprite = msg.image;
            Show(picture, true);
        }
        Show(content, false);
    } else {
        if (content) {
            content->SetText(msg.content);
            Show(content, true);
        }
        Show(picture, false);
    }
}
