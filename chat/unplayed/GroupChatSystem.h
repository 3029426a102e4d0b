#pragma once
// Not played: the game's chat is GroupChatSystem_TableBased (chat/), which the
// desktop builds. This one is built only by its tests. It is the older
// group-chat window: its events are configured in the scene and start when the
// clock fires the time point of the same name; consecutive messages are grouped
// by who sends them; avatars come by sender name.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "chat/unplayed/ChatEvent.h"
#include "chat/unplayed/ChatMessage.h"
#include "chat/unplayed/MessageGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"
#include "platform/io/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

class GroupChatSystem : public engine::Component {
public:
    // Scene configuration.
    engine::Ref<engine::Node> chatWindow;
    engine::Ref<engine::Node> chatContentParent;
    engine::Ref<engine::ScrollView> chatScrollRect;
    engine::Ref<engine::Node> newMessageIndicator;
    engine::Ref<engine::Animator> newMessageAnimator;
    std::vector<engine::Ref<engine::Button>> messageOptionButtons;
    engine::Template textMessageTemplate;
    engine::Template imageMessageTemplate;
    engine::Template playerMessageTemplate;
    std::shared_ptr<const engine::Sprite> defaultAvatar;
    std::shared_ptr<const engine::Sprite> playerAvatar;
    std::shared_ptr<const engine::Sprite> systemAvatar;
    std::vector<ChatEvent> chatEvents;
    float messageSpacing = 10;
    float avatarSize = 50;
    float maxMessageWidth = 400;
    engine::Color playerMessageColor{0.07f, 0.47f, 0.92f, 1};
    engine::Color systemMessageColor{0.5f, 0.5f, 0.5f, 1};

    engine::Event<int> OnMessageSent;
    engine::Event<const std::string&> OnChatEventTriggered;

    void Start() override;
    void OnDestroy() override;

    // The same as the clock firing the time point of that name.
    void TriggerChatEvent(const std::string& eventName) { OnTimeEventTriggered(eventName); }
    void OpenChatWindow();
    void CloseChatWindow();
    int GetSentMessagesCount() const { return sentMessagesCount_; }
    // A conversation is under way: groups are playing or a reply is on offer.
    bool IsProcessingGroup() const { return processingGroup_; }
    bool IsWaitingForPlayerChoice() const { return waitingForPlayerChoice_; }
    void ClearChatHistory();
    std::string GetDebugInfo() const;
    void RegisterAvatar(const std::string& characterName, std::shared_ptr<const engine::Sprite> avatarSprite);
    // The avatar kept for a sender's name; null if none is.
    std::shared_ptr<const engine::Sprite> RegisteredAvatar(const std::string& characterName) const {
        const auto it = avatars_.find(characterName);
        return it == avatars_.end() ? nullptr : it->second;
    }

    // Reply button `optionIndex` was clicked.
    void OnMessageOptionSelected(int optionIndex);

private:
    void OnTimeEventTriggered(const std::string& eventName);
    static std::vector<std::shared_ptr<MessageGroup>> GroupMessages(const ChatEvent& chatEvent);
    void StartQueueProcessing();
    engine::Sequence ProcessMessageQueue();
    engine::Sequence PlayNonPlayerGroup(std::shared_ptr<MessageGroup> group);
    void ShowMessageOptions(const MessageGroup& group);
    void HideOptionButtons();
    void DisplayMessage(const ChatMessage& message);
    std::shared_ptr<const engine::Sprite> AvatarFor(const ChatMessage& message);
    void SizeText(engine::Text& label) const;
    void AddSystemMessage(const std::string& text);
    engine::Sequence RefreshLayoutSequence();
    void RemoveEntries();

    std::deque<std::shared_ptr<MessageGroup>> messageGroupQueue_;
    std::vector<engine::Ref<engine::Node>> historyEntries_;
    int sentMessagesCount_ = 0;
    bool processingGroup_ = false;
    bool waitingForPlayerChoice_ = false;
    std::shared_ptr<MessageGroup> currentPlayerChoiceGroup_;
    // Registered avatars by character name.
    std::unordered_map<std::string, std::shared_ptr<const engine::Sprite>> avatars_;

    engine::EventToken scheduledToken_;
    std::vector<engine::EventToken> buttonTokens_;
};
