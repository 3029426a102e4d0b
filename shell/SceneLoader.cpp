#include "shell/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

using engine::Log;
using engine::SceneManager;

void SceneLoader::Awake() {
    ClaimInstance(true);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    Log::Info("加载场景: " + sceneName);
    targetSceneName = sceneName;
    if (!loadingSceneName.empty() && SceneManager::SceneExists(loadingSceneName)) {
        static_cast<void>(SceneManager::LoadScene(loadingSceneName));
        StartSequence(LoadTargetAfterLoadingScene());
        return;
    }
    if (SceneManager::SceneExists(sceneName)) {
        static_cast<void>(SceneManager::LoadScene(sceneName));
        return;
    }
    Log::Warning("场景不存在: " + sceneName);
}

void SceneLoader::ReloadCurrentScene() {
    LoadScene(SceneManager::GetActiveSceneName());
}

engine::Sequence SceneLoader::LoadTargetAfterLoadingScene() {
    co_await engine::WaitSeconds(0.5f);
    // Otherwise the game stays in the loading scene.
    if (!targetSceneName.empty() && SceneManager::SceneExists(targetSceneName))
        static_cast<void>(SceneManager::LoadScene(targetSceneName));
}
