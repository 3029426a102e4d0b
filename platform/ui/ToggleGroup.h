#pragma once
// Radio behaviour for toggles: at most one is on; with allowSwitchOff off,
// the one that is on cannot be switched off by a click.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* on, bool notify = true);
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
