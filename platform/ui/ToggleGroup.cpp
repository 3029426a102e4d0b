/*
 * Keeps the list of toggles in a group and switches the others off when one comes on. It works
 * together with Toggle::Set, which calls back into the group to ask whether switching off is
 * allowed.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto all = Toggles();
    return std::any_of(all.begin(), all.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Toggles() returns a copy, so event handlers may join or leave the group during the loop.
    // `on` should already be on, or the last active toggle would refuse to switch off.
    for (Toggle* t : Toggles())
        if (t != on) t->Set(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Without this, Toggle::Set would turn the last active toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

}  // namespace engine
