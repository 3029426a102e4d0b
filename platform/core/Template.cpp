/*
 * Keeps template builders in one process-wide table keyed by path. Find copies the builder into
 * the Template, so a later registration does not change templates already found.
 */
#include "platform/core/Template.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
std::map<std::string, TemplateBuilder>& Registry() {
    static std::map<std::string, TemplateBuilder> r;
    return r;
}
}  // namespace

void Template::Register(const std::string& path, TemplateBuilder build) {
    Registry()[path] = std::move(build);
}

bool Template::Exists(const std::string& path) {
    return Registry().count(path) > 0;
}

Template Template::Find(const std::string& path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Warning("Template '{}' is not registered", path);
        return {};
    }
    return {path, it->second};
}

Node* Template::Instantiate(Node* parent) const {
    if (!build_ || !parent) return nullptr;
    // Holds back Awake and OnEnable until the copy is complete; unless an outer batch is open,
    // they run before the caller gets the node.
    BuildBatch batch;
    return build_(parent);
}

}  // namespace engine
