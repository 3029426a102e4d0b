#pragma once
// The layout pass: size fitters and layout groups set the RectTransforms of
// their nodes and children. Widths are settled for the whole subtree before
// heights, because a wrapped text's height depends on its width.
#include <cstdint>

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
    // group, and every fitter and group below it that has something new.
    // The node itself counts as changed.
    static void RebuildNow(Node* node);
    // The per-frame pass over a top-level node: only what was marked or moved.
    static void LayOut(Node* node);
    // What layout reads from a node along an axis (0 = width): from its layout
    // group, graphics and LayoutElement.
    static LayoutSizes GetSizes(const Node* node, int axis);
    // How many times a pass has entered a node, along either axis, since start-up.
    static std::uint64_t EnteredNodes();
};

}  // namespace engine
