#pragma once
// Tells whether the player is holding the slider on the same object: from
// pointer-down to pointer-up. Add it before the slider, so that the press
// which moves the slider already counts as held.
#include "platform/core/Component.h"

class SliderController : public engine::Component {
public:
    bool IsDragging() const { return isDragging_; }

    std::uint32_t PointerMask() const override { return engine::kPointerDown | engine::kPointerUp; }
    void OnPointerDown(const engine::PointerEventData&) override { isDragging_ = true; }
    void OnPointerUp(const engine::PointerEventData&) override { isDragging_ = false; }
    // A hidden slider gets no pointer-up; it is not held any more either.
    void OnDisable() override { isDragging_ = false; }

private:
    bool isDragging_ = false;
};
