#pragma once
// Animation controller state: named bool parameters. The backend (or a game
// component) plays whatever the parameters select.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    // Raised with the name and the new value when a parameter changes.
    Event<const std::string&, bool> onParameterChanged;

    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return bools_.count(name) > 0; }

private:
    std::map<std::string, bool> bools_;
};

}  // namespace engine
