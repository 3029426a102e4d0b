/*
 * Helpers through which screen code writes labels, pictures, visibility and button state. They
 * hold no state of their own, and each one ends quietly when the element it needs is not there, so
 * a layout may leave elements out. FadingTip differs in that it is a coroutine spread over many
 * frames, which looks at its label again as it goes.
 */
#include "Jam/screens/JamUi.h"

#include "Jam/screens/JamPortraits.h"
#include "platform/core/Time.h"
#include "platform/media/Speech.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"

namespace Jam {

void JamUi::SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

void JamUi::SetChildText(const engine::Node* item, std::string_view path, const std::string& text) {
    if (!item) return;
    engine::Node* child = item->FindChild(path);
    if (!child) return;
    if (engine::Text* t = child->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
}

void JamUi::SetChildPortrait(const engine::Node* item, std::string_view path, const std::string& name) {
    engine::Node* child = item ? item->FindChild(path) : nullptr;
    if (auto* image = child ? child->GetComponent<engine::Image>() : nullptr) image->sprite = JamPortraits::For(name);
}

void JamUi::ShowChild(const engine::Node* item, std::string_view path, bool shown) {
    if (!item) return;
    if (engine::Node* child = item->FindChild(path)) child->SetActive(shown);
}

void JamUi::Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (engine::Node* n = node.get()) n->SetActive(shown);
}

void JamUi::ClearChildren(engine::Node* container) {
    if (!container) return;
    for (const auto& child : container->children()) {
        // Moved aside first so that a rebuild in the same frame starts from an empty container.
        child->SetActive(false);
        engine::Destroy(child.get());
    }
}

engine::Button* JamUi::ItemButton(engine::Node* item) {
    return item ? item->GetComponent<engine::Button>() : nullptr;
}

void JamUi::SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->interactable = interactable;
}

// The label reference and the message are taken by value so that the coroutine keeps its own
// copies while suspended; reference parameters could dangle once the caller moves on.
engine::Sequence JamUi::FadingTip(engine::Ref<engine::Text> tip, std::string message, float duration) {
    engine::Text* label = tip.get();
    if (!label) co_return;
    label->SetText(message);
    engine::Speech::Announce(message);
    engine::Node* node = label->node();
    engine::OpacityGroup* group = node->GetComponent<engine::OpacityGroup>();
    if (!group) group = node->AddComponent<engine::OpacityGroup>();
    // An earlier fade leaves the group almost transparent, so full opacity comes back before the
    // node is shown.
    group->alpha = 1;
    node->SetActive(true);
    co_await engine::WaitSeconds(duration);
    // The fade adds about one second after `duration`: at t = 0.25 the alpha is 0.75.
    for (float t = 0; t < 1.0f; t += engine::Time::deltaTime()) {
        // The label may have gone during the wait, and `group` and `node` are plain pointers
        // obtained through it.
        if (!tip) co_return;
        group->alpha = 1.0f - t;
        co_await engine::NextFrame();
    }
    if (tip) node->SetActive(false);
}

}  // namespace Jam
