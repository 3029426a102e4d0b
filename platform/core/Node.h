#pragma once
// An object of the scene tree: name, active flag, ordered children (sibling
// order is drawing order), tag, rectangle and components.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"

namespace engine {

class World;

class Node : public Object {
public:
    explicit Node(std::string name);
    ~Node() override;

    std::string name;
    std::string tag;
    RectTransform rect;

    // A new child at the end of the children; under the scene root when parent is null.
    static Node* Create(std::string name, Node* parent = nullptr);
    Node* CreateChild(std::string childName) { return Create(std::move(childName), this); }

    Node* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int i) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Moves this node under another parent (at the end, or at `index`); false for a cycle.
    bool SetParent(Node* newParent, int index = -1);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "a/b/c": descendants by name, first match at each level; null when absent.
    Node* FindChild(std::string_view path) const;
    // First descendant (depth first, self excluded) with that tag.
    Node* FindWithTag(std::string_view t) const;
    bool IsDescendantOf(const Node* ancestor) const;
    std::string Path() const;

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->updates_ = DeclaresUpdate<T>();
        raw->notices_ = DeclaresNotices<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        using U = std::remove_cv_t<T>;
        const unsigned type = TypeNumber<U>();
        if (Absent(type)) return nullptr;
        if (const TypeSlot* s = Known(type)) return static_cast<T*>(s->typed);
        return static_cast<T*>(Refresh<U>(type).typed);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls fn(T*) for every live component of type T, in order, without
    // building a list; fn must not add components to this node (debug and
    // sanitizer builds stop at such an add).
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        using U = std::remove_cv_t<T>;
        const unsigned type = TypeNumber<U>();
        if (Absent(type)) return;
#ifndef NDEBUG
        const WalkGuard walking(walks_);
#endif
        const TypeSlot* known = Known(type);
        const TypeSlot slot = known ? *known : Refresh<U>(type);
        if (!slot.first) return;
        if (!slot.several) {
            fn(static_cast<T*>(slot.typed));
            return;
        }
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i].get(); !c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c)) fn(t);
    }
    // Self first, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }

    bool IsRoot() const {
        return isRoot_;
    }

    // Layout is redone only where something changed. Structure, activity,
    // components and texts mark themselves; code that changes a rectangle or
    // a layout setting of a node laid out in an earlier frame calls this (or
    // LayoutRebuilder::RebuildNow). The mark reaches every ancestor.
    void MarkLayoutDirty();

    // What the layout pass keeps between frames; only platform/ui reads it.
    struct LayoutCache {
        bool dirty = true;  // this node or something below needs laying out
        bool laid = false;  // `size` holds what the last pass gave it
        bool known[2] = {false, false};
        float sizes[2][3] = {};  // min, preferred, flexible along each axis, when known
        Vector2 size{0, 0};
    };
    LayoutCache& layoutCache() const {
        return layout_;
    }

private:
    friend class World;
    friend class Component;

    // Component lookups run many times a frame (layout, drawing, hit tests),
    // so each node remembers what it found for the types asked for: "none" as
    // a bit (for the first 64 types ever asked for), otherwise the first live
    // component. Adding a component forgets everything. A remembered "none"
    // needs no check, as removing components never creates one; a remembered
    // component is trusted while it is alive and still at its index, and
    // looked up afresh once destroyed or moved by the removal of an earlier one.
    struct TypeSlot {
        unsigned type = 0;
        std::uint32_t index = 0;
        Component* first = nullptr;
        void* typed = nullptr;  // first as a T*
        bool several = false;   // more than one live component of the type
    };
    // Types are numbered in the order they are first asked for.
    static unsigned NextTypeNumber();
    template <class T>
    static unsigned TypeNumber() {
        static const unsigned number = NextTypeNumber();
        return number;
    }
    bool Absent(unsigned type) const {
        return type < 64 && ((absent_ >> type) & 1u) != 0;
    }
    // The remembered slot of the type while it still holds; null otherwise.
    const TypeSlot* Known(unsigned type) const {
        for (const TypeSlot& s : typeSlots_) {
            if (s.type != type) continue;
            const bool holds = !s.first || (s.index < components_.size() && components_[s.index].get() == s.first &&
                                            !s.first->IsDestroyed());
            return holds ? &s : nullptr;
        }
        return nullptr;
    }
    // Looks the type up among the components and remembers the answer.
    template <class T>
    [[gnu::noinline]] TypeSlot Refresh(unsigned type) const {
        const TypeSlot s = Fill<T>(type);
        auto it = std::find_if(typeSlots_.begin(), typeSlots_.end(), [&](const TypeSlot& t) { return t.type == type; });
        if (!s.first && type < 64) {
            absent_ |= std::uint64_t{1} << type;
            if (it != typeSlots_.end()) typeSlots_.erase(it);
        } else if (it != typeSlots_.end()) {
            *it = s;
        } else {
            typeSlots_.push_back(s);
        }
        return s;
    }
    template <class T>
    TypeSlot Fill(unsigned type) const {
        TypeSlot s{type};
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyed()) continue;
            T* t = dynamic_cast<T*>(c);
            if (!t) continue;
            if (s.first) {
                s.several = true;
                break;
            }
            s.first = c;
            s.typed = t;
            s.index = static_cast<std::uint32_t>(i);
        }
        return s;
    }

    // Whether T or a class between it and Component declares Update; when it
    // cannot be told (not accessible, ambiguous), it is assumed to.
    template <class T>
    static constexpr bool DeclaresUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    // Whether T or a class between it and Component declares OnApplicationPause or
    // OnApplicationQuit; when it cannot be told, it is assumed to.
    template <class T>
    static constexpr bool DeclaresNotices() {
        bool pause = true, quit = true;
        if constexpr (requires { &T::OnApplicationPause; })
            pause = !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
        if constexpr (requires { &T::OnApplicationQuit; })
            quit = !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
        return pause || quit;
    }
#ifndef NDEBUG
    // Counts a ForEachComponent walk over this node while it runs.
    struct WalkGuard {
        explicit WalkGuard(std::uint32_t& count) : count_(count) { ++count_; }
        ~WalkGuard() { --count_; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        std::uint32_t& count_;
    };
#endif
    // Adds to the count of updating components of this node and its ancestors.
    void CountUpdaters(std::int64_t delta);
    void CountNoticers(std::int64_t delta);

    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool parentActive);
    void MarkSubtreeDestroyed();

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isRoot_ = false;
    bool destroyQueued_ = false;
    // Components in this subtree (self included) that may do something in
    // Update, counted from attach to release, whatever their state.
    std::int64_t updaters_ = 0;
    std::int64_t noticers_ = 0;  // as updaters_, for the application notices
    mutable LayoutCache layout_;
    mutable std::uint64_t absent_ = 0;
    mutable std::vector<TypeSlot> typeSlots_;
    // ForEachComponent walks running over this node; counted in debug and sanitizer builds only.
    mutable std::uint32_t walks_ = 0;
};

// Deferred destruction: the target reads as null at once and is deactivated;
// its memory is released at the end of the frame.
void Destroy(Node* node);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
