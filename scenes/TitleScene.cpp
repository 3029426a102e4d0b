#include "scenes/TitleScene.h"

#include "platform/core/Component.h"
#include "platform/input/InputHint.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MenuOverlay.h"
#include "scenes/SoundCues.h"
#include "scenes/UiKit.h"
#include "session/SessionOverlay.h"
#include "session/TitleMenu.h"

#ifndef NIGHTJAM_VERSION
#define NIGHTJAM_VERSION "0"
#endif

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

// The title's boxes in canvas units, as on a 1920x1080 screen. The menu keeps to the
// left, on the shade; the canvas grows taller on 4:3 screens and wider on phones, so
// the logo and the menu stay centred in the height and what belongs to an edge is
// anchored to it.
struct TitleLayout {
    float referenceHeight = 1080;
    float shadeWidth = 1060;
    float x = 150;
    float logoY = 70, logoWidth = 720, logoHeight = 240;
    float menuX = 180, menuY = 360, buttonWidth = 480, buttonHeight = 76, gap = 18;
    float infoHeight = 32, infoGap = 12;
    float keysBottom = 40, keysWidth = 1500, keysHeight = 36;
    float versionMargin = 24, versionWidth = 300, versionHeight = 32;
};
constexpr TitleLayout kTitleBox{};

// A box at (x, y) of a 1920x1080 screen that keeps its distance from the screen's middle row.
RectTransform FromMiddle(float x, float y, float w, float h) {
    RectTransform r = RectTransform::TopLeft(x, y - kTitleBox.referenceHeight / 2, w, h);
    r.anchorMin = r.anchorMax = {0, 0.5f};
    return r;
}

constexpr Color kLabel = Color::FromBytes(232, 236, 248);
constexpr Color kLabelHovered = Color::FromBytes(255, 227, 154);
constexpr Color kLabelDisabled = Color::FromBytes(150, 158, 180);
constexpr Color kQuiet = Color::FromBytes(176, 184, 206);

// Shows a title button's state on its picture: hovered and pressed light the rim
// and warm the caption, pressed sinks the caption a little.
class TitleButtonLook : public Component {
public:
    Ref<Button> button;
    Ref<Node> glow;
    Ref<Text> label;
    float restY = 0;

    void Update() override {
        Button* b = button.get();
        if (!b) return;
        const SelectionState state = b->State();
        const bool lit = state == SelectionState::Highlighted || state == SelectionState::Pressed;
        if (Node* g = glow.get(); g && g->activeSelf() != lit) g->SetActive(lit);
        if (Text* t = label.get()) {
            t->color = state == SelectionState::Disabled ? kLabelDisabled : lit ? kLabelHovered : kLabel;
            t->node()->rect.anchoredPosition.y = restY + (state == SelectionState::Pressed ? 2.0f : 0.0f);
        }
    }
};

Button* TitleButton(Node* canvas, const char* name, const char* text, float y) {
    Button* b = TextButton(name, canvas, FromMiddle(kTitleBox.menuX, y, kTitleBox.buttonWidth, kTitleBox.buttonHeight),
                           text, 34, Color::FromBytes(46, 74, 140));
    Image* face = PanelImage(b->node());
    if (face && (face->sprite = Resources::LoadSprite("Images/UI/TitleButton"))) {
        face->type = ImageType::Simple;  // drawn at its box's own shape
        face->color = Color::White();
    }
    // The picture is drawn a little dim so hovering can brighten it.
    b->colors.normal = Color{0.88f, 0.9f, 0.95f, 1};
    b->colors.highlighted = Color::White();
    b->colors.pressed = Color{0.7f, 0.72f, 0.8f, 1};
    b->colors.disabled = Color{0.6f, 0.62f, 0.7f, 0.6f};

    Node* glow = Panel("Glow", b->node(), RectTransform::Stretch(), Color{1, 0.77f, 0.25f, 0});
    if (Image* rim = PanelImage(glow)) {
        rim->raycastTarget = false;
        if ((rim->sprite = Resources::LoadSprite("Images/UI/TitleButtonGlow"))) rim->color = Color::White();
    }
    glow->SetActive(false);

    auto* look = b->node()->AddComponent<TitleButtonLook>();
    look->button = b;
    look->glow = glow;
    if (Text* t = ButtonLabel(b)) {
        t->color = kLabel;
        look->label = t;
        look->restY = t->node()->rect.anchoredPosition.y;
        t->node()->SetAsLastSibling();  // the caption reads over the rim
    }
    return b;
}

}  // namespace

void BuildTitle() {
    Node* menus = BuildMenuOverlay(false);
    PlayTitleTheme();

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* wallpaper = Panel("Wallpaper", canvas, RectTransform::Stretch(), Color::FromBytes(18, 30, 48));
    if (auto picture = Resources::LoadSprite("Images/Desktop/wallpaper")) {
        if (Image* image = PanelImage(wallpaper)) {
            image->sprite = picture;
            image->color = Color::FromBytes(160, 168, 190);  // a little dimmed: the city is behind the menu
        }
    }
    // Darkens the menu's side and fades out towards the city.
    RectTransform side = RectTransform::Stretch();
    side.anchorMax = {0, 1};
    side.pivot = {0, 0.5f};
    side.sizeDelta = {kTitleBox.shadeWidth, 0};
    Node* shade = Panel("Shade", canvas, side, Color{0.04f, 0.05f, 0.08f, 0.72f});
    if (Image* image = PanelImage(shade)) {
        image->raycastTarget = false;
        if ((image->sprite = Resources::LoadSprite("Images/UI/TitleShade"))) image->color = Color::White();
    }

    Node* logo =
        Panel("Logo", canvas, FromMiddle(kTitleBox.x, kTitleBox.logoY, kTitleBox.logoWidth, kTitleBox.logoHeight),
              Color{0, 0, 0, 0});
    if (Image* image = PanelImage(logo)) {
        image->raycastTarget = false;
        image->preserveAspect = true;
        if ((image->sprite = Resources::LoadSprite("Images/UI/TitleLogo"))) {
            image->color = Color::White();
        } else {
            // Without its picture the title still says what the game is.
            Label("Name", logo, RectTransform::TopLeft(30, 60, 560, 120), "夜间摸鱼", 88, Color::White());
        }
    }

    auto* menu = canvas->AddComponent<session::TitleMenu>();
    menu->overlay = menus->GetComponent<session::SessionOverlay>();
    float y = kTitleBox.menuY;
    menu->continueButton = TitleButton(canvas, "Continue", "继续游戏", y);
    y += kTitleBox.buttonHeight + kTitleBox.infoGap / 2;
    menu->continueInfo =
        Label("ContinueInfo", canvas, FromMiddle(kTitleBox.menuX + 8, y, 560, kTitleBox.infoHeight), "", 20, kQuiet);
    y += kTitleBox.infoHeight + kTitleBox.infoGap;
    const auto item = [&](const char* name, const char* text) {
        Button* b = TitleButton(canvas, name, text, y);
        y += kTitleBox.buttonHeight + kTitleBox.gap;
        return b;
    };
    menu->newGameButton = item("NewGame", "新游戏");
    menu->loadButton = item("Load", "读取存档");
    menu->settingsButton = item("Settings", "设置");
    menu->quitButton = item("Quit", "退出游戏");

    RectTransform keys = RectTransform::TopLeft(0, 0, kTitleBox.keysWidth, kTitleBox.keysHeight);
    keys.anchorMin = keys.anchorMax = {0, 1};
    keys.pivot = {0, 1};
    keys.anchoredPosition = {kTitleBox.menuX, -kTitleBox.keysBottom};
    Text* keyHint = Label(
        "Keys", canvas, keys,
        "按键：Tab / 方向键 选择 · Enter 确定 · Esc 暂停菜单 · F5 快速存档 · F9 读取快速存档 · F11 全屏 · F12 截图", 22,
        kQuiet);
    auto* hint = keyHint->node()->AddComponent<InputHint>();
    hint->keyboard = keyHint->text();
    hint->pad = "手柄：十字键 / 左摇杆 选择 · A 确定 · B 返回 · Start 暂停菜单 · LB / RB 切换窗口";
    // Top right is the quiet night sky: the version reads there, away from the lit windows.
    RectTransform version = RectTransform::TopLeft(0, 0, kTitleBox.versionWidth, kTitleBox.versionHeight);
    version.anchorMin = version.anchorMax = {1, 0};
    version.pivot = {1, 0};
    version.anchoredPosition = {-kTitleBox.versionMargin, kTitleBox.versionMargin};
    Label("Version", canvas, version, "版本 " NIGHTJAM_VERSION, 20, kQuiet, Alignment::MiddleRight);
}

}  // namespace scenes
