#pragma once
// The menus every scene shows above its own screens: the pause menu, the
// settings, the save screen, a confirmation dialog, short confirmations
// ("已快速存档") and a curtain while a game is being set up. Scenes build it;
// the game session drives it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace SaveSystem::UI {
class SaveLoadUI;
}

namespace session {

class SessionOverlay : public engine::Component {
public:
    static constexpr float kToastSeconds = 2.0f;

    // Scene configuration.
    engine::Ref<engine::Node> blocker;  // dims the scene and takes its clicks while a menu is open
    engine::Ref<engine::Node> pauseMenu;
    engine::Ref<engine::Node> settingsPanel;
    engine::Ref<engine::Node> confirmDialog;
    engine::Ref<engine::Text> confirmText;
    std::vector<engine::Ref<engine::Button>> confirmButtons;  // up to three answers, left to right
    engine::Ref<SaveSystem::UI::SaveLoadUI> saveScreen;
    std::vector<engine::Ref<engine::Node>> saveOnlyControls;  // hidden where nothing can be saved (the title)
    engine::Ref<engine::Node> toast;
    engine::Ref<engine::Text> toastText;
    engine::Ref<engine::Node> curtain;
    engine::Ref<engine::Text> curtainText;
    bool savingAllowed = true;

    struct Answer {
        std::string label;
        std::function<void()> action;  // run after the dialog closes; may be empty
    };

    bool AnyMenuOpen() const;
    void ShowPauseMenu(bool shown);
    void ShowSettings(bool shown);
    void OpenSaveScreen(bool saveTab);
    bool SaveScreenOpen() const;
    // Replaces any open question.
    void Confirm(const std::string& question, std::vector<Answer> answers);
    bool ConfirmOpen() const;
    // Closes the topmost menu (Escape); false when none was open.
    bool CloseTopmost();
    void CloseAll();
    void ShowToast(const std::string& message, float seconds = kToastSeconds);
    void ShowCurtain(bool shown, const std::string& message = "");

    void Start() override;
    void Update() override;

private:
    void Open(const engine::Ref<engine::Node>& panel);
    void Answered(std::size_t index);

    std::vector<Answer> answers_;
    float toastLeft_ = 0;
};

}  // namespace session
