#pragma once
// Pools of ready-made objects by id, each made from a template.
#include <deque>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"

class ObjectPoolManager : public engine::Component, public engine::SingleInstance<ObjectPoolManager> {
public:
    int defaultPoolSize = 10;

    // A negative size means defaultPoolSize; an existing pool of that id is kept as it is.
    void CreatePool(const std::string& objectID, const engine::Template& objectTemplate, int poolSize = -1);
    // The oldest idle object, shown; else a new shown copy of the pool's template
    // (the pool does not grow); else null with a warning.
    engine::Node* SpawnObject(const std::string& objectID);
    // Back into its pool, hidden; destroyed when there is no such pool.
    void RecycleObject(const std::string& objectID, engine::Node* object);

    void Awake() override;

private:
    std::map<std::string, std::deque<engine::Ref<engine::Node>>> objectPools;
    std::map<std::string, engine::Template> templateReferences;
};
