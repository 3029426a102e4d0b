#pragma once
// The layout pass: size fitters and layout groups set the RectTransforms of
// their nodes and children. Widths are settled for the whole subtree before
// heights, because a wrapped text's height depends on its width.
namespace engine {

class Node;

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

class LayoutRebuilder {
public:
    // Lays out the node's subtree at once: its own size fitter, its layout
    // group, and every fitter and group below it.
    static void RebuildNow(Node* node);
    // What layout reads from a node along an axis (0 = width): from its layout
    // group, graphics and LayoutElement.
    static LayoutSizes GetSizes(const Node* node, int axis);
};

}  // namespace engine
