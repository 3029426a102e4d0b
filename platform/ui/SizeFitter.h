#pragma once
// Sizes its own node to the node's minimum or preferred size on each axis.
#include "platform/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class SizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
};

}  // namespace engine
