#pragma once
// Walks every canvas of the running world in drawing order (canvases by
// sorting order, then parents before children, siblings in order), carrying
// each node's screen transform, clip, opacity and hit blocking down the tree.
// Inactive subtrees and disabled canvases are left out, and so is what lies
// below a scroll-view list entry that is wholly outside its viewport.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Canvas;
class Node;

struct UiNodeVisit {
    Node* node = nullptr;
    const Canvas* canvas = nullptr;  // root canvas
    UiTransform screen;
    std::optional<Rect> clip;  // screen rectangle the node is clipped to
    float alpha = 1;
    bool blocksRaycasts = true;
    int depth = 0;  // below the root canvas
};

class UiTraversal {
public:
    static std::vector<UiNodeVisit> DrawOrder();
    // The visits of DrawOrder front to back (last drawn first), leaving out
    // subtrees that cannot be hit at the screen point: those outside their
    // clip, and list entries the point is not on. fn returns false to stop.
    static void HitOrder(Vector2 screenPoint, const std::function<bool(const UiNodeVisit&)>& fn);
    // Root canvases of the running world, sorted for drawing.
    static std::vector<const Canvas*> Canvases();
};

}  // namespace engine
