#pragma once
// Changes the scene, passing through a loading scene when the build has one.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"

class SceneLoader : public engine::Component, public engine::SingleInstance<SceneLoader> {
public:
    std::string loadingSceneName = "LoadingScene";  // empty: no loading scene
    std::string targetSceneName;

    void LoadScene(const std::string& sceneName);
    // Builds the current scene again; its kept managers stay.
    void ReloadCurrentScene();

    void Awake() override;

private:
    void Request(const std::string& sceneName);
    void Load(const std::string& sceneName);
    static bool DialogOnScreen();
    engine::Sequence LoadAfterDialog(std::string sceneName);
    engine::Sequence LoadTargetAfterLoadingScene();

    bool passingLoadingScene_ = false;
    bool waitingForDialog_ = false;
};
