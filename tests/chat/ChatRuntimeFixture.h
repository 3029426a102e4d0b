/*
 * Lets a chat test run the group chat on table files written for it. SetUp puts the tables and one
 * picture into the temporary folder, BuildScene creates the nodes and wires them to the runtime,
 * and the test then steps time with Frames, which is when start-up and messages happen. Tests act
 * through Click and read the outcome with History and OfferedOptions. The pointers kept here own
 * nothing: NewWorld leaves them dangling until the next BuildScene sets them again.
 */
#pragma once
// A desktop-like scene for the chat runtimes: clock, game manager, chat tables,
// a chat window with a scroll view, three reply buttons, the new-message sign
// and the two info labels.
#include <string>
#include <vector>

#include "chat/ChatDataManager.h"
#include "chat/ChatMessageDisplay.h"
#include "chat/ChatMessageTemplates.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"
#include "tests/chat/ChatFixture.h"

namespace chat_test {

inline const char* kCharacters =
    "id,name,avatar,color,isPlayer\n"
    "1,我,,#1177EE,true\n"
    "2,小美,,#FF0000,false\n"
    "3,老王,,#00FF00,false\n"
    "5,系统,,#888888,false\n";
// Events 3 to 5 hold the edge cases and lie at 50 and later, out of reach of tests that only play
// the first two: no groups at all, a single reply group, and a group without messages followed by
// a usable one.
inline const char* kEvents =
    "id,name,time,auto,groups\n"
    "1,开场,0,true,\"1,2,3\"\n"
    "2,第二场,1,true,\"4,5\"\n"
    "3,空事件,50,true,\n"
    "4,多选,60,true,6\n"
    "5,空回复,70,true,\"7,8\"\n";
// A range such as 9-13 stands for every ID in it, here five replies for a scene with three
// buttons.
inline const char* kGroups =
    "id,type,messages\n"
    "1,NonPlayerGroup,\"1,2\"\n"
    "2,PlayerChoiceGroup,\"3,4\"\n"
    "3,NonPlayerGroup,5\n"
    "4,NonPlayerGroup,6\n"
    "5,PlayerChoiceGroup,\"7,8\"\n"
    "6,PlayerChoiceGroup,9-13\n"
    "7,PlayerChoiceGroup,900-901\n"  // none of these messages exist
    "8,NonPlayerGroup,14\n";
// Message 2 has a delay of 1, which leaves tests time to save while it is pending. Message 5 names
// its picture without an extension; the path must match the one SetUp gives to WritePng, which
// appends .png.
inline const char* kMessages =
    "id,sender,content,delay,type,image,isPlayer,note\n"
    "1,2,大家好,0,Text,,false,\n"
    "2,3,晚上好,1,Text,,false,\n"
    "3,1,你们好,0,Text,,true,\n"
    "4,1,我先走了,2,Text,,true,\n"
    "5,2,看图,0,Image,Images/pic,false,\n"
    "6,3,第二场开始,0,Text,,false,\n"
    "7,1,好,0,Text,,true,\n"
    "8,1,不好,0,Text,,true,\n"
    "9,1,选项一,0,Text,,true,\n"
    "10,1,选项二,0,Text,,true,\n"
    "11,1,选项三,0,Text,,true,\n"
    "12,1,选项四,0,Text,,true,\n"
    "13,1,选项五,0,Text,,true,\n"
    "14,2,空回复之后,0,Text,,false,\n";

}  // namespace chat_test

class ChatRuntimeFixture : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        ChatMessageTemplates::Register();
        WriteTables(chat_test::kCharacters, chat_test::kEvents, chat_test::kGroups, chat_test::kMessages);
        WritePng("Images/pic", 16, 12);
    }

    // Builds the scene; `configure` adjusts the runtime before its first frame.
    template <class F>
    void BuildScene(F configure) {
        using namespace engine;
        // Stays open until the function returns, so all the wiring and configure fall inside one
        // batch.
        BuildBatch batch;
        BuildManagersAndWindow();
        chat = Node::Create("GroupChat")->AddComponent<GroupChatSystem_TableBased>();
        chat->chatWindow = window;
        chat->chatContentParent = content;
        chat->chatScrollRect = scroll;
        chat->newMessageIndicator = indicator;
        chat->newMessageAnimator = animator;
        for (Button* b : buttons) chat->messageOptionButtons.emplace_back(b);
        chat->timeInfoText = timeText;
        chat->eventInfoText = eventText;
        // The templates are found by name, which relies on the Register call in SetUp.
        chat->textMessageTemplate = Template::Find(ChatMessageTemplates::kTextMessage);
        chat->imageMessageTemplate = Template::Find(ChatMessageTemplates::kImageMessage);
        chat->playerMessageTemplate = Template::Find(ChatMessageTemplates::kPlayerMessage);
        configure(*chat);
    }
    void BuildScene() {
        BuildScene([](GroupChatSystem_TableBased&) {});
    }

    // Clock, game manager, chat tables and the chat window's elements (inside the caller's batch).
    void BuildManagersAndWindow() {
        using namespace engine;
        Node* managers = Node::Create("Managers");
        clock = managers->AddComponent<TimeManager>();
        game = managers->AddComponent<GameManager>();
        loader = Node::Create("ChatData")->AddComponent<ChatDataManager>();

        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        window = canvas->CreateChild("ChatWindow");
        window->rect = RectTransform::Stretch();
        Node* scrollNode = window->CreateChild("Scroll");
        scrollNode->rect = RectTransform::TopLeft(0, 0, 700, 100);
        scroll = scrollNode->AddComponent<ScrollView>();
        content = scrollNode->CreateChild("Content");
        content->rect.anchorMin = {0, 0};
        content->rect.anchorMax = {1, 0};
        content->rect.pivot = {0, 0};
        content->rect.sizeDelta = {0, 0};
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        column->controlChildHeight = false;
        content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = content;
        // A test may build a second scene after NewWorld. Without this the vector would still lead
        // with buttons of the dropped world, and Click(0) would reach one of them.
        buttons.clear();
        for (int i = 0; i < 3; ++i) {
            Node* b = window->CreateChild("Option" + std::to_string(i));
            b->AddComponent<Image>();
            buttons.push_back(b->AddComponent<Button>());
            b->CreateChild("Label")->AddComponent<Text>();
        }
        indicator = canvas->CreateChild("NewMessage");
        indicator->SetActive(false);
        animator = indicator->AddComponent<Animator>();
        timeText = canvas->CreateChild("Time")->AddComponent<Text>();
        eventText = canvas->CreateChild("Event")->AddComponent<Text>();
    }

    // "sender|content" of each entry ("[图]" for a picture), hidden ones too when asked.
    std::vector<std::string> History(bool visibleOnly = true) const {
        std::vector<std::string> out;
        for (const auto& child : content->children()) {
            // A destroyed entry can still be among the children, so it is skipped even when hidden
            // ones are asked for.
            if (child->IsDestroyed() || (visibleOnly && !child->activeSelf())) continue;
            const auto* d = child->GetComponent<ChatMessageDisplay>();
            // The sender is read from its text component whether or not that is shown, so the
            // player's lines give 我 although their name is hidden.
            const engine::Text* sender = d ? d->senderText.get() : nullptr;
            const engine::Text* text = d ? d->contentText.get() : nullptr;
            const engine::Image* picture = d ? d->messageImage.get() : nullptr;
            const bool showsPicture = picture && picture->node() && picture->node()->activeSelf();
            out.push_back((sender ? sender->text() : "?") + "|" + (showsPicture ? "[图]" : text ? text->text() : "?"));
        }
        return out;
    }
    // The texts come in button order with hidden buttons left out, so a position here matches the
    // index for Click as long as the shown buttons come first.
    std::vector<std::string> OfferedOptions() const {
        std::vector<std::string> out;
        for (engine::Button* b : buttons)
            if (b->node()->activeSelf())
                out.push_back(b->node()->FindChild("Label")->GetComponent<engine::Text>()->text());
        return out;
    }
    // Runs the handlers directly, without looking at whether the button is shown. i must be 0 to
    // 2, as the index is not checked.
    void Click(int i) { buttons[static_cast<std::size_t>(i)]->onClick.Invoke(); }

    TimeManager* clock = nullptr;
    GameManager* game = nullptr;
    ChatDataManager* loader = nullptr;
    GroupChatSystem_TableBased* chat = nullptr;
    engine::Node* window = nullptr;
    // Hides the temporary folder of the same name in ChatFixture; Write still uses the folder,
    // since it is a member of the base.
    engine::Node* content = nullptr;
    engine::ScrollView* scroll = nullptr;
    std::vector<engine::Button*> buttons;
    engine::Node* indicator = nullptr;
    engine::Animator* animator = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* eventText = nullptr;
};
