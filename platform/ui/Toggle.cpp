/*
 * Keeps a toggle's state, its check mark and its group in step. Clicks and setters end up in Set,
 * which settles the state with the group before showing it and raising the event.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = g;
    if (!g) return;
    g->Register(this);
    // Joining while on switches the others off and raises their events.
    if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->enabled()) {
        // isOn_ is already updated, so AnyTogglesOn sees the new state: switching off the only
        // active toggle finds none on and is reverted. When switching on, the others are turned
        // off, and raise their events, before this one raises its own.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    if (isOn_ != on) return;  // the group kept it on: nothing changed
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.get()) check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

}  // namespace engine
