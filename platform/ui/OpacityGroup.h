#pragma once
// Opacity and interaction for a whole subtree: alpha multiplies the opacity of
// everything below for drawing; interactable = false makes the controls below
// refuse input; blocksRaycasts = false lets pointer hits pass through the
// subtree to whatever is behind it.
#include "platform/core/Component.h"

namespace engine {

class Node;

class OpacityGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one stop counting.
    bool ignoreParentGroups = false;

    // Combined over the enabled groups on the node and its ancestors.
    static float EffectiveAlpha(const Node* node);
    static bool AllowsInteraction(const Node* node);
    static bool BlocksRaycasts(const Node* node);
};

}  // namespace engine
