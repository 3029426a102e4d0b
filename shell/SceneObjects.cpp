/*
 * Finds a node by exact name, walking the persistent tree depth first and then the scene tree.
 */
#include "shell/SceneObjects.h"

#include "platform/core/World.h"

namespace SceneObjects {
namespace {

engine::Node* Search(engine::Node* n, std::string_view name) {
    // An inactive node ends the walk for its whole subtree.
    if (!n->activeInHierarchy()) return nullptr;
    // The two roots themselves never match, whatever their name.
    if (!n->IsRoot() && n->name == name) return n;
    for (const auto& c : n->children())
        if (engine::Node* hit = Search(c.get(), name)) return hit;
    return nullptr;
}

}  // namespace

engine::Node* FindActive(std::string_view name) {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    if (engine::Node* hit = Search(w->PersistentRoot(), name)) return hit;
    return Search(w->SceneRoot(), name);
}

}  // namespace SceneObjects
