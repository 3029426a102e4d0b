#include "scenes/Scenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/DesktopScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuOverlay.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "shell/TimeManager.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::Register(kTitle, BuildTitle);
    engine::SceneManager::Register(kDesktop, BuildDesktop);
    engine::SceneManager::Register(kLoadingScene, BuildLoadingScene);
    engine::SceneManager::Register(kSecondAct, [] {
        // Continued from a save, act 2 comes without the desktop that made act 1's managers.
        if (!TimeManager::Instance()) BuildActOneManagers(false);
        BuildSecondAct();
        BuildMenuOverlay(true);
    });
}

}  // namespace scenes
