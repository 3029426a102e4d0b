#pragma once
// The build's scene list: scenes registered by name with a builder. A load
// requested during a frame takes effect between frames.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Creates the scene's nodes under the scene root; runs inside a construction batch.
using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static void Unregister(const std::string& name);
    static bool SceneExists(const std::string& name);
    static std::vector<std::string> SceneNames();
    static const SceneBuilder* Find(const std::string& name);

    // Replaces the current scene at the end of this frame; false (and a warning) for an unknown scene.
    static bool LoadScene(const std::string& name);
    static std::string GetActiveSceneName();
};

}  // namespace engine
