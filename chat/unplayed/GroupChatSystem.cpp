/*
 * Plays scene-configured conversations when the clock announces an event name. The event's
 * messages are split into groups and queued; a coroutine plays other characters' groups with their
 * delays and stops at a reply group until a button click resumes it. processingGroup_ and
 * waitingForPlayerChoice_ decide whether newly queued groups start the coroutine or wait for it.
 * Messages reach the history through DisplayMessage, which also raises the new-message indicator
 * while the window is hidden. Start must run first, since it fills the avatar table and connects
 * the buttons and clock.
 */
#include "chat/unplayed/GroupChatSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "chat/unplayed/AvatarManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "shell/TimeManager.h"

using engine::Log;
using engine::Node;
using engine::Ref;
using engine::Sequence;

namespace {

// Null when either the path or the component is absent, so callers can skip parts a template
// lacks. The entry itself must not be null.
template <class T>
T* Part(Node* entry, const char* path) {
    Node* n = entry->FindChild(path);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace

// Avatars come first and old entries go before the greeting is added, because that greeting is
// itself a displayed entry needing an avatar.
void GroupChatSystem::Start() {
    messageGroupQueue_.clear();
    historyEntries_.clear();

    avatars_.clear();
    const auto& player = playerAvatar ? playerAvatar : defaultAvatar;
    avatars_["我"] = player;
    avatars_["玩家"] = player;
    avatars_["系统"] = systemAvatar ? systemAvatar : defaultAvatar;
    // The first message of a sender settles the table entry, even if that means defaultAvatar. A
    // later message's own avatar still applies to that message through AvatarFor.
    for (const ChatEvent& e : chatEvents)
        for (const ChatMessage& m : e.messages)
            if (!m.sender.empty() && !avatars_.contains(m.sender))
                avatars_[m.sender] = m.avatar ? m.avatar : defaultAvatar;

    RemoveEntries();
    const Ref<GroupChatSystem> self(this);
    for (std::size_t i = 0; i < messageOptionButtons.size(); ++i) {
        engine::Button* button = messageOptionButtons[i].get();
        // A missing button gets an empty token, keeping token positions equal to button positions.
        // The captured i is also the option index that ShowMessageOptions uses.
        buttonTokens_.push_back(button ? button->onClick.Add([self, i] {
            if (self) self->OnMessageOptionSelected(static_cast<int>(i));
        })
                                       : engine::EventToken{});
        if (button) button->node()->SetActive(false);
    }
    AddSystemMessage("群聊已连接");
    Log::Info("群聊系统初始化完成");
    if (TimeManager* clock = TimeManager::Instance())
        scheduledToken_ = clock->OnScheduledEvent.Add([self](const std::string& name) {
            if (self) self->OnTimeEventTriggered(name);
        });
}

void GroupChatSystem::OnDestroy() {
    // The clock outlives the desktop scene; leave no listener behind on it.
    if (TimeManager* clock = TimeManager::Instance(); clock && scheduledToken_)
        clock->OnScheduledEvent.Remove(scheduledToken_);
}

// Picks the first untriggered event of this name. If two share a name, the first announcement
// plays the earlier one and the second announcement the later one.
void GroupChatSystem::OnTimeEventTriggered(const std::string& eventName) {
    const auto e = std::find_if(chatEvents.begin(), chatEvents.end(),
                                [&](const ChatEvent& c) { return c.eventName == eventName && !c.isTriggered; });
    if (e == chatEvents.end()) return;
    e->isTriggered = true;
    const auto groups = GroupMessages(*e);
    messageGroupQueue_.insert(messageGroupQueue_.end(), groups.begin(), groups.end());
    // When a run is under way its loop reaches the new groups by itself; when a reply is awaited,
    // OnMessageOptionSelected continues the queue. Starting here in either case would put two
    // coroutines on one queue.
    if (!processingGroup_ && !waitingForPlayerChoice_) StartQueueProcessing();
    OnChatEventTriggered.Invoke(eventName);
    Log::Info("触发聊天事件：{0}，生成 {1} 个消息组", eventName, groups.size());
}

// Starts a new group whenever the kind of message changes. Two lines from others, two player lines
// and one more from others give three groups; the two player lines become alternative replies, not
// successive messages.
std::vector<std::shared_ptr<MessageGroup>> GroupChatSystem::GroupMessages(const ChatEvent& chatEvent) {
    std::vector<std::shared_ptr<MessageGroup>> groups;
    for (const ChatMessage& m : chatEvent.messages) {
        const MessageGroupType type =
            m.isPlayerMessage ? MessageGroupType::PlayerChoiceGroup : MessageGroupType::NonPlayerGroup;
        if (groups.empty() || groups.back()->groupType != type) groups.push_back(std::make_shared<MessageGroup>(type));
        groups.back()->messages.push_back(m);
    }
    return groups;
}

void GroupChatSystem::StartQueueProcessing() {
    StartSequence(ProcessMessageQueue());
}

// Leaves processingGroup_ true when it stops for a reply, so the conversation still counts as
// under way. Groups are popped before they play, and the local shared pointer keeps the current
// one alive across the wait.
Sequence GroupChatSystem::ProcessMessageQueue() {
    processingGroup_ = true;
    while (!messageGroupQueue_.empty()) {
        if (waitingForPlayerChoice_) co_return;
        const std::shared_ptr<MessageGroup> group = messageGroupQueue_.front();
        messageGroupQueue_.pop_front();
        if (group->groupType == MessageGroupType::PlayerChoiceGroup) {
            currentPlayerChoiceGroup_ = group;
            waitingForPlayerChoice_ = true;
            ShowMessageOptions(*group);
            co_return;
        }
        if (group->groupType == MessageGroupType::NonPlayerGroup) co_await PlayNonPlayerGroup(group);
    }
    if (!waitingForPlayerChoice_) processingGroup_ = false;
}

// Takes the pointer by value so the suspended coroutine owns the group. Delays add up: 2 and 3
// seconds show the messages at 2 and 5 seconds. Zero or negative delays don't wait.
Sequence GroupChatSystem::PlayNonPlayerGroup(std::shared_ptr<MessageGroup> group) {
    for (std::size_t i = 0; i < group->messages.size(); ++i) {
        if (group->messages[i].delay > 0) co_await engine::WaitSeconds(group->messages[i].delay);
        DisplayMessage(group->messages[i]);
    }
    group->isProcessed = true;
    Log::Info("非玩家消息组处理完成，包含 {0} 条消息", group->messages.size());
}

// Button i carries option i, matching the index captured in Start. With three buttons and two
// options, the third button is hidden.
void GroupChatSystem::ShowMessageOptions(const MessageGroup& group) {
    if (group.messages.empty()) return;
    for (std::size_t i = 0; i < messageOptionButtons.size(); ++i) {
        engine::Button* button = messageOptionButtons[i].get();
        if (!button) continue;
        if (i < group.messages.size()) {
            if (auto* label = button->node()->GetComponentInChildren<engine::Text>(true))
                label->SetText(group.messages[i].content);
            button->node()->SetActive(true);
        } else {
            button->node()->SetActive(false);
        }
    }
    Log::Info("显示玩家选择组，{0} 个选项", group.messages.size());
}

void GroupChatSystem::HideOptionButtons() {
    for (const auto& button : messageOptionButtons)
        if (button) button->node()->SetActive(false);
}

void GroupChatSystem::OnMessageOptionSelected(int optionIndex) {
    // A click with no reply on offer does nothing, so a second click can't send twice.
    if (!currentPlayerChoiceGroup_) return;
    HideOptionButtons();
    // This copy keeps the group, and the chosen reference into it, alive after the member is
    // cleared below.
    const std::shared_ptr<MessageGroup> group = currentPlayerChoiceGroup_;
    if (optionIndex >= 0 && static_cast<std::size_t>(optionIndex) < group->messages.size()) {
        const ChatMessage& chosen = group->messages[static_cast<std::size_t>(optionIndex)];
        DisplayMessage(chosen);
        // waitingForPlayerChoice_ is still true here, so an event arriving during this call only
        // joins the queue; the queue test at the end then picks it up.
        if (TimeManager* clock = TimeManager::Instance()) clock->AddTime(1);
        sentMessagesCount_ += 1;
        OnMessageSent.Invoke(sentMessagesCount_);
        Log::Info("发送消息：{0}，当前计数：{1}", chosen.content, sentMessagesCount_);
    }
    // Reached for an out-of-range index too: nothing is sent or counted, but the offer closes and
    // the conversation moves on.
    group->isProcessed = true;
    waitingForPlayerChoice_ = false;
    currentPlayerChoiceGroup_ = nullptr;
    if (messageGroupQueue_.empty())
        processingGroup_ = false;
    else
        StartQueueProcessing();
}

// The message's own avatar wins, then the table, then AvatarManager. An answer from the manager is
// cached, so later changes there don't show for that sender unless RegisterAvatar replaces the
// entry here.
std::shared_ptr<const engine::Sprite> GroupChatSystem::AvatarFor(const ChatMessage& message) {
    if (message.avatar) return message.avatar;
    if (auto known = avatars_.find(message.sender); known != avatars_.end()) return known->second;
    if (const AvatarManager* avatars = AvatarManager::Instance()) {
        auto sprite = avatars->GetAvatar(message.sender).avatarSprite;
        avatars_[message.sender] = sprite;
        return sprite;
    }
    return defaultAvatar;
}

// Caps the width and takes the height measured for that limit. With a maximum of 300, a preferred
// width of 120 stays 120 while 420 becomes 300. The label is rebuilt before its parent, whose
// layout can depend on the new size.
void GroupChatSystem::SizeText(engine::Text& label) const {
    label.wordWrap = true;
    label.overflow = engine::TextOverflow::Truncate;
    const engine::Vector2 preferred = label.PreferredSize(maxMessageWidth);
    Node* n = label.node();
    n->rect.sizeDelta = {std::min(preferred.x, maxMessageWidth), preferred.y};
    engine::LayoutRebuilder::RebuildNow(n);
    if (Node* parent = n->parent(); parent && !parent->IsRoot()) engine::LayoutRebuilder::RebuildNow(parent);
}

// The image template takes precedence over the player one. A message whose special template is
// unset falls through to the next fitting branch, ending at plain text. If no entry results,
// history and indicator stay untouched. The delay isn't read here; callers wait beforehand.
void GroupChatSystem::DisplayMessage(const ChatMessage& message) {
    const auto avatar = AvatarFor(message);
    Node* entry = nullptr;
    // Captures entry by reference because it is assigned later; call this only after the null
    // check.
    const auto setAvatar = [&] {
        if (auto* image = Part<engine::Image>(entry, "AvatarImage"); image && avatar) {
            image->sprite = avatar;
            image->color = engine::Color::White();
        }
    };
    if (message.isImageMessage && imageMessageTemplate) {
        entry = imageMessageTemplate.Instantiate(chatContentParent.get());
        if (entry) {
            setAvatar();
            if (auto* sender = Part<engine::Text>(entry, "GameObject/SenderText")) {
                sender->SetText(message.sender);
                if (message.isPlayerMessage) sender->color = playerMessageColor;
            }
            if (auto* picture = Part<engine::Image>(entry, "GameObject/MessageImage"); picture && message.image) {
                picture->sprite = message.image;
                engine::LayoutRebuilder::RebuildNow(entry);
            }
        }
    } else if (message.isPlayerMessage && playerMessageTemplate) {
        entry = playerMessageTemplate.Instantiate(chatContentParent.get());
        if (entry) {
            setAvatar();
            if (auto* sender = Part<engine::Text>(entry, "GameObject/SenderText")) {
                // The player template shows this fixed name whatever sender the message carries.
                sender->SetText("我");
                sender->color = playerMessageColor;
            }
            if (auto* content = Part<engine::Text>(entry, "GameObject/ContentText")) {
                content->SetText(message.content);
                content->color = playerMessageColor;
                SizeText(*content);
            }
        }
    } else if (textMessageTemplate) {
        entry = textMessageTemplate.Instantiate(chatContentParent.get());
        if (entry) {
            setAvatar();
            if (auto* sender = Part<engine::Text>(entry, "GameObject/SenderText")) {
                sender->SetText(message.sender);
                if (message.sender == "系统") sender->color = systemMessageColor;
            }
            if (auto* content = Part<engine::Text>(entry, "GameObject/ContentText")) {
                content->SetText(message.content);
                SizeText(*content);
            }
        }
    }
    if (entry) {
        historyEntries_.emplace_back(entry);
        StartSequence(RefreshLayoutSequence());
        // Tests the whole hierarchy, so a window hidden by a parent also raises the indicator.
        // With no window set, nothing is raised.
        if (Node* window = chatWindow.get(); window && !window->activeInHierarchy()) {
            if (newMessageIndicator) newMessageIndicator->SetActive(true);
            if (newMessageAnimator) newMessageAnimator->SetBool("Blink", true);
        }
    }
    Log::Info("显示消息：" + message.sender + " - " + message.content);
}

void GroupChatSystem::AddSystemMessage(const std::string& text) {
    DisplayMessage(ChatMessage("系统", text, 0, false));
}

// Waits for the end of the frame so the rebuild covers entries added during it, then climbs to the
// highest ancestor below the root.
Sequence GroupChatSystem::RefreshLayoutSequence() {
    co_await engine::EndOfFrame();
    Node* top = chatContentParent ? chatContentParent.get() : node();
    while (top->parent() && !top->parent()->IsRoot()) top = top->parent();
    engine::LayoutRebuilder::RebuildNow(top);
}

void GroupChatSystem::OpenChatWindow() {
    if (chatWindow) chatWindow->SetActive(true);
    if (newMessageIndicator) newMessageIndicator->SetActive(false);
    if (newMessageAnimator) newMessageAnimator->SetBool("Blink", false);
    StartSequence(RefreshLayoutSequence());
    Log::Info("打开群聊窗口");
}

void GroupChatSystem::CloseChatWindow() {
    if (chatWindow) chatWindow->SetActive(false);
    Log::Info("关闭群聊窗口");
}

// Destroys only the nodes; callers clear historyEntries_ themselves.
void GroupChatSystem::RemoveEntries() {
    if (chatContentParent)
        for (const auto& child : chatContentParent->children()) engine::Destroy(child.get());
}

// The notice is added last so it survives as the first entry of the new history. Queued groups,
// triggered flags and the sent count are kept.
void GroupChatSystem::ClearChatHistory() {
    RemoveEntries();
    historyEntries_.clear();
    AddSystemMessage("群聊已清空");
}

std::string GroupChatSystem::GetDebugInfo() const {
    const auto flag = [](bool b) { return b ? "True" : "False"; };
    return fmt::format("消息组队列: {0} | ", messageGroupQueue_.size()) +
           fmt::format("处理中: {0} | ", flag(processingGroup_)) +
           fmt::format("等待选择: {0} | ", flag(waitingForPlayerChoice_)) +
           fmt::format("已发送: {0}", sentMessagesCount_);
}

// Replaces the table entry for later messages; entries already shown keep their picture. Register
// after Start, which clears the table.
void GroupChatSystem::RegisterAvatar(const std::string& characterName,
                                     std::shared_ptr<const engine::Sprite> avatarSprite) {
    if (!characterName.empty() && avatarSprite) avatars_[characterName] = std::move(avatarSprite);
}
