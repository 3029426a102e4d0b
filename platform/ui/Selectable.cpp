/*
 * Derives a control's visual state from the hover and press flags set by pointer events, and
 * writes the matching tint to the target graphic. The state is computed on demand, not stored, so
 * a change of interactability shows at the next ApplyTint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OpacityGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && OpacityGroup::AllowsInteraction(node());
}

SelectionState Selectable::State() const {
    // The order sets the priority: disabled hides a press, and a press outranks hover, so a
    // control held down still looks pressed after the pointer leaves.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // Clears a tint left from before the transition was switched off.
        g->stateTint = Color::White();
        return;
    }
    switch (State()) {
        case SelectionState::Normal:
            g->stateTint = colors.normal;
            break;
        case SelectionState::Highlighted:
            g->stateTint = colors.highlighted;
            break;
        case SelectionState::Pressed:
            g->stateTint = colors.pressed;
            break;
        case SelectionState::Disabled:
            g->stateTint = colors.disabled;
            break;
    }
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press on a control that refuses input is not remembered, even if it becomes interactable
    // before release.
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    ApplyTint();
}

}  // namespace engine
