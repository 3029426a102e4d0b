/*
 * Fills one chat entry's widgets from a message row. SetMessage copies the row's numbers and
 * decides whether it is a note, then sets the parts that exist, and last gives notes their plain
 * look; ShowAsFile only recolours. Absent parts are skipped, so the same code serves templates
 * with different parts.
 */
#include "chat/ChatMessageDisplay.h"

#include "chat/ChatMessageTemplates.h"
#include "platform/core/Node.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"

namespace {

// Takes null so that callers need not check for an absent part first.
void Show(engine::Component* part, bool shown) {
    if (engine::Node* n = part ? part->node() : nullptr) n->SetActive(shown);
}

}  // namespace

void ChatMessageDisplay::SetMessage(const TableChatMessage& msg, float gameTime) {
    messageID = msg.messageID;
    groupID = msg.groupID;
    isPlayerMessage = msg.isPlayerMessage;
    displayTime = gameTime;
    // A player message is not a note even with both IDs 0. The flag must be set before the avatar
    // and sender steps, which read it.
    note_ = msg.messageID == 0 && msg.senderID == 0 && !msg.isPlayerMessage;
    if (msg.isPlayerMessage)
        spoken_.clear();
    else if (note_)
        spoken_ = msg.content;
    else
        spoken_ = msg.sender + "：" + (msg.isImageMessage() ? std::string("图片") : msg.content);
    if (engine::Image* avatar = avatarImage.get(); avatar && msg.avatar && !note_) {
        avatar->sprite = msg.avatar;
        avatar->color = engine::Color::White();
        Show(avatar, true);
    }
    if (engine::Text* sender = senderText.get()) {
        sender->SetText(msg.sender);
        sender->color = msg.senderColor;
        // One's own name and the chat's notes need no heading.
        Show(sender, !isPlayerMessage && !note_);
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
    if (!note_) return;
    if (engine::Image* avatar = avatarImage.get()) Show(avatar, false);
    // The bubble is made transparent, not hidden, since it holds the text that must stay visible.
    if (engine::Image* back = bubble.get()) back->color = engine::Color::Clear();
    if (content) {
        content->fontSize = 16;
        content->color = engine::Color::FromBytes(140, 144, 152);
    }
    if (auto* row = node()->GetComponent<engine::HorizontalLayoutGroup>())
        row->childAlignment = engine::Alignment::UpperCenter;
}

void ChatMessageDisplay::ShowAsFile() {
    // SetMessage assigns these two colours only for a note, so for other entries the two calls may
    // come in either order.
    if (engine::Image* back = bubble.get()) back->color = ChatMessageTemplates::kFileCard;
    if (engine::Text* content = contentText.get()) content->color = engine::Color::FromBytes(90, 64, 20);
}
