#include "scenes/Scenes.h"

#include "Jam/JamGameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/EpilogueScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuOverlay.h"
#include "scenes/MusicPlayerWindow.h"
#include "scenes/SecondActScene.h"
#include "scenes/SoundCues.h"
#include "scenes/TitleScene.h"
#include "shell/TimeManager.h"

namespace scenes {
namespace {

// Saving act 2 from the pause menu and continuing it from the title need the
// jam's save manager beside the jam managers.
void EnsureJamGameManager() {
    engine::World* world = engine::World::Current();
    if (!world || Jam::JamGameManager::Instance()) return;
    if (world->SceneRoot()->GetComponentInChildren<Jam::JamGameManager>(true)) return;
    engine::Node* managers = world->SceneRoot()->FindChild("JamManagers");
    if (!managers) return;
    auto* jam = managers->AddComponent<Jam::JamGameManager>();
    if (engine::Node* clock = world->SceneRoot()->FindChild("JamClock"))
        jam->timeManager = clock->GetComponent<Jam::JamTimeManager>();
}

}  // namespace

void RegisterAll() {
    engine::SceneManager::Register(kTitle, BuildTitle);
    engine::SceneManager::Register(kDesktop, BuildDesktop);
    engine::SceneManager::Register(kLoadingScene, BuildLoadingScene);
    RegisterEndings();
    engine::SceneManager::Register(kSecondAct, [] {
        // Continued from a save, act 2 comes without the desktop that made act 1's managers.
        if (!TimeManager::Instance()) BuildActOneManagers(false);
        BuildSecondAct();
        EnsureJamGameManager();
        BuildMenuOverlay(true);
        // The evening's music and the office go on into act 2 (or start there, for a save of act 2).
        EnsureMusicPlayer();
        EnsureAmbience();
    });
    engine::SceneManager::Register(kEpilogue, [] {
        // Continued from a finished game's save: the story's managers hold what the epilogue tells.
        if (!TimeManager::Instance()) BuildActOneManagers(false);
        BuildEpilogue();
        BuildMenuOverlay(false);
        EnsureMusicPlayer();
    });
}

}  // namespace scenes
