/*
 * Keeps scene builders in one process-wide table keyed by name and passes load requests to the
 * current World, which fetches the builder through Find when it builds the scene.
 */
#include "platform/core/SceneManager.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
std::map<std::string, SceneBuilder>& Registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}
}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    // A second registration under the same name replaces the first builder.
    Registry()[name] = std::move(builder);
}
void SceneManager::Unregister(const std::string& name) {
    Registry().erase(name);
}
bool SceneManager::SceneExists(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

// The pointer survives other registrations, since map entries do not move, but not Unregister of
// this name.
const SceneBuilder* SceneManager::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

// Without a current World the request fails with the same warning as an unknown name.
bool SceneManager::LoadScene(const std::string& name) {
    World* w = World::Current();
    if (!w || !SceneExists(name)) {
        Log::Warning("Scene '{}' is not in the build", name);
        return false;
    }
    w->RequestSceneLoad(name);
    return true;
}

std::string SceneManager::GetActiveSceneName() {
    World* w = World::Current();
    return w ? w->ActiveSceneName() : std::string();
}

}  // namespace engine
