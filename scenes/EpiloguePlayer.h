#pragma once
// Plays the epilogue: the studio's chat after the jam, one message after
// another with the sender "typing" first, a reply the player picks, then the
// credits rolling up, then the title. A click on the chat brings the next
// message at once; the skip button (or Esc) jumps to the credits, and in the
// credits to the title.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/io/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scenes/EpilogueScript.h"

namespace scenes {

class EpiloguePlayer : public engine::Component, public engine::SingleInstance<EpiloguePlayer> {
public:
    enum class Stage { Waiting, Chat, Reply, Credits, Done };

    // Configuration.
    EpilogueScript script;
    engine::Ref<engine::Node> chatContent;
    engine::Ref<engine::ScrollView> chatScroll;
    engine::Ref<engine::Text> typingText;
    std::vector<engine::Ref<engine::Button>> replyButtons;
    engine::Ref<engine::Button> skipButton;
    // What the player can do now: one caption for the chat, one for the roll.
    engine::Ref<engine::Text> hintText;
    std::string chatHint, creditsHint;
    // The roll's curtain fades in over this many seconds.
    engine::Ref<engine::OpacityGroup> creditsFade;
    float fadeSeconds = 1.2f;
    engine::Ref<engine::Node> creditsRoot;
    engine::Ref<engine::Node> creditsContent;
    // What the roll moves in (creditsRoot when not set).
    engine::Ref<engine::Node> creditsViewport;
    engine::Template textTemplate;
    engine::Template playerTemplate;
    // Makes one line of the roll under creditsContent: heading or not.
    std::function<void(engine::Node* parent, const std::string& text, bool heading)> makeCreditLine;
    // The title when the roll is over (the game's way back); null: nothing happens.
    std::function<void()> onFinished;
    // The skip button's caption once the roll runs.
    std::string creditsSkipCaption = "回到标题";
    float creditsSpeed = 70;  // canvas units a second
    float pauseBeforeCredits = 2.5f;
    float holdAtEnd = 3.0f;

    // Facts the lines are chosen by; gathered when the chat begins unless a test set them.
    EpilogueFactMap facts;
    bool factsGiven = false;

    Stage stage() const { return stage_; }
    // Messages posted so far (the notes included).
    int postedCount() const { return posted_; }
    // A click on the chat: the message being typed shows now.
    void Hurry() { hurry_ = true; }
    // The chat to the credits; the credits to the title.
    void Skip();
    void ChooseReply(int index);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Speaker {
        engine::Color color = engine::Color::FromBytes(60, 60, 60);
        std::shared_ptr<const engine::Sprite> avatar;
        bool isPlayer = false;
    };

    engine::Sequence Run();
    engine::Sequence PlayLines(std::vector<const EpilogueScript::Line*> lines);
    engine::Sequence Wait(float seconds);
    engine::Sequence RollCredits();
    void BuildCredits();
    void Post(const std::string& sender, const std::string& text, bool player);
    void ShowTyping(const std::string& sender);
    void ScrollToBottom();
    engine::Sequence ScrollToBottomLater();
    void ShowReplies(const std::vector<EpilogueScript::Reply>& replies);
    void HideReplies();
    void Finish();
    void LoadSpeakers();

    Stage stage_ = Stage::Waiting;
    bool hurry_ = false;
    int posted_ = 0;
    int chosen_ = -1;
    float rollEnd_ = 0;
    engine::SequenceHandle run_;
    engine::SequenceHandle roll_;
    std::map<std::string, Speaker, std::less<>> speakers_;
    std::string playerName_ = "我";
};

}  // namespace scenes
