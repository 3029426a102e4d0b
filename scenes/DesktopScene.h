#pragma once
// Act 1: the fake computer desktop on a working evening.
namespace engine {
class Node;
}
class TimeManager;
class AchievementSystem;
class UIManager;

namespace scenes {

inline constexpr const char* kDesktop = "Desktop";

// Creates the desktop under the scene root (run as a scene builder).
void BuildDesktop();

// The act-1 managers that live on into act 2 (clock, story events,
// achievements, game manager, window registry, sounds, scene loader, pools,
// table loaders), as the desktop makes them; act 2 makes them itself when it
// is loaded from a save without the desktop before it, then without the
// window registry and table loaders, which only serve the desktop.
struct ActOneManagers {
    engine::Node* managers = nullptr;
    TimeManager* clock = nullptr;
    AchievementSystem* achievements = nullptr;
    UIManager* ui = nullptr;
};
ActOneManagers BuildActOneManagers(bool withDesktop);

}  // namespace scenes
