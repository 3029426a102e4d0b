#pragma once
// A clickable control: onClick runs when a press and its release land on it.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;
    // Raised after any interactable button's onClick: one place for the click sound.
    static Event<>& AnyClicked();

    std::uint32_t PointerMask() const override { return Selectable::PointerMask() | kPointerClick; }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine
