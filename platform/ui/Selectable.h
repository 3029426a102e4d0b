#pragma once
// Base of the controls that react to the pointer (button, toggle, slider):
// the interactable switch and the colour tint of the target graphic in the
// normal, highlighted (hovered), pressed and disabled states.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Graphic;

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Tinted by state; the graphic on the same node when unset.
    Ref<Graphic> targetGraphic;

    // Interactable, active, and no opacity group above refuses interaction.
    bool IsInteractable() const;
    SelectionState State() const;
    Graphic* Target() const;

    std::uint32_t PointerMask() const override { return kPointerEnter | kPointerExit | kPointerDown | kPointerUp; }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // Opacity groups change without telling anyone, so the tint is refreshed each frame.
    void Update() override { ApplyTint(); }

protected:
    void ApplyTint();

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
