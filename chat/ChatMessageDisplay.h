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

    void SetMessage(const TableChatMessage& msg, float gameTime);
    void SetSelectedOption(int option) { selectedOption = option; }
};
