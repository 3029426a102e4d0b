#pragma once
// Small helpers the act-2 screens share: labels and marks found by path in a
// screen item, shown or hidden, and containers emptied before a rebuild.
#include <string>
#include <string_view>

#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamUi {
public:
    // Writes the text when the label is set.
    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text);
    // The label on the child at `path` (or the first label below it); a missing child is skipped.
    static void SetChildText(const engine::Node* item, std::string_view path, const std::string& text);
    // The teammate's face on the picture of the child at `path`; a missing child is skipped.
    static void SetChildPortrait(const engine::Node* item, std::string_view path, const std::string& name);
    static void ShowChild(const engine::Node* item, std::string_view path, bool shown);
    static void Show(const engine::Ref<engine::Node>& node, bool shown);
    // Destroys every child of the container.
    static void ClearChildren(engine::Node* container);
    // Binds a click to a button when it is set; returns the button.
    template <class F>
    static engine::Button* Bind(const engine::Ref<engine::Button>& button, F&& fn) {
        if (engine::Button* b = button.get()) {
            b->onClick.Add(std::forward<F>(fn));
            return b;
        }
        return nullptr;
    }
    // The button on an item's top node (templates carry one for clicks).
    static engine::Button* ItemButton(engine::Node* item);
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);
    // Shows the message on the tip label, then fades it out; ends early when the label goes.
    static engine::Sequence FadingTip(engine::Ref<engine::Text> tip, std::string message, float duration);
};

}  // namespace Jam
