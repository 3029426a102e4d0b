#pragma once
// An on/off control. A click flips it; in a ToggleGroup turning one on turns
// the others off. `graphic` (a check mark) is enabled exactly while it is on.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state really changes. In a group that
    // does not allow switching off, the last toggle on stays on.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Joins a group (null: leaves it); a toggle that is on turns the group's others off.
    void SetGroup(ToggleGroup* g);

    std::uint32_t PointerMask() const override { return Selectable::PointerMask() | kPointerClick; }
    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
