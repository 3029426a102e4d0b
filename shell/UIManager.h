#pragma once
// Registry of the desktop windows by name, so that story steps and desktop
// controls can open, close and toggle them. Names compare without case.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

class UIManager : public engine::Component, public engine::SingleInstance<UIManager> {
public:
    // Registered when the manager is created.
    engine::Ref<engine::Node> dialogPanel;
    engine::Ref<engine::Node> mainGodPopup;
    engine::Ref<engine::Node> battlefieldQueue;

    void RegisterWindow(const std::string& windowName, engine::Node* window);
    void UnregisterWindow(const std::string& windowName);
    // The registered window, else the active object of exactly that name, else null.
    engine::Node* GetWindow(const std::string& windowName);
    void OpenWindow(const std::string& windowName);
    void CloseWindow(const std::string& windowName);
    void ToggleWindow(const std::string& windowName);
    // Logs the message and shows the dialog panel; the panel's content is the scene's.
    void ShowDialog(const std::string& message);
    bool IsWindowRegistered(const std::string& windowName) const;
    std::vector<std::string> GetAllRegisteredWindowNames() const;

    void Awake() override;

private:
    using Entry = std::pair<std::string, engine::Ref<engine::Node>>;
    Entry* Find(const std::string& key);
    const Entry* Find(const std::string& key) const;

    // Lower-case keys in registration order; a window of an unloaded scene stays as a null handle.
    std::vector<Entry> _windowRegistry;
};
