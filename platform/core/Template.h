#pragma once
// Templates ("prefabs"): builder functions registered under a resource path,
// instantiated under a container inside a construction batch.
#include <functional>
#include <string>

#include "platform/core/Node.h"

namespace engine {

// Builds one copy under `parent` and returns its top node.
using TemplateBuilder = std::function<Node*(Node* parent)>;

class Template {
public:
    Template() = default;
    Template(std::string path, TemplateBuilder build) : path_(std::move(path)), build_(std::move(build)) {}

    static void Register(const std::string& path, TemplateBuilder build);
    // An empty template (and a warning naming the path) when none is registered.
    static Template Find(const std::string& path);
    static bool Exists(const std::string& path);

    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& path() const { return path_; }
    // Null for an empty template or a null parent.
    Node* Instantiate(Node* parent) const;

private:
    std::string path_;
    TemplateBuilder build_;
};

}  // namespace engine
