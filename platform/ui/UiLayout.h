#pragma once
// Rectangles of nodes from their RectTransform chain, in canvas units and in
// screen pixels, and conversions between screen points and a node's own
// coordinates. Everything is computed from the current RectTransforms, so a
// value read right after a change is already right.
//
// A node's local coordinates are its own units (before any scaling above it),
// y downwards. ScreenToLocal answers relative to the node's pivot, which is the
// space an anchored position lives in when the anchors sit on the pivot.
#include "platform/core/Math.h"

namespace engine {

class Canvas;
class Node;

// Maps a node's local point q (from its top-left corner) to p = origin + q * scale.
struct UiTransform {
    Vector2 origin;
    Vector2 scale{1, 1};
    Vector2 size;  // in local units
    Rect Bounds() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
};

class UiLayout {
public:
    // In the units of the node's root canvas.
    static Rect WorldRect(const Node* node);
    static Rect ScreenRect(const Node* node);
    static UiTransform CanvasTransform(const Node* node);
    static UiTransform ScreenTransform(const Node* node);
    // The node's size in its own units.
    static Vector2 LocalSize(const Node* node);

    static Vector2 ScreenToLocal(const Node* node, Vector2 screenPoint);
    static Vector2 LocalToScreen(const Node* node, Vector2 localPoint);
    // The anchored position that puts the node's pivot on the screen point.
    static Vector2 ScreenToAnchoredPosition(const Node* node, Vector2 screenPoint);
    // Moves a node under another parent without moving it on screen: its
    // anchored position and size are recomputed for the new parent.
    static bool SetParentKeepScreenRect(Node* node, Node* newParent, int index = -1);

    // The root canvas above (or on) the node; null outside any canvas.
    static Canvas* CanvasOf(const Node* node);
    // Screen pixels per canvas unit for this node (the default canvas factor outside any canvas).
    static float ScaleFactor(const Node* node);

    // Building blocks for passes that walk the tree top-down.
    // The rectangle a node takes in a parent of the given size (a root canvas: the whole canvas).
    static Rect ResolveIn(const Node* node, Vector2 parentSize);
    static UiTransform ChildTransform(const UiTransform& parent, const Node* child);
    // Transform of the space root-level nodes outside any canvas resolve in.
    static UiTransform DefaultSpace();
};

}  // namespace engine
