/*
 * Runs the epilogue as a chain of sequences: Run waits for the session, gathers the facts and
 * plays the chosen lines, then hands over to RollCredits, which ends in Finish. stage_ says which
 * part is running and decides what Skip and ChooseReply may do. Clicks and buttons only set hurry_
 * or chosen_, and the sequences pick these up on a later frame. run_ and roll_ are kept so that
 * Skip can stop the part in progress and start the next.
 */
#include "scenes/EpiloguePlayer.h"

#include <fmt/format.h>

#include <algorithm>

#include "chat/ChatMessageDisplay.h"
#include "chat/ChatTableParser.h"
#include "chat/TableChatMessage.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/io/Resources.h"
#include "platform/media/Speech.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiLayout.h"
#include "scenes/EpilogueFacts.h"
#include "scenes/SoundCues.h"
#include "session/GameSession.h"
#include "shell/AudioManager.h"

using namespace engine;

namespace scenes {
namespace {

constexpr const char* kCharacters = "Data/Chat/Characters";

void PlaySound(const char* id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(id);
}

}  // namespace

void EpiloguePlayer::Awake() {
    ClaimInstance(false);
}

// Speakers are loaded before Run starts, because the lines need playerName_ and the speakers'
// colours and faces. The button callbacks hold a Ref and test it before each call.
void EpiloguePlayer::Start() {
    Ref<EpiloguePlayer> self(this);
    if (Button* b = skipButton.get())
        b->onClick.Add([self] {
            if (self) self->Skip();
        });
    for (std::size_t i = 0; i < replyButtons.size(); ++i)
        if (Button* b = replyButtons[i].get())
            b->onClick.Add([self, i] {
                if (self) self->ChooseReply(static_cast<int>(i));
            });
    HideReplies();
    if (Node* credits = creditsRoot.get()) credits->SetActive(false);
    if (Text* t = typingText.get()) t->SetText("");
    if (Text* t = hintText.get()) t->SetText(chatHint);
    LoadSpeakers();
    run_ = StartSequence(Run());
}

void EpiloguePlayer::Update() {
    if (engine::InputActions::Down(engine::UiAction::Cancel)) Skip();
}

// If the table can't be loaded or parsed the chat still plays: playerName_ keeps its default and
// Post falls back to dark grey names without a face.
void EpiloguePlayer::LoadSpeakers() {
    // The chat's own character table: the same names, colours and faces as on the evening.
    auto text = Resources::LoadText(kCharacters);
    if (!text) return;
    auto table = ChatTableParser::ParseCharacters(text.value(), kCharacters);
    if (!table) return;
    for (const auto& c : table.value().list) {
        if (!c) continue;
        Speaker s;
        s.color = c->nameColor;
        s.isPlayer = c->isPlayer;
        if (!c->avatarPath.empty()) s.avatar = Resources::LoadSprite(c->avatarPath);
        if (c->isPlayer) playerName_ = c->characterName;
        speakers_[c->characterName] = std::move(s);
    }
}

Sequence EpiloguePlayer::Run() {
    // A continued game is restored before its epilogue reads what happened.
    while (session::GameSession::Instance() && session::GameSession::Instance()->IsBusy()) co_await NextFrame();
    // Facts set beforehand are kept as they are when factsGiven is true.
    if (!factsGiven) facts = EpilogueFacts::Gather();
    stage_ = Stage::Chat;
    co_await PlayLines(script.Select(facts));
    if (Text* t = typingText.get()) t->SetText("");
    co_await Wait(pauseBeforeCredits);
    // Started under its own handle instead of awaited here, so Skip can stop the roll through
    // roll_ whether the chat ran out or was skipped.
    roll_ = StartSequence(RollCredits());
}

// Ends when the time is up or hurry_ is set, and clears the flag either way, so one click shortens
// one wait. A flag already set on entry, or a wait of 0 seconds, returns without passing a frame.
Sequence EpiloguePlayer::Wait(float seconds) {
    float waited = 0;
    while (waited < seconds && !hurry_) {
        co_await NextFrame();
        waited += Time::deltaTime();
    }
    hurry_ = false;
}

// Plays the lines in order and calls itself for the lines that follow a picked reply, then goes on
// with the rest. The lines are held by pointer across many frames, so the script they belong to
// must not be changed or moved while this runs.
Sequence EpiloguePlayer::PlayLines(std::vector<const EpilogueScript::Line*> lines) {
    for (const EpilogueScript::Line* line : lines) {
        if (!line->replies.empty()) {
            std::vector<const EpilogueScript::Reply*> offered;
            for (const EpilogueScript::Reply& r : line->replies) offered.push_back(&r);
            if (Text* t = typingText.get()) t->SetText("");
            ShowReplies(line->replies);
            stage_ = Stage::Reply;
            // Cleared before waiting so an earlier pick doesn't answer this question. The index
            // read below must lie within line->replies; ShowReplies sees to that for clicks by
            // hiding the surplus buttons.
            chosen_ = -1;
            while (chosen_ < 0) co_await NextFrame();
            stage_ = Stage::Chat;
            const EpilogueScript::Reply& reply = line->replies[static_cast<std::size_t>(chosen_)];
            HideReplies();
            Post(playerName_, EpilogueScript::Fill(reply.text, facts), true);
            PlaySound(sfx::kReplySent);
            co_await PlayLines(EpilogueScript::Select(reply.then, facts));
            continue;
        }
        // A negative delay means none was given and the time comes from the text's length or
        // content through TypingSeconds; 0 is a real value and posts the line at once.
        const float delay = line->delay >= 0 ? line->delay : EpilogueScript::TypingSeconds(line->text);
        // A line without a sender is a note: it shows no typing caption and makes no sound, but
        // still waits out its delay.
        if (!line->sender.empty()) ShowTyping(line->sender);
        co_await Wait(delay);
        Post(line->sender, EpilogueScript::Fill(line->text, facts), line->sender == playerName_);
        if (!line->sender.empty()) PlaySound(sfx::kMessageIn);
    }
}

void EpiloguePlayer::ShowTyping(const std::string& sender) {
    if (Text* t = typingText.get()) t->SetText(fmt::format("{0} 正在输入…", sender));
}

void EpiloguePlayer::Post(const std::string& sender, const std::string& text, bool player) {
    if (Text* t = typingText.get()) t->SetText("");
    // Spoken before the templates are checked, so a message is announced even when no row can be
    // built for it. The player's own replies are not announced.
    if (!player) engine::Speech::Announce(sender + "：" + text);
    Node* parent = chatContent.get();
    // The player's rows fall back to the common template when they have none of their own.
    const Template& tpl = player && playerTemplate ? playerTemplate : textTemplate;
    if (!parent || !tpl) return;
    Node* entry = tpl.Instantiate(parent);
    if (!entry) return;
    // Counted before it is used as the id below, so the first message gets 1 and never 0.
    ++posted_;
    TableChatMessage m;
    m.messageType = "Text";
    m.content = text;
    m.isPlayerMessage = player;
    if (!sender.empty()) {
        // Any non-zero id: a row of its own, not a note.
        m.messageID = posted_;
        m.sender = sender;
        if (const auto it = speakers_.find(sender); it != speakers_.end()) {
            m.senderColor = it->second.color;
            m.avatar = it->second.avatar;
        } else {
            m.senderColor = Color::FromBytes(60, 60, 60);
        }
    }
    ChatMessageDisplay* display = entry->GetComponent<ChatMessageDisplay>();
    if (!display) display = entry->AddComponent<ChatMessageDisplay>();
    display->SetMessage(m, 0);
    ScrollToBottom();
}

void EpiloguePlayer::ScrollToBottom() {
    StartSequence(ScrollToBottomLater());
}

// A new row has no final height in the frame it is added. This waits for the frame's end, lays out
// the whole tree from the topmost node below the root, and waits once more before scrolling, so
// that the bottom is measured with the new row in it.
Sequence EpiloguePlayer::ScrollToBottomLater() {
    co_await EndOfFrame();
    Node* top = chatContent ? chatContent.get() : node();
    while (top->parent() && !top->parent()->IsRoot()) top = top->parent();
    LayoutRebuilder::RebuildNow(top);
    co_await EndOfFrame();
    if (ScrollView* s = chatScroll.get()) s->SetVerticalNormalizedPosition(0);
}

void EpiloguePlayer::ShowReplies(const std::vector<EpilogueScript::Reply>& replies) {
    for (std::size_t i = 0; i < replyButtons.size(); ++i) {
        Button* b = replyButtons[i].get();
        if (!b) continue;
        // With two replies and three buttons, the third is hidden, even if an earlier question had
        // shown it.
        const bool offered = i < replies.size();
        b->node()->SetActive(offered);
        if (!offered) continue;
        if (Text* label = b->node()->GetComponentInChildren<Text>()) label->SetText(replies[i].text);
    }
}

void EpiloguePlayer::HideReplies() {
    for (const auto& b : replyButtons)
        if (b) b->node()->SetActive(false);
}

void EpiloguePlayer::ChooseReply(int index) {
    // Picks count only while a question is open, so a late click can't change a reply already
    // taken.
    if (stage_ != Stage::Reply || index < 0) return;
    chosen_ = index;
}

// Moves one part forward: from anywhere in the chat to the credits, from the credits to the end.
// The running sequence is stopped first, or it would go on posting lines or moving the roll beside
// the new one.
void EpiloguePlayer::Skip() {
    switch (stage_) {
        case Stage::Waiting:
        case Stage::Chat:
        case Stage::Reply:
            StopSequence(run_);
            HideReplies();
            if (Text* t = typingText.get()) t->SetText("");
            roll_ = StartSequence(RollCredits());
            break;
        case Stage::Credits:
            StopSequence(roll_);
            Finish();
            break;
        case Stage::Done:
            break;
    }
}

// Rebuilds the column from nothing. Empty text stands for a gap, placed before each section and
// before the closing line.
void EpiloguePlayer::BuildCredits() {
    Node* content = creditsContent.get();
    if (!content || !makeCreditLine) return;
    for (const auto& child : content->children()) Destroy(child.get());
    if (!script.creditsTitle.empty()) makeCreditLine(content, script.creditsTitle, true);
    for (const EpilogueScript::CreditSection& s : script.credits) {
        makeCreditLine(content, "", false);
        makeCreditLine(content, s.heading, true);
        for (const std::string& line : EpilogueScript::CreditLines(s, TextMetrics::Current().FontFiles()))
            makeCreditLine(content, line, false);
    }
    if (!script.creditsEnd.empty()) {
        makeCreditLine(content, "", false);
        makeCreditLine(content, script.creditsEnd, true);
    }
}

Sequence EpiloguePlayer::RollCredits() {
    stage_ = Stage::Credits;
    Node* root = creditsRoot.get();
    Node* content = creditsContent.get();
    // With nothing to roll, the epilogue still ends properly instead of staying on the chat.
    if (!root || !content) {
        Finish();
        co_return;
    }
    BuildCredits();
    root->SetActive(true);
    if (Button* b = skipButton.get())
        if (Text* caption = b->node()->GetComponentInChildren<Text>()) caption->SetText(creditsSkipCaption);
    if (Text* t = hintText.get()) t->SetText(creditsHint);
    if (OpacityGroup* fade = creditsFade.get()) fade->alpha = 0;
    // The heights read below come from this layout, so it has to follow BuildCredits and the
    // activation.
    LayoutRebuilder::RebuildNow(root);
    // The roll enters from below the screen's bottom edge and stops when its last line stands in the
    // middle. Canvas y grows downwards: rolling up makes the position smaller.
    const float screen = UiLayout::LocalSize(creditsViewport ? creditsViewport.get() : root).y;
    const float height = UiLayout::LocalSize(content).y;
    float y = screen;
    // For a viewport 984 high and a column of 2000, the roll ends at -(2000 - 492) = -1508, a way
    // of 2492 units or about 36 seconds at 70 a second. A column shorter than half the viewport
    // stops at 0, its top at the viewport's top.
    rollEnd_ = -std::max(0.0f, height - screen / 2);
    content->rect.anchoredPosition.y = y;
    float shown = 0;
    while (y > rollEnd_) {
        co_await NextFrame();
        shown += Time::deltaTime();
        if (OpacityGroup* fade = creditsFade.get()) fade->alpha = std::min(1.0f, shown / fadeSeconds);
        // hurry_ is not cleared inside the loop, so one click keeps the roll at six times its
        // speed to the end. The max stops a long frame from overshooting rollEnd_.
        y = std::max(rollEnd_, y - creditsSpeed * Time::deltaTime() * (hurry_ ? 6.0f : 1.0f));
        content->rect.anchoredPosition.y = y;
    }
    // Cleared before the hold, or the click that sped up the roll would also cut the hold to
    // nothing. A new click during the hold still ends it.
    hurry_ = false;
    // A hurried or short roll can end before the fade has run its time.
    if (OpacityGroup* fade = creditsFade.get()) fade->alpha = 1;
    co_await Wait(holdAtEnd);
    Finish();
}

void EpiloguePlayer::Finish() {
    // The stage is set before the callback, so onFinished runs once even if Skip or Finish is
    // called again from within it.
    if (stage_ == Stage::Done) return;
    stage_ = Stage::Done;
    Log::Info("[Epilogue] finished");
    if (onFinished) onFinished();
}

}  // namespace scenes
