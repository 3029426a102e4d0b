#include "scenes/MenuOverlay.h"

#include <string>

#include "SaveSystem/UI/SaveLoadUI.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SaveLoadWindow.h"
#include "scenes/UiKit.h"
#include "session/GameSession.h"
#include "session/SessionOverlay.h"
#include "session/SettingsPanel.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

using session::GameSession;

constexpr Color kMenuInk = Color::FromBytes(236, 238, 244);
constexpr Color kMenuPanel = Color::FromBytes(30, 34, 46);

// The session's operations run on whichever session exists when clicked.
template <class F>
void OnClick(Button* b, F f) {
    b->onClick.Add([f] {
        if (GameSession* s = GameSession::Instance()) f(*s);
    });
}

Node* BuildPauseMenu(Node* canvas, session::SessionOverlay* overlay) {
    Node* menu = Panel("PauseMenu", canvas, RectTransform::Centered(560, 720), kMenuPanel);
    Label("Title", menu, RectTransform::TopLeft(0, 28, 560, 56), "暂停", 44, kMenuInk, Alignment::MiddleCenter);
    Label("Hint", menu, RectTransform::TopLeft(0, 92, 560, 32), "游戏时间已停止", 22, Color::FromBytes(150, 156, 172),
          Alignment::MiddleCenter);
    float y = 144;
    const auto item = [&](const char* name, const char* text) {
        Button* b = TextButton(name, menu, RectTransform::TopLeft(90, y, 380, 68), text, 30);
        y += 84;
        return b;
    };
    OnClick(item("Resume", "继续"), [](GameSession& s) { s.Resume(); });
    Ref<session::SessionOverlay> o(overlay);
    item("Save", "保存")->onClick.Add([o] {
        if (o) o->OpenSaveScreen(true);
    });
    item("Load", "读取")->onClick.Add([o] {
        if (o) o->OpenSaveScreen(false);
    });
    item("Settings", "设置")->onClick.Add([o] {
        if (o) o->ShowSettings(true);
    });
    OnClick(item("BackToTitle", "回到标题"), [](GameSession& s) { s.RequestBackToTitle(); });
    OnClick(item("Quit", "退出游戏"), [](GameSession& s) { s.RequestQuit(); });
    Label("Keys", menu, RectTransform::TopLeft(0, 664, 560, 32), "Esc 继续 · F5 快速存档 · F9 快速读取", 20,
          Color::FromBytes(150, 156, 172), Alignment::MiddleCenter);
    menu->SetActive(false);
    return menu;
}

Slider* VolumeSlider(const std::string& name, Node* parent, float y) {
    Node* track = Panel(name, parent, RectTransform::TopLeft(260, y + 22, 440, 16), Color::FromBytes(200, 204, 214));
    auto* slider = track->AddComponent<Slider>();
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), colors::kAccent);
    if (Image* image = PanelImage(fill)) image->raycastTarget = false;
    slider->fillRect = fill;
    Node* handle = Panel("Handle", track, RectTransform::Centered(28, 40), Color::White());
    if (Image* image = PanelImage(handle)) image->raycastTarget = false;
    slider->handleRect = handle;
    return slider;
}

Node* BuildSettings(Node* canvas) {
    Node* body = nullptr;
    Node* window = Window("Settings", canvas, RectTransform::Centered(900, 760), "设置", &body);
    auto* panel = window->AddComponent<session::SettingsPanel>();
    Label("MusicCaption", body, RectTransform::TopLeft(40, 40, 200, 60), "音乐音量", 28);
    panel->musicSlider = VolumeSlider("MusicVolume", body, 40);
    panel->musicValue = Label("MusicValue", body, RectTransform::TopLeft(730, 40, 120, 60), "", 28);
    Label("SfxCaption", body, RectTransform::TopLeft(40, 120, 200, 60), "音效音量", 28);
    panel->sfxSlider = VolumeSlider("SfxVolume", body, 120);
    panel->sfxValue = Label("SfxValue", body, RectTransform::TopLeft(730, 120, 120, 60), "", 28);
    const auto toggle = [&](const char* name, float x, float y) {
        return TextButton(name, body, RectTransform::TopLeft(x, y, 380, 68), "", 26);
    };
    panel->muteButton = toggle("Mute", 40, 220);
    panel->textSpeedButton = toggle("TextSpeed", 460, 220);
    panel->fullscreenButton = toggle("FullScreen", 40, 312);
    panel->resolutionButton = toggle("Resolution", 460, 312);
    panel->vsyncButton = toggle("VSync", 40, 404);
    Label("Note", body, RectTransform::TopLeft(40, 500, 820, 64), "改动立即生效并自动保存。F11 也能切换全屏。", 22,
          colors::kMutedInk);
    panel->closeButton = TextButton("Close", body, RectTransform::TopLeft(320, 600, 260, 64), "完成", 28);
    window->SetActive(false);
    return window;
}

Node* BuildConfirm(Node* canvas, session::SessionOverlay* overlay) {
    Node* dialog = Panel("Confirm", canvas, RectTransform::Centered(840, 400), Color::FromBytes(250, 250, 252));
    Panel("Bar", dialog, RectTransform::TopLeft(0, 0, 840, 52), colors::kTitleBar);
    Label("Title", dialog, RectTransform::TopLeft(20, 8, 600, 36), "确认", 26, Color::White());
    overlay->confirmText = Label("Question", dialog, RectTransform::TopLeft(40, 72, 760, 200), "", 26, colors::kInk,
                                 Alignment::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
        const float x = 40.0f + static_cast<float>(i) * 260.0f;
        overlay->confirmButtons.emplace_back(
            TextButton("Answer" + std::to_string(i + 1), dialog, RectTransform::TopLeft(x, 300, 240, 64), "", 26));
    }
    dialog->SetActive(false);
    return dialog;
}

}  // namespace

Node* BuildMenuOverlay(bool inGame) {
    // The session lives on across scenes; a later scene's copy gives way to it.
    Node::Create("GameSession")->AddComponent<GameSession>();

    Node* root = Node::Create("Menus");
    root->AddComponent<Canvas>()->sortingOrder = 50;
    auto* overlay = root->AddComponent<session::SessionOverlay>();
    overlay->savingAllowed = inGame;

    Node* blocker = Panel("Blocker", root, RectTransform::Stretch(), Color{0, 0, 0, 0.55f});
    blocker->SetActive(false);
    overlay->blocker = blocker;
    if (inGame) overlay->pauseMenu = BuildPauseMenu(root, overlay);
    overlay->settingsPanel = BuildSettings(root);

    Node* saveHost = BuildSaveLoadWindow(root);
    if (auto* ui = saveHost->GetComponent<SaveSystem::UI::SaveLoadUI>()) {
        overlay->saveScreen = ui;
        ui->loadHandler = [](int slot) {
            GameSession* s = GameSession::Instance();
            return s && s->LoadSlot(slot);
        };
        ui->newGameHandler = [](int slot) {
            GameSession* s = GameSession::Instance();
            return s && s->NewGame(slot);
        };
        for (const char* path : {"SaveLoadPanel/Body/SaveTab", "SaveLoadPanel/Body/Save"})
            if (Node* n = saveHost->FindChild(path)) overlay->saveOnlyControls.emplace_back(n);
        if (!inGame) {
            // Where nothing can be saved, the load tab and the delete button close the gaps.
            if (Node* tab = saveHost->FindChild("SaveLoadPanel/Body/LoadTab")) tab->rect.anchoredPosition.x = 16;
            if (Node* del = saveHost->FindChild("SaveLoadPanel/Body/Delete")) del->rect.anchoredPosition.y = 208;
        }
    }
    overlay->confirmDialog = BuildConfirm(root, overlay);

    RectTransform toastRect = RectTransform::TopLeft(560, 36, 800, 64);
    Node* toast = Panel("Toast", root, toastRect, Color{0.08f, 0.09f, 0.12f, 0.88f});
    if (Image* image = PanelImage(toast)) image->raycastTarget = false;
    RectTransform inner = RectTransform::Stretch();
    inner.sizeDelta = {-32, 0};
    overlay->toastText = Label("Text", toast, inner, "", 26, Color::White(), Alignment::MiddleCenter);
    overlay->toast = toast;
    toast->SetActive(false);

    Node* curtain = Panel("Curtain", root, RectTransform::Stretch(), Color::FromBytes(12, 14, 20));
    overlay->curtainText =
        Label("Text", curtain, RectTransform::Centered(1200, 80), "", 36, kMenuInk, Alignment::MiddleCenter);
    overlay->curtain = curtain;
    curtain->SetActive(false);
    return root;
}

}  // namespace scenes
