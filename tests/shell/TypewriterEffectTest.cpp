/*
 * Drives TypewriterEffect, which reveals a label's text one UTF-16 unit every 0.1 s and then
 * raises a completion event, plays a sound and activates the listed objects. The fixture builds
 * one label with the effect, and the tests step the host and compare the visible prefix, the
 * sounds played and the completion count. The first step runs as soon as the effect becomes
 * active, so a text of n units completes n + 1 frames later. Skipping, hiding, stopping and
 * restarting all interrupt this same sequence, and the tests pin down which of them count as
 * completion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/TypewriterEffect.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Clip(const char* path) {
    // Stays non-const until its path is set and is returned as a pointer to const. The tests
    // identify clips by address, so each call yields a distinct sound.
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    return c;
}

// What the label shows to the player.
std::string Shown(const Text* t) {
    // A negative count means no limit. Otherwise the count is in UTF-16 units, and a prefix that
    // would end inside a surrogate pair leaves the character out.
    return t->visibleCharacterCount < 0 ? t->DisplayedText()
                                        : Utf8::Utf16Prefix(t->DisplayedText(), t->visibleCharacterCount);
}

// Holds one label, one hidden Continue node and one effect. The pointers are set by Build, so a
// test that builds again works on the newest scene.
class TypewriterEffectTest : public ::testing::Test {
protected:
    // A label on a canvas with the effect; `configure` runs before the effect wakes up.
    void Build(const std::string& text, const std::function<void(TypewriterEffect&)>& configure = {}) {
        // Typing starts when this batch closes, so the sounds, the completion listener and the
        // caller's settings are all in place before the first step.
        BuildBatch batch;
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Node* line = Node::Create("Line", canvas);
        line->rect = RectTransform::TopLeft(100, 100, 600, 80);
        label = line->AddComponent<Text>(text);
        // The label starts out unclickable. The test that clicks on it still expects a hit, so the
        // effect itself has to make it clickable.
        label->raycastTarget = false;
        Node* next = Node::Create("Continue", canvas);
        next->SetActive(false);
        continueButton = next;
        typer = line->AddComponent<TypewriterEffect>();
        typer->typingSound = typing;
        typer->completeSound = done;
        typer->objectsToEnableOnComplete.emplace_back(next);
        typer->onTypingComplete.Add([this] { ++completions; });
        if (configure) configure(*typer);
    }
    // Sounds played so far, and the last one; -1 and null without a player.
    int Shots() const {
        // The effect creates its player itself, so the pointer may be null. Returning -1 keeps
        // that case apart from a player that has not played yet.
        const AudioSource* a = typer->audioSource.get();
        return a ? a->oneShotCount() : -1;
    }
    const AudioClip* LastShot() const {
        const AudioSource* a = typer->audioSource.get();
        return a ? a->lastOneShot() : nullptr;
    }

    TestHost host;
    std::shared_ptr<const AudioClip> typing = Clip("Audio/SFX/Key");
    std::shared_ptr<const AudioClip> done = Clip("Audio/SFX/Ding");
    Text* label = nullptr;
    Node* continueButton = nullptr;
    TypewriterEffect* typer = nullptr;
    int completions = 0;
};

TEST_F(TypewriterEffectTest, TwoCharactersTakeThreeStepsAndCompleteOnce) {
    Build("你好");
    // Shown at creation: the first step ran at once and showed nothing.
    EXPECT_TRUE(typer->IsTyping());
    EXPECT_EQ(typer->GetFullText(), "你好");
    EXPECT_EQ(Shown(label), "");
    // A step plays the key sound for the character that comes next. The first step therefore shows
    // nothing and already sounds, and the step that shows the last character is silent.
    EXPECT_EQ(Shots(), 1) << "a player is created for the sounds";
    host.Step();
    EXPECT_EQ(Shown(label), "你");
    host.Step();
    EXPECT_EQ(Shown(label), "你好");
    EXPECT_EQ(Shots(), 2) << "no key sound after the last character";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(continueButton->activeSelf());
    host.Step();  // 0.3 s
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(Shown(label), "你好");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(continueButton->activeSelf());
    EXPECT_EQ(LastShot(), done.get());
    EXPECT_EQ(host.log().Count("TypewriterEffect: Line 打字完成"), 1);
    // Once the text is complete, the skip key and further frames must neither raise the event
    // again nor play another sound.
    host.PressKey(Key::Space);
    host.Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Shots(), 3);
}

TEST_F(TypewriterEffectTest, StepsCountUtf16UnitsAndMarksTypeSilently) {
    Build("a 😀,。");  // 6 units: the emoji takes two
    // After three units the count stands in the middle of the emoji, so "a " appears twice in a
    // row. The emoji becomes visible with its second unit.
    const std::vector<std::string> expected = {"", "a", "a ", "a ", "a 😀", "a 😀,", "a 😀,。"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Shown(label), expected[i]) << "step " << i;
        host.Step();
    }
    EXPECT_EQ(completions, 1) << "completes on step 7, after 0.7 s";
    // 'a', the emoji once, and the full-width mark; not the space or the ASCII comma.
    EXPECT_EQ(Shots(), 4);
    EXPECT_EQ(LastShot(), done.get());
}

TEST_F(TypewriterEffectTest, SkippingShowsTheWholeTextAndCompletesOnce) {
    struct Case {
        const char* name;
        std::function<void(TypewriterEffect&)> configure;
        std::function<void(TestHost&)> skip;
        bool skips;
    };
    // Each case gives optional settings, an input and whether it should skip. The last one clicks
    // by position without expecting a hit, because the label need not accept clicks when they may
    // not skip.
    const std::vector<Case> cases = {
        {"space key", {}, [](TestHost& h) { h.PressKey(Key::Space); }, true},
        {"click on the label", {}, [](TestHost& h) { EXPECT_TRUE(h.Click("Canvas/Line")); }, true},
        {"other skip key", [](TypewriterEffect& t) { t.SetSkipKey(Key::Return); },
         [](TestHost& h) { h.PressKey(Key::Return); }, true},
        {"space when another key skips", [](TypewriterEffect& t) { t.SetSkipKey(Key::Return); },
         [](TestHost& h) { h.PressKey(Key::Space); }, false},
        {"click when clicks may not skip", [](TypewriterEffect& t) { t.allowClickToSkip = false; },
         [](TestHost& h) { h.ClickAt(h.CenterOf(h.Find("Canvas/Line"))); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the scenes apart, so the path Canvas/Line names this
        // case's label. The counter belongs to the fixture and has to be reset by hand.
        TestHost fresh;
        completions = 0;
        Build("今晚又要加班到很晚了", c.configure);
        // Two of the ten characters are visible now, so the reveal is under way and far from its
        // end.
        fresh.Step(2);
        c.skip(fresh);
        if (c.skips) {
            EXPECT_FALSE(typer->IsTyping());
            EXPECT_EQ(Shown(label), "今晚又要加班到很晚了");
            EXPECT_EQ(completions, 1);
            EXPECT_TRUE(continueButton->activeSelf());
            EXPECT_EQ(LastShot(), done.get());
            // Skipping again after the end does nothing. The two seconds then outlast the 1.1 s
            // that the whole text would have needed.
            typer->SkipTyping();
            fresh.StepSeconds(2);
            EXPECT_EQ(completions, 1) << "the reveal does not go on after a skip";
        } else {
            EXPECT_TRUE(typer->IsTyping());
            EXPECT_EQ(completions, 0);
        }
    }
}

TEST_F(TypewriterEffectTest, HidingClearsAndShowingTypesFromTheStart) {
    Build("摸鱼");
    host.Step(2);
    EXPECT_EQ(Shown(label), "摸鱼");
    // Hiding ends the reveal without completing it, even though both characters were already
    // visible. The label is emptied, but the effect remembers the full text and types it again
    // when shown.
    label->node()->SetActive(false);
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(label->text(), "");
    host.Step(5);
    EXPECT_EQ(completions, 0) << "a hidden label never completes";
    // Starting on a hidden label is refused with a log message.
    typer->StartTyping();
    EXPECT_TRUE(host.log().Contains("TypewriterEffect: Line 未激活，无法开始打字"));
    label->node()->SetActive(true);
    EXPECT_TRUE(typer->IsTyping());
    EXPECT_EQ(Shown(label), "");
    host.Step();
    EXPECT_EQ(Shown(label), "摸");
}

TEST_F(TypewriterEffectTest, EmptyTextWaitsAndSetTextDoesNotStart) {
    Build("");
    EXPECT_FALSE(typer->IsTyping());
    // SetText stores the new text and clears the label. Typing begins with the explicit restart,
    // which runs its first, empty step at once.
    typer->SetText("下班");
    host.Step(5);
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(label->text(), "");
    typer->RestartTyping();
    host.Step();
    EXPECT_EQ(Shown(label), "下");
    typer->StopTyping();
    host.Step(5);
    EXPECT_EQ(Shown(label), "下") << "stopping keeps what is shown";
    EXPECT_EQ(completions, 0);
    // After a stop, new text also removes the partly shown old one.
    typer->SetText("回家");
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(typer->GetFullText(), "回家");
}

TEST_F(TypewriterEffectTest, CompletionListenerMayTypeAgain) {
    // The restart runs inside the completion event. The effect must have finished its own
    // bookkeeping before it calls listeners, or it would end the reveal just begun.
    Build("嗯", [](TypewriterEffect& t) { t.onTypingComplete.Add([&t] { t.RestartTyping(); }); });
    // One character needs two frames: the first shows it and the second completes.
    host.Step(2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(typer->IsTyping()) << "the listener started a new reveal";
    EXPECT_EQ(Shown(label), "");
    host.Step(2);
    EXPECT_EQ(completions, 2);
}

TEST(TypewriterEffectAloneTest, WithoutALabelItReportsAndStaysIdle) {
    TestHost host;
    Node* n = Node::Create("Plain");
    // No batch is open here, so the effect wakes within this call and reports the missing label
    // immediately. The later calls must then do nothing.
    auto* typer = n->AddComponent<TypewriterEffect>();
    EXPECT_TRUE(host.log().Contains("TypewriterEffect: Plain 上没有文本组件"));
    typer->SetText("你好");
    typer->StartTyping();
    host.Step(3);
    EXPECT_FALSE(typer->IsTyping());
}

}  // namespace
