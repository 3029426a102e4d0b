#pragma once
// Overrides the sizes a layout group reads from a node; a value < 0 leaves
// the node's own size in place. ignoreLayout takes the node out of its
// parent's layout group altogether.
#include "platform/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
};

}  // namespace engine
