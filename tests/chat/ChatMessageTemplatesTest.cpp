#include <gtest/gtest.h>

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiLayout.h"
#include "tests/chat/ChatRuntimeFixture.h"

using engine::Node;
using engine::UiLayout;

class ChatMessageTemplatesTest : public ChatRuntimeFixture {};

// An entry is an avatar beside a column of sender, content and picture, placed by its layout components.
TEST_F(ChatMessageTemplatesTest, EntriesAreLaidOutByTheirLayoutComponents) {
    BuildScene();
    Frames(21);
    Click(0);  // the reply, then the picture of the first event
    const auto find = [&](const char* name) -> Node* {
        for (const auto& c : content->children())
            if (c->name == name) return c.get();
        return nullptr;
    };
    Node* other = content->child(2);  // 小美: 大家好
    Node* player = find("PlayerMessage");
    Node* picture = find("ImageMessage");
    ASSERT_TRUE(player && picture);
    engine::LayoutRebuilder::RebuildNow(content->parent()->parent());

    const auto rectOf = [](const Node* n) { return UiLayout::WorldRect(n); };
    const Node* avatar = other->FindChild("AvatarImage");
    const Node* column = other->FindChild("GameObject");
    const Node* text = other->FindChild("GameObject/ContentText");
    ASSERT_TRUE(avatar && column && text);
    EXPECT_FLOAT_EQ(rectOf(avatar).x - rectOf(other).x, 10);  // left padding
    EXPECT_FLOAT_EQ(rectOf(avatar).width, ChatMessageTemplates::kAvatarSize);
    EXPECT_FLOAT_EQ(rectOf(column).x - rectOf(avatar).Right(), chat->messageSpacing);
    EXPECT_FLOAT_EQ(rectOf(text).width, ChatMessageTemplates::kContentWidth);
    EXPECT_GT(rectOf(text).height, 0);
    EXPECT_FALSE(other->FindChild("GameObject/MessageImage")->activeSelf());
    EXPECT_FLOAT_EQ(rectOf(other).height, std::max(rectOf(column).height, ChatMessageTemplates::kAvatarSize) + 10);
    // Entries follow each other down the content.
    EXPECT_FLOAT_EQ(rectOf(content->child(3)).y, rectOf(other).Bottom());
    EXPECT_FLOAT_EQ(rectOf(player).y, rectOf(content->child(3)).Bottom());

    // The player's avatar sits after the column.
    EXPECT_GT(rectOf(player->FindChild("AvatarImage")).x, rectOf(player->FindChild("GameObject")).x);

    // A picture entry shows the picture at its size in place of the content text.
    const Node* image = picture->FindChild("GameObject/MessageImage");
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FALSE(picture->FindChild("GameObject/ContentText")->activeSelf());
    EXPECT_FLOAT_EQ(rectOf(image).width, 16);
    EXPECT_FLOAT_EQ(rectOf(image).height, 12);
}
