#pragma once
// The save/load screen of the act-1 desktop and the save manager behind it.
namespace engine {
class Node;
}

namespace scenes {

inline constexpr const char* kSaveSlotTemplate = "Prefabs/SaveSystem/SaveSlot";

// Builds the screen under the desktop canvas (hidden until opened) and the
// save manager beside the canvas. Returns the node that carries the
// SaveSystem::UI::SaveLoadUI component, for the controls that open it.
engine::Node* BuildSaveLoadWindow(engine::Node* canvas);

// Opens that screen on its save tab, or on its load tab; nothing for null.
void OpenSaveLoadWindow(engine::Node* window, bool saveTab = true);

}  // namespace scenes
