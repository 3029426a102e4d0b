#pragma once
// One entry of the chat history: which message it shows, and the parts of
// its template that show it. Any part may be absent.
#include "chat/TableChatMessage.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ChatMessageDisplay : public engine::Component {
public:
    int messageID = 0;
    int groupID = 0;
    int eventID = 0;
    bool isPlayerMessage = false;
    float displayTime = 0;
    int selectedOption = -1;

    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> senderText;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Image> messageImage;
    // The bubble behind sender, content and picture.
    engine::Ref<engine::Image> bubble;

    // A message without a table row (messageID 0) is the chat's own note ("…开始了"): a small grey
    // line in the middle, without avatar or bubble.
    void SetMessage(const TableChatMessage& msg, float gameTime);
    void SetSelectedOption(int option) { selectedOption = option; }
    // The entry is a file the player can open: its bubble reads as a card.
    void ShowAsFile();
    bool IsNote() const { return note_; }
    // What the read-aloud voice says for this entry: who speaks and what; empty for the player's own lines.
    const std::string& SpokenText() const { return spoken_; }

private:
    bool note_ = false;
    std::string spoken_;
};
