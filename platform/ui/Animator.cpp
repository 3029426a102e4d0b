/*
 * Keeps named flags and raises the event only when a stored value changes.
 */
#include "platform/ui/Animator.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
    // A new name starts as false, so first setting it to false raises nothing.
    bool& stored = bools_[name];
    if (stored == value) return;
    stored = value;
    onParameterChanged.Invoke(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

}  // namespace engine
