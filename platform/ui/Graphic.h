#pragma once
// Something drawn in a rectangle: an image or a text. A graphic is what
// pointer hits land on (when raycastTarget is set).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by the control that owns the graphic (normal, highlighted, pressed,
    // disabled); kept apart from `color` so the game's colour survives.
    Color stateTint = Color::White();

    bool TakesPointerHits() const override { return raycastTarget && IsActiveAndEnabled(); }

    // color x stateTint; group opacity comes on top when drawing.
    Color DrawColor() const;
    // Preferred size along an axis (0 = width) for layout; < 0 when the graphic has none.
    virtual float LayoutPreferred(int /*axis*/) const { return -1; }

    static Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
};

}  // namespace engine
