#pragma once
// The title screen's buttons: 继续游戏 (the most recent save, disabled when
// there is none), 新游戏, 读取存档, 设置, 退出游戏.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace session {

class SessionOverlay;

class TitleMenu : public engine::Component {
public:
    // Scene configuration.
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> continueInfo;  // which save 继续游戏 opens
    engine::Ref<engine::Button> newGameButton;
    engine::Ref<engine::Button> loadButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> quitButton;
    engine::Ref<SessionOverlay> overlay;

    // Enables 继续游戏 by whether a save exists and names it.
    void Refresh();

    void OnContinue();
    void OnNewGame();
    void OnLoad();
    void OnSettings();
    void OnQuit();

    void Start() override;
    void Update() override;

private:
    bool menuWasOpen_ = false;
};

}  // namespace session
