/*
 * Keeps the list of enabled focus scopes: enabling a scope appends it, disabling removes it, and
 * Enabled returns that same live list.
 */
#include "platform/ui/FocusMarks.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<FocusScope*>& Scopes() {
    static std::vector<FocusScope*> scopes;
    return scopes;
}
}  // namespace

void FocusScope::OnEnable() {
    Scopes().push_back(this);
}

void FocusScope::OnDisable() {
    auto& s = Scopes();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

const std::vector<FocusScope*>& FocusScope::Enabled() {
    return Scopes();
}

}  // namespace engine
