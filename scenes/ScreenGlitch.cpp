/*
 * Runs the tearing as a frame-by-frame sequence. Activating the node asks the presentation queue
 * to hold, plays the sound and starts Tear, which rearranges the child bars made by
 * BuildScreenGlitch until the time is up and then deactivates the node. Tear treats each child of
 * the node as a bar, so nothing else may be parented there.
 */
#include "scenes/ScreenGlitch.h"

#include <cstdint>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "scenes/SoundCues.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/WindowDrag.h"
#include "story/PresentationQueue.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {

void ScreenGlitch::OnEnable() {
    // What the story asks for next (the blue screen) waits until the tearing is over.
    if (PresentationQueue* queue = PresentationQueue::Instance()) queue->HoldWhileShown(node());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sfx::kGlitch);
    StartSequence(Tear());
}

Sequence ScreenGlitch::Tear() {
    // Its own scatter: the shared generator belongs to the game's rules and to replays.
    std::uint32_t s = 0x9E3779B9u;
    // Xorshift: a nonzero state never turns into zero, so the fixed seed must not be 0. Yields 0
    // to 0.9999.
    const auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 10000) / 10000.0f;
    };
    Node* self = node();
    // Unscaled time keeps the tearing running at any time scale. A duration of 0 skips the loop,
    // so t / duration is never a division by zero.
    for (float t = 0; t < duration; t += Time::unscaledDeltaTime()) {
        // Bars get denser as the machine goes down.
        const float density = 0.25f + 0.6f * (t / duration);
        for (const auto& child : self->children()) {
            Node* bar = child.get();
            bar->SetActive(next() < density);
            // Bars shift up to 80 sideways; at 2100 wide they still span a 1920 canvas.
            bar->rect.anchoredPosition = {(next() - 0.5f) * 160, (next() - 0.5f) * 1080};
            bar->rect.sizeDelta = {2100, 4 + next() * 90 * density};
        }
        co_await NextFrame();
    }
    self->SetActive(false);
}

Node* BuildScreenGlitch(Node* canvas) {
    Node* glitch = Panel("ScreenGlitch", canvas, RectTransform::Stretch(), Color{0, 0, 0, 0.18f});
    glitch->tag = WindowDrag::kStaysInFrontTag;
    const Color colors[] = {Color::FromBytes(236, 64, 180), Color::FromBytes(64, 236, 230), Color{1, 1, 1, 0.85f},
                            Color::FromBytes(18, 58, 150), Color{0, 0, 0, 0.8f}};
    for (int i = 0; i < 18; ++i) {
        Node* bar = Panel("Bar", glitch, RectTransform::Centered(2100, 20), colors[i % 5]);
        if (Image* image = bar->GetComponent<Image>()) image->raycastTarget = false;
    }
    glitch->AddComponent<ScreenGlitch>();
    glitch->SetActive(false);
    return glitch;
}

}  // namespace scenes
