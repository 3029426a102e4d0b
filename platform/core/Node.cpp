/*
 * Keeps the scene tree consistent while nodes are created, moved, switched on or off and
 * destroyed. A parent owns its children and a node its components, with parent_ as the plain
 * pointer back. Activity flows down the tree through PropagateActive, while layout marks and the
 * counts of updating and noticing components flow up to the root, so a structural change has to
 * settle both directions. Component activation and deferred destruction are handed to the current
 * World.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Children first, then own components, so nothing sees a half-freed parent.
    children_.clear();
    // Cleared by hand because members would otherwise be released in reverse order of declaration,
    // components before children.
    components_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    World* w = World::Current();
    if (!parent) {
        if (!w) {
            Log::Error("Node '{}' cannot be created without an engine loop", name);
            return nullptr;
        }
        parent = w->SceneRoot();
    }
    auto n = std::make_unique<Node>(std::move(name));
    // Taken before ownership moves into the parent's list, as the unique_ptr is empty afterwards.
    Node* raw = n.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_ && !parent->IsDestroyed();
    // A node made under a destroyed parent is born destroyed, so handles to it read as null from
    // the start.
    if (parent->IsDestroyed()) raw->MarkSubtreeDestroyed();
    parent->children_.push_back(std::move(n));
    parent->MarkLayoutDirty();
    return raw;
}

unsigned Node::NextTypeNumber() {
    // One counter serves every TypeNumber instantiation. Numbers from 64 on get no bit in absent_
    // and have their "none" remembered in a slot instead.
    static unsigned next = 0;
    return next++;
}

Node* Node::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

bool Node::SetParent(Node* newParent, int index) {
    if (!newParent || isRoot_) return false;
    // Moving a node below itself would cut the subtree loose from the root and make it own itself.
    if (newParent == this || newParent->IsDescendantOf(this)) return false;
    Node* old = parent_;
    std::unique_ptr<Node> self;
    auto& siblings = old->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<Node>& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
    auto& dest = newParent->children_;
    // The index counts places after the node has left its old list: in [a, b, c], moving a to 2
    // under the same parent gives [b, c, a]. A negative or too large index means the end.
    if (index < 0 || index > static_cast<int>(dest.size())) index = static_cast<int>(dest.size());
    dest.insert(dest.begin() + index, std::move(self));
    // The whole subtree's counts move along. Ancestors shared by both parents lose and regain the
    // same amount, so they end unchanged.
    const std::int64_t updaters = updaters_, noticers = noticers_;
    old->CountUpdaters(-updaters);
    old->CountNoticers(-noticers);
    parent_ = newParent;
    newParent->CountUpdaters(updaters);
    newParent->CountNoticers(noticers);
    // Comes after parent_ is set, so code reached through Activate or Deactivate finds the node in
    // its new place.
    PropagateActive(newParent->activeInHierarchy_);
    // Both chains need the mark: the old parent closes a gap and the new one makes room.
    old->MarkLayoutDirty();
    MarkLayoutDirty();
    return true;
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const int from = GetSiblingIndex();
    // The upper bound is at least 0, since this node is itself in the list.
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == index) return;
    auto self = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    // Inserting after the removal makes `index` the final position: a moved to 2 in [a, b, c, d]
    // gives [b, c, a, d].
    s.insert(s.begin() + index, std::move(self));
    parent_->MarkLayoutDirty();
}

// An empty path returns this node, and empty parts are skipped, so "a//b" equals "a/b". There is
// no backtracking: if two children are called a and only the second has a b, "a/b" gives null.
Node* Node::FindChild(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->IsDestroyed() && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);  // NOLINT: a node found from a const node is still mutable by its owner
}

Node* Node::FindWithTag(std::string_view t) const {
    for (auto& c : children_) {
        // Skips the whole subtree, not just the destroyed node.
        if (c->IsDestroyed()) continue;
        if (c->tag == t) return c.get();
        if (Node* n = c->FindWithTag(t)) return n;
    }
    return nullptr;
}

std::string Node::Path() const {
    // The root's name is left out, so the result has the form FindChild takes when called on the
    // root.
    if (!parent_ || parent_->isRoot_) return name;
    return parent_->Path() + "/" + name;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active || isRoot_) return;
    activeSelf_ = active;
    // Below an inactive parent this changes nothing yet; activeSelf_ is remembered and takes
    // effect when the parent becomes active.
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
    MarkLayoutDirty();
}

void Node::MarkLayoutDirty() {
    // No stopping at an ancestor already marked: one whose sizes were read
    // since (past an inactive child) must forget them too.
    for (Node* n = this; n; n = n->parent_) {
        n->layout_.dirty = true;
        n->layout_.known[0] = n->layout_.known[1] = false;
    }
}

void Node::PropagateActive(bool parentActive) {
    // destroyQueued_ holds a node inactive whatever its own flag and its parents say.
    const bool now = parentActive && activeSelf_ && !destroyQueued_;
    // Stopping here is enough, because the children depend on this node's state alone besides
    // their own flags.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World* w = World::Current();
    if (now) {
        // Walked by index with the size read again at each step, so the loop stays valid if a
        // component is added during activation.
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (w) w->Activate(components_[i].get());
        // Passes the current flag instead of true: should an activation above have switched this
        // node off again, the children must not be switched on.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (!w) break;
            w->Deactivate(components_[i].get());
            w->Sequences().StopAll(components_[i].get());
        }
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(false);
    }
}

// Only marks. Nodes and components stay in their lists and in the counts, and their memory is not
// released here.
void Node::MarkSubtreeDestroyed() {
    MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
    for (auto& ch : children_) ch->MarkSubtreeDestroyed();
}

// Keeps a node's count equal to its own updating components plus the counts of its children:
// adding one three levels down raises it on every node up to the root. A negative delta takes
// components out again.
void Node::CountUpdaters(std::int64_t delta) {
    if (delta == 0) return;
    for (Node* n = this; n; n = n->parent_) n->updaters_ += delta;
}

void Node::CountNoticers(std::int64_t delta) {
    if (delta == 0) return;
    for (Node* n = this; n; n = n->parent_) n->noticers_ += delta;
}

void Node::Attach(std::unique_ptr<Component> c) {
    assert(walks_ == 0 && "a component was added to a node during ForEachComponent over it");
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    // AddComponent sets updates_ and notices_ before calling Attach; the counts rely on that
    // order.
    if (raw->updates_) CountUpdaters(1);
    if (raw->notices_) CountNoticers(1);
    // A remembered "none" may now be wrong, and a remembered single component may no longer be the
    // only one of its type.
    absent_ = 0;
    typeSlots_.clear();
    MarkLayoutDirty();
    // The component is still owned by the node, but the World is not told of it.
    if (IsDestroyed()) {
        raw->MarkDestroyed();
        return;
    }
    if (World* w = World::Current()) w->ComponentAttached(raw);
}

// Does nothing for null, for a node already destroyed and for the root, so a repeated call is
// harmless. Without a current World the node is left as it is.
void Destroy(Node* node) {
    if (!node || node->IsDestroyed() || node->IsRoot()) return;
    if (World* w = World::Current()) {
        w->QueueDestroy(node);
        // Marks the parent's chain, as its remaining children have to be laid out without this
        // node.
        if (Node* p = node->parent()) p->MarkLayoutDirty();
    }
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    if (World* w = World::Current()) {
        w->QueueDestroy(component);
        if (Node* n = component->node()) n->MarkLayoutDirty();
    }
}

}  // namespace engine
