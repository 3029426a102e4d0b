#pragma once
// The engine loop: owns the scene tree, runs the lifecycle hooks and timed
// sequences, and performs deferred destruction and scene loads.
//
// One frame, in this order: input is routed -> Start for newly active
// components -> Update in tree order -> sequences whose wait is over resume ->
// layout and drawing -> end-of-frame waits resume -> deferred destruction ->
// a requested scene load takes effect.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Sequence.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that new nodes, sequences and loads go to (the last one created).
    static World* Current();

    Node* SceneRoot() const { return sceneRoot_.get(); }
    Node* PersistentRoot() const { return persistentRoot_.get(); }
    // The first active component of that kind in the current world's scene, else
    // among the objects kept across scenes; null without a world.
    template <class T>
    static T* FindInCurrent() {
        World* world = Current();
        if (!world) return nullptr;
        if (T* t = world->SceneRoot()->GetComponentInChildren<T>()) return t;
        return world->PersistentRoot()->GetComponentInChildren<T>();
    }
    // Marks a node as surviving scene loads (it moves under the persistent root).
    void KeepAcrossScenes(Node* node);

    // One whole frame of `dt` seconds.
    void Step(float dt);
    // The phases, for backends that need to interleave their own work.
    void BeginFrame(float dt);
    void RunStartPhase();
    void RunUpdatePhase();
    void RunSequencePhase();
    void RunEndOfFramePhase();
    void FlushDestroyed();
    void ApplySceneLoad();

    // Platform hooks called in their places of the frame.
    std::function<void()> routeInput;
    std::function<void()> layoutAndDraw;

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    Scheduler& Sequences() { return scheduler_; }
    void PostToLaterFrame(std::function<void()> fn);

    // Construction batch: components added while one is open get their Awake
    // together when the outermost batch closes, so every component of a scene
    // or template exists before any Awake runs.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }

    // Scene loading (see SceneManager for the registry).
    void RequestSceneLoad(const std::string& name) {
        pendingScene_ = name;
        hasPendingScene_ = true;
    }
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Builds a scene now, replacing the current one (tests and start-up).
    bool LoadSceneNow(const std::string& name);

    // Internal: lifecycle bookkeeping used by Node and Component.
    void ComponentAttached(Component* c);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void QueueDestroy(Node* n);
    void QueueDestroy(Component* c);

private:
    // Started, enabled components in tree order: those that may update / all of them.
    void CollectUpdates(Node* n, std::vector<Component*>& out);
    void CollectNoticed(Node* n, std::vector<Component*>& out);
    void ReleaseNode(Node* n);
    void CallOnDestroy(Node* n);

    std::unique_ptr<Node> persistentRoot_;
    std::unique_ptr<Node> sceneRoot_;
    Scheduler scheduler_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batch_;
    std::vector<Ref<Component>> pendingStart_;
    struct PendingDestroy {
        Node* node;
        Component* component;
        std::shared_ptr<ObjectToken> token;  // alive == false once released with a parent
    };
    std::vector<PendingDestroy> pendingDestroy_;
    struct Posted {
        int frame;
        std::function<void()> fn;
    };
    std::vector<Posted> posted_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    World* previous_ = nullptr;
};

// RAII construction batch on the current world.
class BuildBatch {
public:
    BuildBatch();
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

private:
    World* world_;
};

}  // namespace engine
