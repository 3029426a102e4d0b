/*
 * Passes a click to the button's own event, then to one shared by all buttons.
 */
#include "platform/ui/Button.h"

namespace engine {

Event<>& Button::AnyClicked() {
    static Event<> clicked;
    return clicked;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
    AnyClicked().Invoke();
}

}  // namespace engine
