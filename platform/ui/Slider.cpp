/*
 * Keeps a number in a range and mirrors it in the anchors of the fill and handle. Pointer input
 * becomes a fraction of the track, then a value, and ends in Set, which stores it, moves the
 * visuals and notifies listeners in that order. Enabled sliders are also kept in a shared list.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {
std::vector<Slider*>& Sliders() {
    // Never freed, so components destroyed during exit still find it.
    static auto* sliders = new std::vector<Slider*>();
    return *sliders;
}
}  // namespace

Slider::~Slider() {
    std::erase(Sliders(), this);
}

void Slider::OnEnable() {
    if (std::find(Sliders().begin(), Sliders().end(), this) == Sliders().end()) Sliders().push_back(this);
    Selectable::OnEnable();
}

void Slider::OnDisable() {
    std::erase(Sliders(), this);
    Selectable::OnDisable();
}

const std::vector<Slider*>& Slider::EnabledSliders() {
    return Sliders();
}

float Slider::Clamp(float v) const {
    // Sorting the ends allows minValue above maxValue; std::clamp needs lo not above hi.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    // Clamped on read as well, because the range fields can change after the value was stored.
    return Clamp(value_);
}

void Slider::Set(float v, bool notify) {
    // A NaN would differ from every stored value and so count as a change each time.
    if (std::isnan(v)) return;
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for an inverted range too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    // With t = 0.25 a reversed slider has at = 0.75, so the fill spans 0.75 to 1 and the handle
    // sits at 0.75.
    const float t = normalizedValue();
    // Along the track, in anchor fractions from the top-left corner.
    const float at = Reversed() ? 1 - t : t;
    const int axis = Vertical() ? 1 : 0;
    auto axisOf = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    // A reversed slider fills from the far end (the right, or the bottom).
    const bool fromEnd = Reversed();
    if (Node* fill = fillRect.get()) {
        axisOf(fill->rect.anchorMin) = fromEnd ? at : 0;
        axisOf(fill->rect.anchorMax) = fromEnd ? 1 : at;
    }
    if (Node* handle = handleRect.get()) {
        axisOf(handle->rect.anchorMin) = at;
        axisOf(handle->rect.anchorMax) = at;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    const Node* track = node();
    if (Node* h = handleRect.get(); h && h->parent() && !h->parent()->IsRoot())
        track = h->parent();
    else if (Node* f = fillRect.get(); f && f->parent() && !f->parent()->IsRoot())
        track = f->parent();
    const Vector2 size = UiLayout::LocalSize(track);
    const Vector2 local = UiLayout::ScreenToLocal(track, screen);
    // Local coordinates start at the pivot, so the pivot's share of the size is added to measure
    // from the track's edge: width 200, pivot 0.5 and x = -50 give 50, or t = 0.25.
    const float along = Vertical() ? local.y + track->rect.pivot.y * size.y : local.x + track->rect.pivot.x * size.x;
    const float length = Vertical() ? size.y : size.x;
    if (length <= 0) return;
    const float t = std::clamp(along / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
