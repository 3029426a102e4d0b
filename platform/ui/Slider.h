#pragma once
// A value between minValue and maxValue set by pressing or dragging along
// the slider. The fill and handle rectangles follow the value.
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Node;

enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Slider : public Selectable {
public:
    ~Slider() override;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start of the track to the value.
    Ref<Node> fillRect;
    // Placed at the value; its parent is the track the pointer is measured against.
    Ref<Node> handleRect;
    Event<float> onValueChanged;

    float value() const;
    // Clamped to the range (and rounded with wholeNumbers); raises
    // onValueChanged when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 along the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Puts the fill and handle where the value says.
    void UpdateVisuals();

    std::uint32_t PointerMask() const override { return Selectable::PointerMask() | kPointerBeginDrag | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // A subclass that overrides these calls them: they keep the list of enabled sliders.
    void OnEnable() override;
    void OnDisable() override;

    // The sliders enabled on active nodes (of every world), in the order they
    // were enabled; the per-frame pass reads it instead of searching the tree.
    static const std::vector<Slider*>& EnabledSliders();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool Vertical() const {
        return direction == SliderDirection::TopToBottom || direction == SliderDirection::BottomToTop;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
    }
    void SetFromPointer(Vector2 screen);

    float value_ = 0;
};

}  // namespace engine
