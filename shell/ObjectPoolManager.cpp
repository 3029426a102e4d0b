/*
 * Hands out ready-made nodes by id and takes them back for reuse. CreatePool fills a queue with
 * hidden copies and remembers the template; SpawnObject takes from the front and RecycleObject
 * appends to the back. When the queue runs dry, the remembered template supplies a fresh copy.
 */
#include "shell/ObjectPoolManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

using engine::Log;

void ObjectPoolManager::Awake() {
    ClaimInstance(true);
}

void ObjectPoolManager::CreatePool(const std::string& objectID, const engine::Template& objectTemplate, int poolSize) {
    // A size of 0 is kept: the pool starts empty, yet its template is recorded, so SpawnObject can
    // still make copies on demand.
    if (poolSize < 0) poolSize = defaultPoolSize;
    if (objectPools.count(objectID) > 0) return;
    auto& pool = objectPools[objectID];
    for (int i = 0; i < poolSize; ++i) {
        engine::Node* copy = objectTemplate.Instantiate(node());
        if (!copy) break;
        copy->SetActive(false);
        pool.emplace_back(copy);
    }
    templateReferences[objectID] = objectTemplate;
    Log::Info("创建对象池: {0}，大小: {1}", objectID, poolSize);
}

engine::Node* ObjectPoolManager::SpawnObject(const std::string& objectID) {
    Log::Info("生成对象: " + objectID);
    auto pool = objectPools.find(objectID);
    if (pool != objectPools.end()) {
        // Objects destroyed by someone else while idle are dropped.
        while (!pool->second.empty()) {
            engine::Node* idle = pool->second.front().get();
            pool->second.pop_front();
            if (!idle) continue;
            idle->SetActive(true);
            return idle;
        }
    }
    auto tmpl = templateReferences.find(objectID);
    if (tmpl != templateReferences.end() && tmpl->second) {
        // This copy goes under the scene root, not under this node, and enters the queue only if
        // it is recycled later.
        engine::World* w = engine::World::Current();
        engine::Node* copy = w ? tmpl->second.Instantiate(w->SceneRoot()) : nullptr;
        if (copy) copy->SetActive(true);
        return copy;
    }
    Log::Warning("对象池未找到: " + objectID);
    return nullptr;
}

void ObjectPoolManager::RecycleObject(const std::string& objectID, engine::Node* object) {
    if (!object) return;
    auto pool = objectPools.find(objectID);
    if (pool == objectPools.end()) {
        engine::Destroy(object);
        return;
    }
    object->SetActive(false);
    // Brings the node back under the manager, wherever its user had moved it.
    object->SetParent(node());
    pool->second.emplace_back(object);
}
