#pragma once
// Placement of a node inside its parent's rectangle: anchors (0..1 of the
// parent, y downwards), pivot, anchored position and size delta.
#include "platform/core/Math.h"

namespace engine {

struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span
    Vector2 scale{1, 1};

    // Rectangle in the parent's space given the parent's size; x, y relative to the parent's top-left.
    Rect Resolve(Vector2 parentSize) const {
        const float ax0 = anchorMin.x * parentSize.x, ax1 = anchorMax.x * parentSize.x;
        const float ay0 = anchorMin.y * parentSize.y, ay1 = anchorMax.y * parentSize.y;
        const float w = (ax1 - ax0) + sizeDelta.x;
        const float h = (ay1 - ay0) + sizeDelta.y;
        const float refX = ax0 + (ax1 - ax0) * pivot.x;
        const float refY = ay0 + (ay1 - ay0) * pivot.y;
        const float px = refX + anchoredPosition.x;
        const float py = refY + anchoredPosition.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }

    // Fills the parent completely.
    static RectTransform Stretch() {
        RectTransform r;
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        return r;
    }
    // Fixed size at a position from the parent's top-left corner.
    static RectTransform TopLeft(float x, float y, float w, float h) {
        RectTransform r;
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {x, y};
        r.sizeDelta = {w, h};
        return r;
    }
    // Fixed size centred on the parent's centre plus an offset.
    static RectTransform Centered(float w, float h, float dx = 0, float dy = 0) {
        RectTransform r;
        r.anchoredPosition = {dx, dy};
        r.sizeDelta = {w, h};
        return r;
    }
};

}  // namespace engine
