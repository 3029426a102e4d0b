/*
 * Drives two node trees, one kept across scene loads and one replaced by them, through a frame
 * made of phases. Attaching, enabling and closing a batch all lead to Activate, which runs Awake
 * and OnEnable and queues Start for the next start phase. Destruction has two steps: QueueDestroy
 * disables and marks an object at once, while FlushDestroyed later runs OnDestroy and frees the
 * memory. Hooks may create, disable or destroy objects at nearly every point, so queues are moved
 * to locals before they are walked and flags are set before the hook they guard.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

// Worlds nest like a stack: each remembers the one before it and the destructor makes that one
// current again, so they must be destroyed in reverse order of creation.
World::World() : previous_(g_current) {
    g_current = this;
    persistentRoot_ = std::make_unique<Node>("[kept]");
    persistentRoot_->isRoot_ = true;
    sceneRoot_ = std::make_unique<Node>("[scene]");
    sceneRoot_->isRoot_ = true;
    Time::Reset();
}

World::~World() {
    // Everything still alive is destroyed with the loop, hooks included.
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()})
        for (auto& c : root->children_)
            if (!c->IsDestroyed()) QueueDestroy(c.get());
    // Runs before the roots are reset and before the previous world becomes current again, so
    // OnDestroy hooks still find both trees.
    FlushDestroyed();
    sceneRoot_.reset();
    persistentRoot_.reset();
    g_current = previous_;
}

World* World::Current() {
    return g_current;
}

void World::KeepAcrossScenes(Node* node) {
    if (!node || node->IsDestroyed() || node->isRoot_) return;
    // A node deeper inside the kept tree is moved too and ends up directly under the persistent
    // root.
    if (node->parent_ != persistentRoot_.get()) node->SetParent(persistentRoot_.get());
}

void World::Step(float dt) {
    BeginFrame(dt);
    if (routeInput) routeInput();
    RunStartPhase();
    RunUpdatePhase();
    RunSequencePhase();
    if (layoutAndDraw) layoutAndDraw();
    RunEndOfFramePhase();
    FlushDestroyed();
    // Comes last, so components built by the new scene get Awake now but their Start and first
    // Update in the next frame.
    ApplySceneLoad();
}

void World::BeginFrame(float dt) {
    Time::BeginFrame(dt);
}

void World::RunStartPhase() {
    // Start may activate further components; the outer loop gives those their Start in this same
    // phase, before the first Update.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the check below: a component disabled while waiting is dropped here,
            // and the next Activate can queue it again.
            c->startQueued_ = false;
            if (c->started_ || !c->onEnableCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Appends a node's own components before those of its children. Components that have not had their
// Start are left out, so one enabled during the Update phase first updates in the next frame.
void World::CollectUpdates(Node* n, std::vector<Component*>& out) {
    // Subtrees whose components all keep the empty Update are not walked.
    if (!n->activeInHierarchy_ || n->updaters_ == 0) return;
    for (auto& c : n->components_)
        if (c->updates_ && c->started_ && c->onEnableCalled_) out.push_back(c.get());
    for (auto& ch : n->children_) CollectUpdates(ch.get(), out);
}

void World::CollectNoticed(Node* n, std::vector<Component*>& out) {
    // As the Update walk: subtrees whose components all keep the empty notices are not walked.
    if (!n->activeInHierarchy_ || n->noticers_ == 0) return;
    for (auto& c : n->components_)
        if (c->notices_ && c->started_ && c->onEnableCalled_) out.push_back(c.get());
    for (auto& ch : n->children_) CollectNoticed(ch.get(), out);
}

void World::RunUpdatePhase() {
    std::vector<Component*> list;
    CollectUpdates(persistentRoot_.get(), list);
    CollectUpdates(sceneRoot_.get(), list);
    // Memory is released only at the end of the frame, so the pointers stay valid;
    // the flags catch objects destroyed or deactivated by an earlier Update.
    for (Component* c : list)
        if (!c->IsDestroyed() && c->onEnableCalled_) c->Update();
}

void World::RunSequencePhase() {
    const int frame = Time::frameCount();
    // Due functions are taken out of posted_ before any runs, because a function that posts again
    // would invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = posted_.begin(); it != posted_.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(it->fn));
            it = posted_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due) fn();
    scheduler_.ResumeTimedAndNextFrame();
}

void World::RunEndOfFramePhase() {
    scheduler_.ResumeEndOfFrame();
}

void World::PostToLaterFrame(std::function<void()> fn) {
    // The frame stamp delays the call even when the post comes before this frame's sequence phase:
    // posted in frame 7, it is skipped in 7 and runs in 8.
    posted_.push_back({Time::frameCount(), std::move(fn)});
}

void World::EndBatch() {
    // Inner batches only lower the depth; an end without a begin is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto list = std::move(batch_);
    batch_.clear();
    // All flags are cleared before the first Awake, since Activate ignores a component that is
    // still marked. An Awake can thus activate a component later in the list, whose own turn then
    // repeats no hook.
    for (auto& ref : list)
        if (Component* c = ref.get()) c->inBatch_ = false;
    for (auto& ref : list) {
        Component* c = ref.get();
        if (c && c->node_->activeInHierarchy_) Activate(c);
    }
}

void World::ComponentAttached(Component* c) {
    if (InBatch()) {
        c->inBatch_ = true;
        batch_.emplace_back(c);
        return;
    }
    if (c->node_->activeInHierarchy_) Activate(c);
}

// Brings a component as far as its state allows: Awake once, OnEnable on each change to enabled,
// Start queued until it has run. Enabled, disabled and enabled again before the start phase, it
// gets OnEnable twice but one Start, because startQueued_ bars a second entry.
void World::Activate(Component* c) {
    if (c->IsDestroyed() || c->inBatch_) return;
    if (!c->awoken_) {
        if (InBatch()) {
            c->inBatch_ = true;
            batch_.emplace_back(c);
            return;
        }
        c->awoken_ = true;
        c->Awake();
        if (c->IsDestroyed()) return;
    }
    // Tested after Awake, which may itself have disabled the component, deactivated its node or
    // already caused OnEnable.
    if (!c->enabled_ || c->onEnableCalled_ || !c->node_->activeInHierarchy_) return;
    c->onEnableCalled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_ && !c->IsDestroyed()) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
}

void World::Deactivate(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    c->OnDisable();
}

void World::QueueDestroy(Node* n) {
    n->destroyQueued_ = true;
    n->PropagateActive(false);
    n->MarkSubtreeDestroyed();
    pendingDestroy_.push_back({n, nullptr, n->Token()});
}

void World::QueueDestroy(Component* c) {
    // OnDisable runs before the component is marked destroyed, and its sequences are stopped now,
    // not at the flush.
    Deactivate(c);
    scheduler_.StopAll(c);
    c->MarkDestroyed();
    pendingDestroy_.push_back({nullptr, c, c->Token()});
}

// Parents come before children. A component that never had Awake gets no OnDestroy, and
// destroyCalled_ keeps it to one call when both the component and its node were queued. Loops go
// by index because a hook may add to these vectors.
void World::CallOnDestroy(Node* n) {
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            c->OnDestroy();
        }
    }
    for (std::size_t i = 0; i < n->children_.size(); ++i) CallOnDestroy(n->children_[i].get());
}

void World::ReleaseNode(Node* n) {
    Node* p = n->parent_;
    if (!p) return;
    auto& s = p->children_;
    auto it = std::find_if(s.begin(), s.end(), [&](const std::unique_ptr<Node>& c) { return c.get() == n; });
    if (it == s.end()) return;
    // Taken out of the parent's list first, so that list is already consistent while the subtree's
    // destructors run.
    std::unique_ptr<Node> owned = std::move(*it);
    s.erase(it);
    // The counts cover the node's whole subtree and must be read before it is freed. If they were
    // not taken off, the walks would keep entering branches with nothing to call.
    p->CountUpdaters(-n->updaters_);
    p->CountNoticers(-n->noticers_);
    owned.reset();
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        // Two passes: every OnDestroy of this round runs before any of its memory is freed, so
        // hooks can still reach each other's objects.
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& p : list) {
            if (!p.token->alive) continue;
            if (p.node) {
                CallOnDestroy(p.node);
            } else if (p.component->awoken_ && !p.component->destroyCalled_) {
                p.component->destroyCalled_ = true;
                p.component->OnDestroy();
            }
        }
        for (auto& p : list) {
            // With a parent and its child both queued, releasing the parent frees the child; the
            // token shows that without touching the dangling pointer.
            if (!p.token->alive) continue;
            if (p.node) {
                ReleaseNode(p.node);
            } else {
                Node* owner = p.component->node_;
                if (p.component->updates_) owner->CountUpdaters(-1);
                if (p.component->notices_) owner->CountNoticers(-1);
                std::erase_if(owner->components_,
                              [&](const std::unique_ptr<Component>& c) { return c.get() == p.component; });
            }
        }
    }
}

// Reaches only components that are enabled and have had their Start. The list is a snapshot, so
// each entry is checked again in case an earlier hook destroyed or disabled it.
void World::BroadcastApplicationPause(bool paused) {
    std::vector<Component*> list;
    CollectNoticed(persistentRoot_.get(), list);
    CollectNoticed(sceneRoot_.get(), list);
    for (Component* c : list)
        if (!c->IsDestroyed() && c->onEnableCalled_) c->OnApplicationPause(paused);
}

void World::BroadcastApplicationQuit() {
    std::vector<Component*> list;
    CollectNoticed(persistentRoot_.get(), list);
    CollectNoticed(sceneRoot_.get(), list);
    for (Component* c : list)
        if (!c->IsDestroyed() && c->onEnableCalled_) c->OnApplicationQuit();
}

// An unknown name leaves the current scene untouched. Otherwise the old scene is fully gone,
// OnDestroy included, before the builder creates anything; kept nodes stay.
bool World::LoadSceneNow(const std::string& name) {
    const SceneBuilder* builder = SceneManager::Find(name);
    if (!builder) {
        Log::Warning("Scene '{}' is not in the build", name);
        return false;
    }
    for (auto& c : sceneRoot_->children_) Destroy(c.get());
    FlushDestroyed();
    activeScene_ = name;
    // Closes on return, so the new components' Awake runs after the whole scene is built and
    // already sees the new active scene name. Inside an outer batch they wait for that one.
    BuildBatch batch;
    (*builder)();
    return true;
}

void World::ApplySceneLoad() {
    if (!hasPendingScene_) return;
    // The request is cleared before loading, so a load requested by an Awake of the new scene
    // stays pending for the next frame.
    hasPendingScene_ = false;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    static_cast<void>(LoadSceneNow(name));
}

// Remembers the world so that the matching EndBatch goes to the same one even if the current world
// changes meanwhile. Without a world the batch does nothing.
BuildBatch::BuildBatch() : world_(World::Current()) {
    if (world_) world_->BeginBatch();
}

BuildBatch::~BuildBatch() {
    if (world_) world_->EndBatch();
}

}  // namespace engine
