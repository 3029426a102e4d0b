#include "shell/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "shell/UIManager.h"

using engine::Log;
using engine::SceneManager;

void SceneLoader::Awake() {
    ClaimInstance(true);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // Two story events may ask for the same scene within one answer (the day's end and the virus):
    // the scene is built once.
    if (sceneName == SceneManager::GetActiveSceneName() ||
        ((passingLoadingScene_ || waitingForDialog_) && sceneName == targetSceneName)) {
        Log::Info("已在切换到场景 " + sceneName + "，忽略重复请求");
        return;
    }
    Request(sceneName);
}

void SceneLoader::ReloadCurrentScene() {
    // A change under way already builds a scene afresh.
    if (passingLoadingScene_ || waitingForDialog_) {
        Log::Info("场景切换进行中，忽略重新加载");
        return;
    }
    Request(SceneManager::GetActiveSceneName());
}

void SceneLoader::Request(const std::string& sceneName) {
    // A story dialog on screen is read first: the scene would take it away unread.
    if (DialogOnScreen()) {
        Log::Info("等玩家读完对话框再切换到场景: " + sceneName);
        targetSceneName = sceneName;
        if (!waitingForDialog_) {
            waitingForDialog_ = true;
            StartSequence(LoadAfterDialog(sceneName));
        }
        return;
    }
    Load(sceneName);
}

bool SceneLoader::DialogOnScreen() {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->dialogPanel && ui->dialogPanel->activeInHierarchy();
}

engine::Sequence SceneLoader::LoadAfterDialog(std::string sceneName) {
    while (DialogOnScreen()) co_await engine::NextFrame();
    waitingForDialog_ = false;
    Load(targetSceneName.empty() ? sceneName : targetSceneName);
}

void SceneLoader::Load(const std::string& sceneName) {
    Log::Info("加载场景: " + sceneName);
    targetSceneName = sceneName;
    if (!loadingSceneName.empty() && SceneManager::SceneExists(loadingSceneName)) {
        static_cast<void>(SceneManager::LoadScene(loadingSceneName));
        passingLoadingScene_ = true;
        StartSequence(LoadTargetAfterLoadingScene());
        return;
    }
    if (SceneManager::SceneExists(sceneName)) {
        static_cast<void>(SceneManager::LoadScene(sceneName));
        return;
    }
    Log::Warning("场景不存在: " + sceneName);
}

engine::Sequence SceneLoader::LoadTargetAfterLoadingScene() {
    co_await engine::WaitSeconds(0.5f);
    passingLoadingScene_ = false;
    // Otherwise the game stays in the loading scene.
    if (!targetSceneName.empty() && SceneManager::SceneExists(targetSceneName))
        static_cast<void>(SceneManager::LoadScene(targetSceneName));
}
