/*
 * Computes node rectangles by walking from the top of the tree down to the node, composing one
 * UiTransform per level. Compute works in canvas units and also returns the pixel factor, which
 * ToScreen applies for the screen-space functions. Nothing is cached, so every query costs a walk
 * up the whole parent chain; passes over many nodes can carry the parent's transform along with
 * ChildTransform instead.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Div(Vector2 a, Vector2 b) {
    // An axis scaled to zero gives 0 instead of infinity or NaN.
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0};
}

bool IsSceneNode(const Node* n) {
    return n && !n->IsRoot();
}

const Canvas* RootCanvasComponent(const Node* n) {
    const Canvas* c = n->GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}

// Canvas-space transform of n, applied from the top of its chain down: the
// topmost canvas starts its own space, everything else resolves in its parent.
void Apply(const Node* n, UiTransform& xf, float& k, bool& inCanvas) {
    // End of the recursion: the root node, or no node at all, stands for the default space.
    if (!IsSceneNode(n)) {
        xf = UiLayout::DefaultSpace();
        k = Canvas::DefaultScaleFactor();
        inCanvas = false;
        return;
    }
    Apply(n->parent(), xf, k, inCanvas);
    // Once inside a canvas, further Canvas components are ignored, so a nested canvas is placed
    // like an ordinary node and the outermost one decides the factor.
    const Canvas* c = inCanvas ? nullptr : n->GetComponent<Canvas>();
    if (c) {
        inCanvas = true;
        k = c->scaleFactor();
        xf = UiTransform{{0, 0}, {1, 1}, c->size()};
    } else {
        xf = UiLayout::ChildTransform(xf, n);
    }
}

// Canvas-space transform and the factor to screen pixels.
UiTransform Compute(const Node* node, float* factor) {
    UiTransform xf;
    float k = 1;
    bool inCanvas = false;
    Apply(node, xf, k, inCanvas);
    if (factor) *factor = k;
    return xf;
}

// `size` stays in local units; Bounds multiplies it by the scale.
UiTransform ToScreen(UiTransform xf, float k) {
    xf.origin = xf.origin * k;
    xf.scale = xf.scale * k;
    return xf;
}

}  // namespace

UiTransform UiLayout::DefaultSpace() {
    const float k = Canvas::DefaultScaleFactor();
    const Vector2 s = Canvas::ScreenSize();
    // Screen size in default canvas units: 1920 pixels at factor 2 are 960 units.
    return {{0, 0}, {1, 1}, {s.x / k, s.y / k}};
}

Rect UiLayout::ResolveIn(const Node* node, Vector2 parentSize) {
    if (RootCanvasComponent(node)) {
        const Vector2 s = node->GetComponent<Canvas>()->size();
        return {0, 0, s.x, s.y};
    }
    return node->rect.Resolve(parentSize);
}

UiTransform UiLayout::ChildTransform(const UiTransform& parent, const Node* child) {
    const Rect r = child->rect.Resolve(parent.size);
    const Vector2 size{r.width, r.height};
    const Vector2 pivot = child->rect.pivot;
    const Vector2 s = child->rect.scale;
    // Scaling happens around the pivot, so that point stays put and the origin moves. A rectangle
    // at (10, 20) of size 100 x 50 with pivot 0.5 and scale 2 has its pivot at (60, 45) and its
    // origin at (60 - 100, 45 - 50) = (-40, -5).
    const Vector2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    const Vector2 originInParent = pivotPoint - Mul(Mul(pivot, size), s);
    return {parent.origin + Mul(originInParent, parent.scale), Mul(parent.scale, s), size};
}

UiTransform UiLayout::CanvasTransform(const Node* node) {
    return Compute(node, nullptr);
}

UiTransform UiLayout::ScreenTransform(const Node* node) {
    float k = 1;
    const UiTransform xf = Compute(node, &k);
    return ToScreen(xf, k);
}

Rect UiLayout::WorldRect(const Node* node) {
    return CanvasTransform(node).Bounds();
}
Rect UiLayout::ScreenRect(const Node* node) {
    return ScreenTransform(node).Bounds();
}
Vector2 UiLayout::LocalSize(const Node* node) {
    return CanvasTransform(node).size;
}

Vector2 UiLayout::ScreenToLocal(const Node* node, Vector2 screenPoint) {
    const UiTransform xf = ScreenTransform(node);
    // With origin 10, scale 2, width 100 and pivot 0.5, screen x 110 gives 50 - 50 = 0, the pivot
    // itself. LocalToScreen is the inverse as long as no scale is zero.
    return Div(screenPoint - xf.origin, xf.scale) - Mul(node->rect.pivot, xf.size);
}

Vector2 UiLayout::LocalToScreen(const Node* node, Vector2 localPoint) {
    const UiTransform xf = ScreenTransform(node);
    return xf.origin + Mul(localPoint + Mul(node->rect.pivot, xf.size), xf.scale);
}

namespace {
// Where the anchors of `node` put its reference point inside a parent space.
Vector2 AnchorReference(const Node* node, Vector2 parentSize) {
    const RectTransform& rt = node->rect;
    const Vector2 a0 = Mul(rt.anchorMin, parentSize);
    const Vector2 span = Mul(rt.anchorMax - rt.anchorMin, parentSize);
    // Stretched anchors are weighted by the pivot: anchors 0 to 1 in a parent 300 wide with pivot
    // 0.5 give 150.
    return a0 + Mul(span, rt.pivot);
}

// The space the node's anchors resolve in, in pixels; a top-level node uses the default space.
UiTransform ParentScreenTransform(const Node* node) {
    const Node* p = node->parent();
    if (IsSceneNode(p)) return UiLayout::ScreenTransform(p);
    return ToScreen(UiLayout::DefaultSpace(), Canvas::DefaultScaleFactor());
}
}  // namespace

Vector2 UiLayout::ScreenToAnchoredPosition(const Node* node, Vector2 screenPoint) {
    // A root canvas is not placed by its anchors, so its current value is returned unchanged.
    if (RootCanvasComponent(node)) return node->rect.anchoredPosition;
    const UiTransform p = ParentScreenTransform(node);
    const Vector2 inParent = Div(screenPoint - p.origin, p.scale);
    return inParent - AnchorReference(node, p.size);
}

bool UiLayout::SetParentKeepScreenRect(Node* node, Node* newParent, int index) {
    if (!node || !newParent) return false;
    // Must be read before SetParent, since the transform follows the parent chain.
    const UiTransform before = ScreenTransform(node);
    if (!node->SetParent(newParent, index)) return false;
    // A root canvas takes its rectangle from the canvas size, so there is nothing to recompute.
    if (RootCanvasComponent(node)) return true;
    const UiTransform p = ParentScreenTransform(node);
    RectTransform& rt = node->rect;
    const Vector2 screenSize = Mul(before.size, before.scale);
    // The node's own scale is divided out too, because ChildTransform applies it again.
    const Vector2 localSize = Div(screenSize, Mul(p.scale, rt.scale));
    // sizeDelta is what the size adds to the anchor span: a width of 100 between anchors 0 and 1
    // in a parent 300 wide needs -200.
    rt.sizeDelta = localSize - Mul(rt.anchorMax - rt.anchorMin, p.size);
    const Vector2 pivotScreen = before.origin + Mul(Mul(rt.pivot, before.size), before.scale);
    // Places the pivot rather than the corner, as the pivot does not depend on the size or scale.
    rt.anchoredPosition = Div(pivotScreen - p.origin, p.scale) - AnchorReference(node, p.size);
    return true;
}

// Keeps overwriting `found` on the way up, so the topmost canvas wins, matching the choice made in
// Apply.
Canvas* UiLayout::CanvasOf(const Node* node) {
    Canvas* found = nullptr;
    for (const Node* n = node; IsSceneNode(n); n = n->parent())
        if (Canvas* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

float UiLayout::ScaleFactor(const Node* node) {
    const Canvas* c = CanvasOf(node);
    return c ? c->scaleFactor() : Canvas::DefaultScaleFactor();
}

}  // namespace engine
