/*
 * Scrolls by moving the content node under its viewport. Drag, wheel and the normalised setters
 * all end in MoveContent, which shifts the content's anchored position and then clamps it.
 * Positions are not stored: both rectangles are measured again on each read. Enabled views are
 * also kept in one list shared by the whole program.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

struct Extent {
    float viewStart, viewSize, contentStart, contentSize;
    // How far the content can move, and how far it has moved past the viewport's start.
    float Range() const { return std::max(0.0f, contentSize - viewSize); }
    float Offset() const { return viewStart - contentStart; }
};

bool Measure(const Node* view, const Node* content, int axis, Extent& out) {
    if (!view || !content) return false;
    const Rect v = UiLayout::WorldRect(view), c = UiLayout::WorldRect(content);
    out = axis == 0 ? Extent{v.x, v.width, c.x, c.width} : Extent{v.y, v.height, c.y, c.height};
    return true;
}

// Canvas units -> the content's anchored-position units.
Vector2 ToContentUnits(const Node* content, Vector2 canvasDelta) {
    // The content's position is expressed in its parent's scale, so a canvas distance is divided
    // by it: 30 units under a scale of 2 become 15. A zero scale yields no movement instead of a
    // division by zero.
    const Node* p = content->parent();
    const Vector2 s = p && !p->IsRoot() ? UiLayout::CanvasTransform(p).scale : Vector2{1, 1};
    return {s.x != 0 ? canvasDelta.x / s.x : 0, s.y != 0 ? canvasDelta.y / s.y : 0};
}

std::vector<ScrollView*>& Views() {
    // Never freed, so components destroyed during exit still find it.
    static auto* views = new std::vector<ScrollView*>();
    return *views;
}

}  // namespace

ScrollView::~ScrollView() {
    // Covers a view destroyed while still listed; erasing one that is absent does nothing.
    std::erase(Views(), this);
}

void ScrollView::OnEnable() {
    if (std::find(Views().begin(), Views().end(), this) == Views().end()) Views().push_back(this);
    EnsureMask();
}

void ScrollView::OnDisable() {
    std::erase(Views(), this);
}

const std::vector<ScrollView*>& ScrollView::EnabledViews() {
    // This is the live list: enabling or disabling a view while iterating over it can invalidate
    // the iterators.
    return Views();
}

Node* ScrollView::Viewport() const {
    if (Node* v = viewport.get()) return v;
    return node();
}

void ScrollView::EnsureMask() {
    Node* v = Viewport();
    if (v && !v->IsDestroyed() && !v->GetComponent<RectMask>()) v->AddComponent<RectMask>();
}

float ScrollView::Normalized(int axis) const {
    Extent e;
    if (!Measure(Viewport(), content.get(), axis, e)) return axis == 0 ? 0.0f : 1.0f;
    const float range = e.Range();
    // Content that fits shows from its start: the top (1) or the left (0).
    if (range <= 0) return axis == 0 ? 0.0f : 1.0f;
    // With a range of 200 and an offset of 50, t is 0.25: the result is 0.25 horizontally and 0.75
    // vertically, where 1 is the top.
    const float t = std::clamp(e.Offset() / range, 0.0f, 1.0f);
    return axis == 0 ? t : 1 - t;
}

void ScrollView::SetNormalized(int axis, float position) {
    Extent e;
    if (!Measure(Viewport(), content.get(), axis, e)) return;
    position = std::clamp(position, 0.0f, 1.0f);
    const float t = axis == 0 ? position : 1 - position;
    const float wanted = e.viewStart - t * e.Range();
    const float delta = wanted - e.contentStart;
    MoveContent(axis == 0 ? delta : 0, axis == 0 ? 0 : delta);
}

float ScrollView::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalized(1, position);
}
float ScrollView::horizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalized(0, position);
}

void ScrollView::MoveContent(float dx, float dy) {
    Node* c = content.get();
    if (!c) return;
    c->rect.anchoredPosition += ToContentUnits(c, {dx, dy});
    ClampContent();
}

void ScrollView::ClampContent() {
    // Repeated here because the viewport can be assigned after the view was enabled.
    EnsureMask();
    Node* c = content.get();
    if (!c) return;
    Vector2 fix{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        Extent e;
        if (!Measure(Viewport(), c, axis, e)) return;
        // Content that fits has a range of 0, which pins it to the start. An offset of 250 in a
        // range of 200 gives d = -50, so the content moves by +50.
        const float offset = std::clamp(e.Offset(), 0.0f, e.Range());
        const float d = offset - e.Offset();  // content moves up/left by -d
        (axis == 0 ? fix.x : fix.y) = -d;
    }
    if (fix.x != 0 || fix.y != 0) c->rect.anchoredPosition += ToContentUnits(c, fix);
}

void ScrollView::OnDrag(const PointerEventData& e) {
    // Pointer deltas are divided by the scale factor since MoveContent takes canvas units.
    const float k = UiLayout::ScaleFactor(node());
    MoveContent(horizontal ? e.delta.x / k : 0, vertical ? e.delta.y / k : 0);
}

void ScrollView::OnScroll(const PointerEventData&, float amount) {
    // A positive amount (wheel away from the player) moves towards the start:
    // what is above, or on the left for a view that only scrolls sideways.
    const float step = amount * scrollSensitivity;
    if (vertical)
        MoveContent(0, step);
    else if (horizontal)
        MoveContent(step, 0);
}

}  // namespace engine
