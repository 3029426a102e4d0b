/*
 * Builds the node tree of a chat entry in code and registers three variants of it as templates.
 * The Register callbacks all run Build, and the Kind they pass decides the root's name, the side
 * the row hugs, the bubble colour, which content part starts hidden and whether the avatar comes
 * first or last. Build attaches a ChatMessageDisplay to the root and stores each part in it as it
 * is made, so code holding the entry can reach them without searching by path.
 */
#include "chat/ChatMessageTemplates.h"

#include <algorithm>

#include "chat/ChatMessageDisplay.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using engine::Node;

namespace {

// A chat line as wide as its text, up to the wrapping width: a short line gets a small bubble.
class BubbleText : public engine::Text {
public:
    // Axis 0 is the width and is capped, so a line measuring 120 keeps 120 while one measuring 900
    // asks for 500 and wraps. Any other axis passes through, which lets a wrapped text grow as
    // tall as it needs.
    float LayoutPreferred(int axis) const override {
        const float natural = Text::LayoutPreferred(axis);
        return axis == 0 ? std::min(natural, ChatMessageTemplates::kContentWidth) : natural;
    }
};

enum class Kind { Text, Image, Player };

Node* Build(Node* parent, Kind kind) {
    using T = ChatMessageTemplates;
    Node* root = parent->CreateChild(kind == Kind::Image    ? "ImageMessage"
                                     : kind == Kind::Player ? "PlayerMessage"
                                                            : "TextMessage");
    root->rect = engine::RectTransform::TopLeft(0, 0, 600, 60);
    auto* display = root->AddComponent<ChatMessageDisplay>();
    // Others' lines start at the left edge, the player's end at the right one.
    auto* row = root->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = kind == Kind::Player ? engine::Alignment::UpperRight : engine::Alignment::UpperLeft;
    row->spacing = T::kRowSpacing;
    row->padding = engine::Padding{T::kRowPadding, T::kRowPadding, 5, 5};

    // Called at one of two points below, because the row places its children in creation order.
    const auto makeAvatar = [&] {
        Node* avatar = root->CreateChild("AvatarImage");
        avatar->rect = engine::RectTransform::TopLeft(0, 0, T::kAvatarSize, T::kAvatarSize);
        auto* image = avatar->AddComponent<engine::Image>();
        // Invisible until a message brings an avatar: a speaker without one (the system) gets no empty box.
        image->color = engine::Color::Clear();
        display->avatarImage = image;
    };
    // The player's own messages carry the avatar after the bubble, on the right.
    if (kind != Kind::Player) makeAvatar();

    // This name is the first step of the part paths. GroupChatSystem skips a part whose path finds
    // nothing, so renaming the node would leave entries blank without an error.
    Node* column = root->CreateChild("GameObject");
    column->rect = engine::RectTransform::TopLeft(0, 0, T::kContentWidth, 40);
    auto* bubble = column->AddComponent<engine::Image>();
    bubble->color = kind == Kind::Player ? T::kPlayerBubble : T::kOthersBubble;
    bubble->raycastTarget = false;
    display->bubble = bubble;
    auto* columnLayout = column->AddComponent<engine::VerticalLayoutGroup>();
    columnLayout->spacing = 2;
    // A text 120 wide under a narrower sender gives a bubble of 14 + 120 + 14 = 148. The bottom
    // gets 2 units more than the top.
    columnLayout->padding =
        engine::Padding{T::kBubblePaddingX, T::kBubblePaddingX, T::kBubblePaddingY, T::kBubblePaddingY + 2};
    // The column takes its children's sizes from their preferred sizes, which is how the cap in
    // BubbleText reaches the bubble.
    columnLayout->controlChildWidth = true;
    columnLayout->controlChildHeight = true;
    columnLayout->childAlignment = kind == Kind::Player ? engine::Alignment::UpperRight : engine::Alignment::UpperLeft;
    auto* columnFit = column->AddComponent<engine::SizeFitter>();
    columnFit->horizontalFit = engine::FitMode::PreferredSize;
    columnFit->verticalFit = engine::FitMode::PreferredSize;

    auto* sender = column->CreateChild("SenderText")->AddComponent<engine::Text>();
    sender->fontSize = 16;
    sender->wordWrap = false;
    sender->raycastTarget = false;
    display->senderText = sender;

    Node* contentNode = column->CreateChild("ContentText");
    auto* content = contentNode->AddComponent<BubbleText>();
    content->fontSize = 20;
    content->color = engine::Color{0.1f, 0.1f, 0.1f, 1};
    content->wordWrap = true;
    content->raycastTarget = false;
    display->contentText = content;

    Node* pictureNode = column->CreateChild("MessageImage");
    auto* picture = pictureNode->AddComponent<engine::Image>();
    picture->preserveAspect = true;
    display->messageImage = picture;
    // A text entry shows no picture until a message gives it one.
    pictureNode->SetActive(kind == Kind::Image);
    // The text stays in the tree while hidden, so contentText is set for picture entries too.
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
