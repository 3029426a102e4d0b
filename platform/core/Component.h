#pragma once
// Behaviour attached to a node. The engine calls the hooks; see World for the
// order within a frame.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Sequence.h"

namespace engine {

class Node;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* node() const { return node_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Pointer hooks; a component receives those named in PointerMask().
    virtual std::uint32_t PointerMask() const { return kPointerNone; }
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&, float /*amount*/) {}

    // Whether this element takes pointer hits itself (images, texts with hits on).
    virtual bool TakesPointerHits() const { return false; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an active node: Update runs, OnEnable has been called.
    bool IsActiveAndEnabled() const { return onEnableCalled_; }
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

    // Timed sequences owned by this component; they stop when its node is
    // deactivated and die with it. Refused (invalid handle, warning) on an inactive node.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();

    template <class T>
    T* GetComponent() const;

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool startQueued_ = false;
    bool inBatch_ = false;
    bool destroyCalled_ = false;
    // False for components whose class keeps the empty Update: the per-frame
    // walk skips subtrees that hold none of the others (see Node::AddComponent).
    bool updates_ = true;
    // False for components whose class keeps both empty application notices (pause, quit): a
    // pause walks only the subtrees that hold the others (a save pauses; a long chat is thousands
    // of components that never listen).
    bool notices_ = true;
};

}  // namespace engine
