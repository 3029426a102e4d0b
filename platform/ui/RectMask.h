#pragma once
// Clips the node's subtree to the node's rectangle: nothing outside is drawn
// or hit. Scroll views put one on their viewport.
#include "platform/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
