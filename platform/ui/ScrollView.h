#pragma once
// A viewport that shows part of a larger content node. Dragging and the
// scroll wheel move the content, which always stays within its bounds.
// Normalised positions: vertical 1 = top, 0 = bottom; horizontal 0 = left,
// 1 = right. Content smaller than the viewport sits at the top left.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Node;

class ScrollView : public Component {
public:
    ~ScrollView() override;

    Ref<Node> content;
    // Clips the content; the scroll view's own node when unset.
    Ref<Node> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 40;

    Node* Viewport() const;
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    // Pulls the content back inside its bounds; the layout pass calls it every frame.
    void ClampContent();

    std::uint32_t PointerMask() const override {
        return kPointerBeginDrag | kPointerDrag | kPointerEndDrag | kPointerScroll;
    }
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e, float amount) override;
    // A subclass that overrides these calls them: they keep the list of enabled views.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { EnsureMask(); }

    // The scroll views enabled on active nodes (of every world), in the order
    // they were enabled; the per-frame passes read it instead of searching the tree.
    static const std::vector<ScrollView*>& EnabledViews();

private:
    void EnsureMask();
    float Normalized(int axis) const;
    void SetNormalized(int axis, float position);
    // Moves the content by a canvas-unit offset, then clamps.
    void MoveContent(float dx, float dy);
};

}  // namespace engine
