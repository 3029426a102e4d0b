#pragma once
// Looking up objects of the running scene by name, as story steps and the
// window registry do for objects that were never registered.
#include <string_view>

#include "platform/core/Node.h"

namespace SceneObjects {

// The first active object named exactly `name`, in tree order (kept objects
// first, then the scene); null when none. Hidden objects cannot be found.
engine::Node* FindActive(std::string_view name);

}  // namespace SceneObjects
