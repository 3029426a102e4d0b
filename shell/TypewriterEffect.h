#pragma once
// Reveals the text of the label on the same object character by character.
// The text written into the label in the scene is the text to reveal; a key
// or a click on the label skips to the whole text.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/input/Key.h"
#include "platform/media/AudioClip.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class TypewriterEffect : public engine::Component {
public:
    float typingSpeed = 0.1f;  // seconds between two steps
    bool autoStartWhenShown = true;
    engine::Event<> onTypingComplete;
    std::vector<engine::Ref<engine::Node>> objectsToEnableOnComplete;
    engine::Key skipKey = engine::Key::Space;
    bool allowClickToSkip = true;
    std::shared_ptr<const engine::AudioClip> typingSound;
    std::shared_ptr<const engine::AudioClip> completeSound;
    // The player on this object when unset; one is created when a sound needs it.
    engine::Ref<engine::AudioSource> audioSource;

    void StartTyping();
    void RestartTyping();
    // The label keeps what it shows.
    void StopTyping();
    void SkipTyping();
    // Replaces the text to reveal and clears the label; does not start typing.
    void SetText(const std::string& text);
    void SetTypingSpeed(float speed) { typingSpeed = speed; }
    bool IsTyping() const { return isTyping; }
    const std::string& GetFullText() const { return fullText; }
    float GetTypingSpeed() const { return typingSpeed; }

    // The player's text speed for every typewriter: 2 types twice as fast.
    static void SetSpeedScale(float scale) { speedScale_ = scale > 0.05f ? scale : 0.05f; }
    static float speedScale() { return speedScale_; }
    void SetAllowClickToSkip(bool allow);
    void SetSkipKey(engine::Key key) { skipKey = key; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Clicks are taken only while a click can skip, so a label inside a
    // button passes them on once the text is complete.
    std::uint32_t PointerMask() const override;
    void OnPointerClick(const engine::PointerEventData&) override;

private:
    engine::Sequence Reveal();
    void ShowUnits(int units);
    void ClearLabel();
    void Complete();
    std::string Name() const;

    engine::Ref<engine::Text> textComponent;
    std::string fullText;
    engine::SequenceHandle typingSequence;
    bool isTyping = false;
    bool isActive = false;
    static inline float speedScale_ = 1.0f;
};
