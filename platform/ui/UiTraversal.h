#pragma once
// Walks every canvas of the running world in drawing order (canvases by
// sorting order, then parents before children, siblings in order), carrying
// each node's screen transform, clip, opacity and hit blocking down the tree.
// Inactive subtrees and disabled canvases are left out.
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
    // Root canvases of the running world, sorted for drawing.
    static std::vector<const Canvas*> Canvases();
};

}  // namespace engine
