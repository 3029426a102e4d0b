#pragma once
// How a pointer event finds its handlers, shared by the pointer routing and the keyboard focus
// (which sends the focused element the pointer's own events).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace engine::pointer_dispatch {

inline bool Receives(const Component* c, std::uint32_t bits) {
    return !c->IsDestroyed() && c->IsActiveAndEnabled() && (c->PointerMask() & bits) != 0;
}

inline bool HasHandler(const Node* n, std::uint32_t bits) {
    for (auto& c : n->components())
        if (Receives(c.get(), bits)) return true;
    return false;
}

// The node itself or the nearest parent with a component asking for `bits`.
inline Node* FindHandler(Node* from, std::uint32_t bits) {
    for (Node* n = from; n && !n->IsRoot(); n = n->parent())
        if (!n->IsDestroyed() && HasHandler(n, bits)) return n;
    return nullptr;
}

// Calls fn on every component of the node that asks for `bit`; handlers may
// add, remove or destroy components meanwhile.
template <class F>
void Send(Node* node, std::uint32_t bit, F&& fn) {
    if (!node || node->IsDestroyed()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : node->components())
        if (Receives(c.get(), bit)) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && Receives(c, bit)) fn(*c);
}

}  // namespace engine::pointer_dispatch
