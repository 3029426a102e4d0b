/*
 * Types out a label's text step by step and reports when all of it is shown. Awake moves the text
 * from the label into fullText, OnEnable or StartTyping starts the Reveal sequence, and the
 * sequence's end, the skip key or a click leads to Complete. Whatever starts, stops or replaces
 * the text first stops the sequence in typingSequence, so two never write to the label at once.
 * isActive follows enabling and gates the start, while isTyping gates skipping.
 */
#include "shell/TypewriterEffect.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

using engine::Log;

namespace {

// Unicode white space (separators and the ASCII/Latin-1 controls that act as space).
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Spaces and the ASCII sentence marks type silently; full-width marks do click.
bool TypesSilently(char32_t c) {
    return IsWhiteSpace(c) || c == '.' || c == ',' || c == '!' || c == '?';
}

}  // namespace

std::string TypewriterEffect::Name() const {
    return node() ? node()->name : std::string();
}

void TypewriterEffect::Awake() {
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) {
        Log::Error("TypewriterEffect: " + Name() + " 上没有文本组件");
        return;
    }
    textComponent = label;
    fullText = label->text();
    // Only after the text has been copied to fullText, which is its sole source from here on.
    ClearLabel();
    if (allowClickToSkip) label->raycastTarget = true;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // A player that was assigned wins, then one already on this object; a new one is added only if
    // a sound is set by now.
    if (!audioSource && (typingSound || completeSound)) audioSource = node()->AddComponent<engine::AudioSource>();
}

void TypewriterEffect::OnEnable() {
    isActive = true;
    if (autoStartWhenShown && !fullText.empty()) StartTyping();
}

void TypewriterEffect::OnDisable() {
    isActive = false;
    // Hiding abandons the text without completing it; with autoStartWhenShown, the next showing
    // types it from the beginning.
    StopSequence(typingSequence);
    isTyping = false;
    ClearLabel();
}

void TypewriterEffect::Update() {
    if (isActive && isTyping && engine::Input::GetKeyDown(skipKey)) SkipTyping();
}

std::uint32_t TypewriterEffect::PointerMask() const {
    return allowClickToSkip && isTyping ? engine::kPointerClick : engine::kPointerNone;
}

void TypewriterEffect::OnPointerClick(const engine::PointerEventData&) {
    if (allowClickToSkip && isTyping) SkipTyping();
}

void TypewriterEffect::StartTyping() {
    if (!isActive) {
        Log::Warning("TypewriterEffect: " + Name() + " 未激活，无法开始打字");
        return;
    }
    if (!textComponent) return;
    StopSequence(typingSequence);
    ClearLabel();
    typingSequence = StartSequence(Reveal());
}

// Does not call Complete, so no listener runs and no object is enabled.
void TypewriterEffect::StopTyping() {
    StopSequence(typingSequence);
    isTyping = false;
}

void TypewriterEffect::RestartTyping() {
    StopTyping();
    StartTyping();
}

void TypewriterEffect::SkipTyping() {
    if (!isTyping) return;
    StopSequence(typingSequence);
    // A count of -1 lifts the limit and shows the whole text.
    ShowUnits(-1);
    // Cleared before Complete, so that a listener which starts typing anew does not have its state
    // overwritten.
    isTyping = false;
    Complete();
}

void TypewriterEffect::SetText(const std::string& text) {
    fullText = text;
    StopSequence(typingSequence);
    isTyping = false;
    ClearLabel();
}

void TypewriterEffect::SetAllowClickToSkip(bool allow) {
    allowClickToSkip = allow;
    if (engine::Text* label = textComponent.get()) label->raycastTarget = allow;
}

engine::Sequence TypewriterEffect::Reveal() {
    // The label holds the whole text and shows a growing part of it, so rich
    // tags never show half-typed and lines do not re-wrap as the text grows.
    // Steps count UTF-16 units of the shown text; a character outside the
    // basic plane appears whole on its second unit.
    std::vector<char32_t> startsAt;  // the character beginning at each unit, 0 on a second half
    // One entry per UTF-16 unit: "A" followed by a character outside the basic plane gives three
    // entries, A, that character and 0, so n is 3.
    if (engine::Text* label = textComponent.get()) {
        label->SetText(fullText);
        label->visibleCharacterCount = 0;
        for (char32_t c : engine::Utf8::Decode(label->DisplayedText())) {
            startsAt.push_back(c);
            if (engine::Utf8::Utf16Units(c) == 2) startsAt.push_back(0);
        }
    }
    const int n = static_cast<int>(startsAt.size());
    // Runs from 0 to n with a wait after each step. For two units it shows 0, 1 and 2 of them and
    // completes at i = 3, so the full text stands for one step before completion.
    for (int i = 0;; ++i) {
        if (i == 0) isTyping = true;
        if (i > n) {
            isTyping = false;
            typingSequence = {};  // a completion listener may start typing anew
            Complete();
            co_return;
        }
        if (!isActive) {
            ClearLabel();
            co_return;
        }
        ShowUnits(i);
        // The last step has i equal to n, so the bound is tested before indexing. The 0 of a
        // second half keeps a two-unit character from clicking twice.
        if (i < n && startsAt[static_cast<std::size_t>(i)] != 0 && typingSound && audioSource &&
            !TypesSilently(startsAt[static_cast<std::size_t>(i)]))
            audioSource->PlayOneShot(typingSound);
        // Both values are read at each step, so a new speed takes hold while typing: 0.1 s at
        // scale 2 waits 0.05 s. SetSpeedScale keeps the divisor at 0.05 or more.
        co_await engine::WaitSeconds(typingSpeed / speedScale_);
    }
}

void TypewriterEffect::ShowUnits(int units) {
    engine::Text* label = textComponent.get();
    if (!label) return;
    label->SetText(fullText);
    label->visibleCharacterCount = units;
}

void TypewriterEffect::ClearLabel() {
    engine::Text* label = textComponent.get();
    if (!label) return;
    label->SetText("");
    // Without resetting the limit, a text written later by other code could stay partly hidden.
    label->visibleCharacterCount = -1;
}

void TypewriterEffect::Complete() {
    if (completeSound && audioSource) audioSource->PlayOneShot(completeSound);
    // Listeners run before the objects below are enabled.
    onTypingComplete.Invoke();
    for (const auto& object : objectsToEnableOnComplete)
        if (engine::Node* n = object.get()) n->SetActive(true);
    Log::Info("TypewriterEffect: " + Name() + " 打字完成");
}
