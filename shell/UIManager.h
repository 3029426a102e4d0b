#pragma once
// Registry of the desktop windows by name, so that story steps and desktop
// controls can open, close and toggle them. Names compare without case.
#include <array>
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

    // Registered when the manager first becomes active; the two event
    // collections and the shop are then closed.
    engine::Ref<engine::Node> inventoryWindow;  // "魔法少女_事件集"
    engine::Ref<engine::Node> settingsWindow;   // "主神_事件集"
    engine::Ref<engine::Node> shopWindow;       // "shop"
    engine::Ref<engine::Node> Icon_Email;       // "图标_邮箱"
    engine::Ref<engine::Node> email_Advertising1;
    std::array<engine::Ref<engine::Node>, 10> email_Novels;       // [0] is "email_Novels1"
    std::array<engine::Ref<engine::Node>, 11> email_Love;         // [0] is "email_Love1"
    std::array<engine::Ref<engine::Node>, 9> advertisingWindows;  // "传奇_广告" .. "酒吧_广告"

    // Names of the advertisement windows, in field order.
    static const std::array<const char*, 9> kAdvertisingWindowNames;

    // The fields above by the names they are registered under, in registration order: the first
    // kRegisteredAtCreation when the manager is created, the rest when it first becomes active.
    static constexpr std::size_t kRegisteredAtCreation = 3;
    std::vector<std::pair<std::string, engine::Ref<engine::Node>*>> NamedFields();

    // A desktop window for the registry: into the field of that name if there is one still empty,
    // else among the windows registered after the fields (at once if the manager is already active).
    void Assign(const std::string& windowName, engine::Node* window);

    void RegisterWindow(const std::string& windowName, engine::Node* window);
    void UnregisterWindow(const std::string& windowName);
    // The registered window, else the active object of exactly that name, else null.
    engine::Node* GetWindow(const std::string& windowName);
    void OpenWindow(const std::string& windowName);
    void CloseWindow(const std::string& windowName);
    void ToggleWindow(const std::string& windowName);
    // Logs the message and shows the dialog panel. While the panel shows a
    // message the player has not dismissed, later ones wait their turn.
    void ShowDialog(const std::string& message);
    // The dialog's confirm button: the next waiting message, or the panel closes.
    void DismissDialog();
    std::size_t PendingDialogCount() const { return pendingDialogs_.size(); }
    bool IsWindowRegistered(const std::string& windowName) const;
    std::vector<std::string> GetAllRegisteredWindowNames() const;

    void Awake() override;
    void Start() override;

private:
    using Entry = std::pair<std::string, engine::Ref<engine::Node>>;
    Entry* Find(const std::string& key);
    const Entry* Find(const std::string& key) const;

    // Lower-case keys in registration order; a window of an unloaded scene stays as a null handle.
    std::vector<Entry> windowRegistry_;
    std::vector<std::string> pendingDialogs_;
    // Windows without a field of their own (another e-mail, another advertisement), for Start.
    std::vector<Entry> moreWindows_;
    bool started_ = false;

    void PutDialogMessage(engine::Node* panel, const std::string& message);
};
