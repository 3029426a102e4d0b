#include "scenes/TitleScene.h"

#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MenuOverlay.h"
#include "scenes/UiKit.h"
#include "session/SessionOverlay.h"
#include "session/TitleMenu.h"

#ifndef NIGHTJAM_VERSION
#define NIGHTJAM_VERSION "0"
#endif

using namespace engine;
using namespace ui_kit;

namespace scenes {

void BuildTitle() {
    Node* menus = BuildMenuOverlay(false);

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* wallpaper = Panel("Wallpaper", canvas, RectTransform::Stretch(), Color::FromBytes(18, 30, 48));
    if (auto picture = Resources::LoadSprite("Images/Desktop/wallpaper")) {
        if (Image* image = PanelImage(wallpaper)) {
            image->sprite = picture;
            image->color = Color::FromBytes(120, 128, 150);  // dimmed: the menu reads on top of it
        }
    }
    Panel("Shade", canvas, RectTransform::TopLeft(120, 0, 640, 1080), Color{0.04f, 0.05f, 0.08f, 0.72f});
    Label("Name", canvas, RectTransform::TopLeft(180, 140, 560, 120), "夜间摸鱼", 88, Color::White());
    Label("Latin", canvas, RectTransform::TopLeft(186, 262, 560, 48), "nightjam", 32, Color::FromBytes(255, 196, 64));

    auto* menu = canvas->AddComponent<session::TitleMenu>();
    menu->overlay = menus->GetComponent<session::SessionOverlay>();
    float y = 380;
    const auto item = [&](const char* name, const char* text, float gapAfter) {
        Button* b = TextButton(name, canvas, RectTransform::TopLeft(180, y, 480, 76), text, 34);
        y += 76 + gapAfter;
        return b;
    };
    menu->continueButton = item("Continue", "继续游戏", 4);
    menu->continueInfo =
        Label("ContinueInfo", canvas, RectTransform::TopLeft(184, y, 560, 32), "", 20, Color::FromBytes(190, 196, 212));
    y += 48;
    menu->newGameButton = item("NewGame", "新游戏", 20);
    menu->loadButton = item("Load", "读取存档", 20);
    menu->settingsButton = item("Settings", "设置", 20);
    menu->quitButton = item("Quit", "退出游戏", 20);

    Label("Keys", canvas, RectTransform::TopLeft(180, 960, 1500, 36),
          "按键：Esc 暂停菜单 · F5 快速存档 · F9 读取快速存档 · F11 全屏 · F12 截图", 22,
          Color::FromBytes(190, 196, 212));
    RectTransform version = RectTransform::TopLeft(0, 0, 300, 32);
    version.anchorMin = version.anchorMax = {1, 1};
    version.pivot = {1, 1};
    version.anchoredPosition = {-24, -16};
    Label("Version", canvas, version, "版本 " NIGHTJAM_VERSION, 20, Color::FromBytes(150, 156, 172),
          Alignment::MiddleRight);
}

}  // namespace scenes
