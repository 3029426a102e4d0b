#pragma once
// Places the active children of its node in a row (horizontal) or a column
// (vertical): padding inside the node, spacing between children, the
// children's block aligned in the node, and optionally their sizes driven.
// Children that are inactive or carry LayoutElement::ignoreLayout take no space.
#include "platform/core/Component.h"
#include "platform/ui/Alignment.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Start(int axis) const { return axis == 0 ? left : top; }
    float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    // Whether the group sets its children's sizes (from their min, preferred
    // and flexible sizes) or only their positions.
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // Whether children share out the space left over.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    bool vertical() const { return vertical_; }
    // Axis along which children follow each other (0 = horizontal).
    int MainAxis() const { return vertical_ ? 1 : 0; }
    bool ControlsSize(int axis) const { return axis == 0 ? controlChildWidth : controlChildHeight; }
    bool ForcesExpand(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine
