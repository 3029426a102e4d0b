#include "scenes/Scenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/DesktopScene.h"

namespace scenes {

void RegisterAll() { engine::SceneManager::Register(kDesktop, BuildDesktop); }

}  // namespace scenes
