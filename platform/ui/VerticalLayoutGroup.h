#pragma once
// Children one below the other, top to bottom.
#include "platform/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
