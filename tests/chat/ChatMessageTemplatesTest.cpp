#include <gtest/gtest.h>

#include "chat/ChatMessageDisplay.h"
#include "platform/core/Template.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiLayout.h"
#include "tests/chat/ChatRuntimeFixture.h"

using engine::Node;
using engine::UiLayout;

class ChatMessageTemplatesTest : public ChatRuntimeFixture {};

// An entry is an avatar beside a bubble of sender, content and picture, placed by its layout components:
// others' on the left, the player's against the right edge; a bubble is as wide as its line, up to the wrap.
TEST_F(ChatMessageTemplatesTest, EntriesAreLaidOutByTheirLayoutComponents) {
    using T = ChatMessageTemplates;
    BuildScene();
    Frames(21);
    Click(0);  // the reply, then the picture of the first event
    const auto find = [&](const char* name) -> Node* {
        for (const auto& c : content->children())
            if (c->name == name) return c.get();
        return nullptr;
    };
    Node* note = content->child(0);   // the chat's own line
    Node* other = content->child(2);  // 小美: 大家好
    Node* player = find("PlayerMessage");
    Node* picture = find("ImageMessage");
    ASSERT_TRUE(player && picture);
    // A line long enough to wrap.
    Node* longLine = engine::Template::Find(T::kTextMessage).Instantiate(content);
    TableChatMessage longMessage;
    longMessage.messageID = 99;
    longMessage.senderID = 2;
    longMessage.sender = "小美";
    longMessage.content = std::string(std::size_t{180}, 'x') + "亲爱的们今晚的目标只有一个零点前交付试玩版";
    longLine->GetComponent<ChatMessageDisplay>()->SetMessage(longMessage, 0);
    engine::LayoutRebuilder::RebuildNow(content->parent()->parent());

    const auto rectOf = [](const Node* n) { return UiLayout::WorldRect(n); };
    const Node* avatar = other->FindChild("AvatarImage");
    const Node* column = other->FindChild("GameObject");
    const Node* text = other->FindChild("GameObject/ContentText");
    ASSERT_TRUE(avatar && column && text);
    EXPECT_FLOAT_EQ(rectOf(avatar).x - rectOf(other).x, T::kRowPadding);
    EXPECT_FLOAT_EQ(rectOf(avatar).width, T::kAvatarSize);
    EXPECT_FLOAT_EQ(rectOf(column).x - rectOf(avatar).Right(), T::kRowSpacing);
    const float shortWidth = text->GetComponent<engine::Text>()->PreferredSize().x;
    EXPECT_FLOAT_EQ(rectOf(text).width, shortWidth) << "a short line keeps its own width";
    EXPECT_FLOAT_EQ(rectOf(column).width, shortWidth + 2 * T::kBubblePaddingX);
    EXPECT_GT(rectOf(text).height, 0);
    EXPECT_FALSE(other->FindChild("GameObject/MessageImage")->activeSelf());
    EXPECT_FLOAT_EQ(rectOf(other).height, std::max(rectOf(column).height, T::kAvatarSize) + 10);
    // Entries follow each other down the content.
    EXPECT_FLOAT_EQ(rectOf(content->child(3)).y, rectOf(other).Bottom());
    EXPECT_FLOAT_EQ(rectOf(player).y, rectOf(content->child(3)).Bottom());

    const Node* longText = longLine->FindChild("GameObject/ContentText");
    EXPECT_FLOAT_EQ(rectOf(longText).width, T::kContentWidth) << "a long line wraps at the bubble's width";
    EXPECT_GT(rectOf(longText).height, 2 * rectOf(text).height);

    // The player's bubble and avatar sit against the right edge, the avatar last; no name over one's own line.
    const Node* playerAvatar = player->FindChild("AvatarImage");
    EXPECT_FLOAT_EQ(rectOf(playerAvatar).Right(), rectOf(player).Right() - T::kRowPadding);
    EXPECT_FLOAT_EQ(rectOf(playerAvatar).x - rectOf(player->FindChild("GameObject")).Right(), T::kRowSpacing);
    EXPECT_FALSE(player->FindChild("GameObject/SenderText")->activeSelf());

    // The chat's own lines stand in the middle, without avatar or name.
    const Node* noteColumn = note->FindChild("GameObject");
    EXPECT_NEAR(rectOf(noteColumn).x + rectOf(noteColumn).width / 2, rectOf(note).x + rectOf(note).width / 2, 1);
    EXPECT_FALSE(note->FindChild("AvatarImage")->activeSelf());
    EXPECT_FALSE(note->FindChild("GameObject/SenderText")->activeSelf());

    // A picture entry shows the picture at its size in place of the content text.
    const Node* image = picture->FindChild("GameObject/MessageImage");
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FALSE(picture->FindChild("GameObject/ContentText")->activeSelf());
    EXPECT_FLOAT_EQ(rectOf(image).width, 16);
    EXPECT_FLOAT_EQ(rectOf(image).height, 12);
}
