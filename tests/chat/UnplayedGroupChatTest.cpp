/*
 * Drives the chat whose events are set up in code instead of tables, together with the avatar
 * registry it falls back on. SetUp wires both into the fixture's window before any of them wakes.
 * An event is started by name, either by the game clock once BindChatSystemEvents has linked the
 * two or directly by TriggerChatEvent; its messages are split into groups, queued, and played
 * until a group of player messages stops the queue for a reply. The tests follow that queue and
 * check which of several sources each avatar came from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/unplayed/AvatarManager.h"
#include "chat/unplayed/GroupChatSystem.h"
#include "tests/chat/ChatRuntimeFixture.h"

using engine::LogCapture;
using engine::Node;
using Lines = std::vector<std::string>;

namespace {

// Sprites that differ only in their path. The tests tell them apart mostly by pointer, so each
// call gives a new identity.
std::shared_ptr<const engine::Sprite> Sprite(const char* name) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{name, "", 8, 8});
}

}  // namespace

class UnplayedGroupChatTest : public ChatRuntimeFixture {
protected:
    void SetUp() override {
        ChatRuntimeFixture::SetUp();
        // Holds back every Awake until SetUp returns. Without it the components would wake inside
        // AddComponent, before the fields below are filled in.
        engine::BuildBatch batch;
        BuildManagersAndWindow();
        avatars = Node::Create("Avatars")->AddComponent<AvatarManager>();
        avatars->defaultAvatar = managerDefault;
        // The registry knows only 老王, so other names fall through to its default avatar.
        avatars->avatarDatabase = {AvatarData("老王", Sprite("wang"))};
        unplayed = Node::Create("UnplayedChat")->AddComponent<GroupChatSystem>();
        unplayed->chatWindow = window;
        unplayed->chatContentParent = content;
        unplayed->newMessageIndicator = indicator;
        unplayed->newMessageAnimator = animator;
        for (engine::Button* b : buttons) unplayed->messageOptionButtons.emplace_back(b);
        unplayed->textMessageTemplate = engine::Template::Find(ChatMessageTemplates::kTextMessage);
        unplayed->imageMessageTemplate = engine::Template::Find(ChatMessageTemplates::kImageMessage);
        unplayed->playerMessageTemplate = engine::Template::Find(ChatMessageTemplates::kPlayerMessage);
        unplayed->defaultAvatar = chatDefault;
        unplayed->systemAvatar = systemAvatar;
        ChatEvent opening("游戏开始", true);
        // Neighbouring messages from the same side form one group: 小美 alone, the two from 我 as one
        // reply with two options, then 老王, which makes three groups. The number after the text is
        // the delay in seconds.
        opening.messages = {ChatMessage("小美", "晚上好", 0, false), ChatMessage("我", "好", 0, true),
                            ChatMessage("我", "不好", 0, true), ChatMessage("老王", "开工", 2, false)};
        ChatEvent second("111", false);
        second.messages = {ChatMessage("阿杰", "我也来了", 0, false, nullptr, jieAvatar)};
        unplayed->chatEvents = {opening, second};
    }

    // The avatar shown by the list entry at this index, or null if the entry has no avatar image.
    // The entry itself must exist.
    engine::Sprite const* AvatarOf(int entry) const {
        const Node* n = content->child(entry)->FindChild("AvatarImage");
        const engine::Image* image = n ? n->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite.get() : nullptr;
    }

    // One sprite for each place an avatar can come from, so that comparing pointers shows which
    // source was used.
    std::shared_ptr<const engine::Sprite> managerDefault = Sprite("manager-default");
    std::shared_ptr<const engine::Sprite> chatDefault = Sprite("chat-default");
    std::shared_ptr<const engine::Sprite> systemAvatar = Sprite("system");
    std::shared_ptr<const engine::Sprite> jieAvatar = Sprite("jie");
    AvatarManager* avatars = nullptr;
    GroupChatSystem* unplayed = nullptr;
};

TEST_F(UnplayedGroupChatTest, TimePointsStartEventsWhoseMessagesAreGroupedByWhoSendsThem) {
    LogCapture log;
    Frames(1);
    EXPECT_EQ(unplayed->GetDebugInfo(), "消息组队列: 0 | 处理中: False | 等待选择: False | 已发送: 0");
    EXPECT_TRUE(log.Contains("群聊系统初始化完成"));
    game->BindChatSystemEvents(unplayed);

    clock->AddTime(5);  // fires "游戏开始" and "111" in one step
    EXPECT_TRUE(log.Contains("触发聊天事件：游戏开始，生成 3 个消息组"));
    EXPECT_TRUE(log.Contains("触发聊天事件：111，生成 1 个消息组"));
    EXPECT_TRUE(log.Contains("显示玩家选择组，2 个选项"));
    EXPECT_EQ(History(), (Lines{"系统|群聊已连接", "小美|晚上好"}));
    EXPECT_EQ(OfferedOptions(), (Lines{"好", "不好"}));
    // The two events gave 3 + 1 = 4 groups. The first has been shown and the reply is on offer,
    // which leaves 2 in the queue.
    EXPECT_EQ(unplayed->GetDebugInfo(), "消息组队列: 2 | 处理中: True | 等待选择: True | 已发送: 0");

    std::vector<int> sent;
    unplayed->OnMessageSent.Add([&](int n) { sent.push_back(n); });
    Click(1);
    EXPECT_EQ(sent, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 6.0f);
    EXPECT_TRUE(log.Contains("发送消息：不好，当前计数：1"));
    EXPECT_TRUE(log.Contains("水群成就进度：1/10"));
    EXPECT_EQ(History().back(), "我|不好");
    // The 2 s delay of 开工 is 20 frames: nothing new after 19, and the 20th shows it along with the
    // message of the next event, which has no delay.
    Frames(19);
    EXPECT_EQ(History().size(), 3u);
    Frames(1);  // the delay counts once here
    EXPECT_EQ(History(), (Lines{"系统|群聊已连接", "小美|晚上好", "我|不好", "老王|开工", "阿杰|我也来了"}));
    EXPECT_TRUE(log.Contains("显示消息：老王 - 开工"));
    EXPECT_TRUE(log.Contains("非玩家消息组处理完成，包含 1 条消息"));
    EXPECT_FALSE(unplayed->IsProcessingGroup());

    // Entries are numbered as in the history just checked: 0 is the connection notice, 2 the
    // player's reply.
    const auto senderOf = [&](int entry) {
        return content->child(entry)->FindChild("GameObject/SenderText")->GetComponent<engine::Text>();
    };
    EXPECT_EQ(senderOf(0)->color, unplayed->systemMessageColor);
    EXPECT_EQ(senderOf(2)->color, unplayed->playerMessageColor);
    EXPECT_EQ(AvatarOf(0), systemAvatar.get());
    EXPECT_EQ(AvatarOf(1), chatDefault.get());  // known from the configured events at start-up
    EXPECT_EQ(AvatarOf(3), chatDefault.get());  // the chat's own map comes before the avatar registry
    EXPECT_EQ(AvatarOf(4), jieAvatar.get());    // a message's own avatar comes first
}

TEST_F(UnplayedGroupChatTest, AvatarRegistryFallbackAReplyOutOfRangeAndClearing) {
    Frames(1);
    ChatEvent late("333", true);
    late.messages = {ChatMessage("路人", "路过", 0, false), ChatMessage("我", "嗯", 0, true)};
    // Added after start-up, when the chat has already collected the speakers of its configured
    // events, so 路人 is unknown to it.
    unplayed->chatEvents.push_back(late);
    unplayed->TriggerChatEvent("333");
    unplayed->TriggerChatEvent("333");  // already triggered: nothing
    EXPECT_EQ(History(), (Lines{"系统|群聊已连接", "路人|路过"}));
    // Neither the chat nor the registry knows 路人, so the registry's default is used. The chat then
    // keeps it in its own map, while the registry gains no entry.
    EXPECT_EQ(AvatarOf(1), managerDefault.get());
    EXPECT_EQ(unplayed->RegisteredAvatar("路人"), managerDefault);
    EXPECT_FALSE(avatars->HasAvatar("路人"));
    EXPECT_EQ(avatars->GetAvatar("老王").avatarSprite->path, "wang");

    // This differs from the table-driven chat, where an index beyond the group leaves the options
    // on screen. Here the choice is closed, but nothing is sent and no minute is spent.
    unplayed->OnMessageOptionSelected(7);  // no such option: answered without a message
    EXPECT_FALSE(unplayed->IsWaitingForPlayerChoice());
    EXPECT_EQ(unplayed->GetSentMessagesCount(), 0);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 0.0f);
    EXPECT_TRUE(OfferedOptions().empty());

    // An empty name and a null sprite are both refused; the second must not wipe out the avatar 阿杰
    // got from the configured event.
    unplayed->RegisterAvatar("", Sprite("x"));
    unplayed->RegisterAvatar("阿杰", nullptr);
    EXPECT_EQ(unplayed->RegisteredAvatar(""), nullptr);
    EXPECT_EQ(unplayed->RegisteredAvatar("阿杰"), jieAvatar);
    unplayed->ClearChatHistory();
    Frames(1);
    EXPECT_EQ(History(), (Lines{"系统|群聊已清空"}));
}
