#include "chat/ChatMessageTemplates.h"

#include "chat/ChatMessageDisplay.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using engine::Node;

namespace {

enum class Kind { Text, Image, Player };

Node* Build(Node* parent, Kind kind) {
    Node* root = parent->CreateChild(kind == Kind::Image    ? "ImageMessage"
                                     : kind == Kind::Player ? "PlayerMessage"
                                                            : "TextMessage");
    root->rect = engine::RectTransform::TopLeft(0, 0, 600, 60);
    auto* display = root->AddComponent<ChatMessageDisplay>();

    const auto makeAvatar = [&] {
        Node* avatar = root->CreateChild("AvatarImage");
        avatar->rect =
            engine::RectTransform::TopLeft(0, 0, ChatMessageTemplates::kAvatarSize, ChatMessageTemplates::kAvatarSize);
        auto* image = avatar->AddComponent<engine::Image>();
        // Invisible until a message brings an avatar: a speaker without one (the system) gets no empty box.
        image->color = engine::Color::Clear();
        display->avatarImage = image;
    };
    // The player's own messages carry the avatar after the column, on the right.
    if (kind != Kind::Player) makeAvatar();

    Node* column = root->CreateChild("GameObject");
    column->rect = engine::RectTransform::TopLeft(0, 0, ChatMessageTemplates::kContentWidth, 40);
    auto* columnLayout = column->AddComponent<engine::VerticalLayoutGroup>();
    columnLayout->spacing = 4;
    columnLayout->controlChildWidth = true;
    columnLayout->controlChildHeight = true;
    columnLayout->childAlignment = kind == Kind::Player ? engine::Alignment::UpperRight : engine::Alignment::UpperLeft;
    auto* columnFit = column->AddComponent<engine::SizeFitter>();
    columnFit->horizontalFit = engine::FitMode::PreferredSize;
    columnFit->verticalFit = engine::FitMode::PreferredSize;

    auto* sender = column->CreateChild("SenderText")->AddComponent<engine::Text>();
    sender->fontSize = 16;
    sender->wordWrap = false;
    display->senderText = sender;

    Node* contentNode = column->CreateChild("ContentText");
    auto* content = contentNode->AddComponent<engine::Text>();
    content->fontSize = 20;
    content->color = engine::Color{0.1f, 0.1f, 0.1f, 1};
    content->wordWrap = true;
    // The player's lines hug the avatar on the right.
    if (kind == Kind::Player) content->alignment = engine::Alignment::UpperRight;
    contentNode->AddComponent<engine::LayoutElement>()->preferredWidth = ChatMessageTemplates::kContentWidth;
    display->contentText = content;

    Node* pictureNode = column->CreateChild("MessageImage");
    auto* picture = pictureNode->AddComponent<engine::Image>();
    picture->preserveAspect = true;
    display->messageImage = picture;
    // A text entry shows no picture until a message gives it one.
    pictureNode->SetActive(kind == Kind::Image);
    if (kind == Kind::Image) contentNode->SetActive(false);

    if (kind == Kind::Player) makeAvatar();
    return root;
}

}  // namespace

void ChatMessageTemplates::Register() {
    engine::Template::Register(kTextMessage, [](Node* parent) { return Build(parent, Kind::Text); });
    engine::Template::Register(kImageMessage, [](Node* parent) { return Build(parent, Kind::Image); });
    engine::Template::Register(kPlayerMessage, [](Node* parent) { return Build(parent, Kind::Player); });
}
