#include "scenes/Scenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/DesktopScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SecondActScene.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::Register(kDesktop, BuildDesktop);
    engine::SceneManager::Register(kLoadingScene, BuildLoadingScene);
    engine::SceneManager::Register(kSecondAct, BuildSecondAct);
}

}  // namespace scenes
