#include "Jam/screens/JamUi.h"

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

}  // namespace Jam
