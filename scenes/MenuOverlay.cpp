/*
 * Builds the node tree of the menus drawn over a scene and hands its parts to one SessionOverlay,
 * which shows and fills them. The layout structs hold the positions; the Build functions turn them
 * into nodes, start their windows hidden and return them for BuildMenuOverlay to store. Clicks
 * take two routes: session commands look up the current GameSession when clicked, while buttons
 * that open another menu call the overlay through a Ref. The save window comes from
 * BuildSaveLoadWindow and is adapted here by finding its controls by path, so the node names used
 * there matter here.
 */
#include "scenes/MenuOverlay.h"

#include <string>
#include <vector>

#include "SaveSystem/UI/SaveLoadUI.h"
#include "platform/core/Node.h"
#include "platform/input/InputHint.h"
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
#include "shell/Preferences.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

using session::GameSession;

constexpr Color kMenuInk = Color::FromBytes(236, 238, 244);
constexpr Color kMenuPanel = Color::FromBytes(30, 34, 46);

// The pause menu's boxes, in its own units.
struct PauseLayout {
    CenteredBox menu{560, 720};
    Box title{0, 28, 560, 56};
    Box hint{0, 92, 560, 32};
    // The items stand in a column, each this far below the one before.
    float itemX = 90, firstItemY = 144, itemWidth = 380, itemHeight = 68, itemStep = 84;
    Box keys{0, 664, 560, 32};
};
constexpr PauseLayout kPause{};

// The settings window's boxes, in its body's units. Its rows come from the settings list: the
// volumes stand in a column, the buttons below them in two columns, and the window grows with them.
struct SettingsLayout {
    float windowWidth = 900;
    // The window's height below the last row of buttons.
    float windowBelowButtons = 264;
    // A volume row: its caption, slider and value share the row's top.
    float captionX = 40, captionWidth = 200, valueX = 730, valueWidth = 120, rowHeight = 56;
    float firstVolumeY = 20, volumeStep = 64;
    // sliderDrop puts the 16-unit track near the middle of the 56-unit row, with 22 units above it
    // and 18 below.
    float sliderX = 260, sliderDrop = 22, sliderWidth = 440, sliderHeight = 16;
    float handleWidth = 28, handleHeight = 40;
    // The buttons start this far below the last volume row, and stand in two columns.
    float buttonsGap = 8;
    float toggleLeftX = 40, toggleRightX = 460, toggleWidth = 380, toggleHeight = 68, toggleStep = 92;
    // The note and the close button, below the last row of buttons.
    float noteGap = 4, noteX = 40, noteWidth = 820, noteHeight = 64;
    // closeDrop counts from the note's top, not its bottom: the note is 64 high, so 36 units
    // remain between it and the button.
    float closeDrop = 100, closeX = 320, closeWidth = 260, closeHeight = 64;
};
constexpr SettingsLayout kSettings{};

// The confirmation dialog's boxes, in its own units.
struct ConfirmLayout {
    CenteredBox dialog{840, 400};
    float barHeight = 52;
    Box title{120, 8, 600, 36};
    Box question{40, 72, 760, 200};
    // Three answers at a step of 260 start at x 40, 300 and 560; the last ends at 800, 40 units
    // short of the dialog's right edge.
    float answerX = 40, answerY = 300, answerWidth = 240, answerHeight = 64, answerStep = 260;
};
constexpr ConfirmLayout kConfirm{};

// The rest of the overlay, on the screen.
struct OverlayLayout {
    // Where nothing can be saved, the load tab and the delete button take the save tab's and the save
    // button's places.
    float loadTabAloneX = 16, deleteAloneY = 208;
    Box toast{560, 36, 800, 64};
    float toastPadding = 32;
    CenteredBox curtainText{1200, 80};
};
constexpr OverlayLayout kOverlay{};

// The session's operations run on whichever session exists when clicked.
template <class F>
void OnClick(Button* b, F f) {
    // The session is looked up inside the handler, not captured, so the button is not tied to one
    // session and a click while there is none does nothing. `f` is copied into the handler, so
    // whatever it captures must stay valid as long as the button does.
    b->onClick.Add([f] {
        if (GameSession* s = GameSession::Instance()) f(*s);
    });
}

// Creates the pause menu from the top down and leaves it hidden. Resume, back to title and quit go
// to the session through OnClick; save, load and settings go to the overlay passed in.
Node* BuildPauseMenu(Node* canvas, session::SessionOverlay* overlay) {
    Node* menu = Panel("PauseMenu", canvas, At(kPause.menu), kMenuPanel);
    Label("Title", menu, At(kPause.title), "暂停", 44, kMenuInk, Alignment::MiddleCenter);
    Label("Hint", menu, At(kPause.hint), "游戏时间已停止", 22, Color::FromBytes(150, 156, 172),
          Alignment::MiddleCenter);
    // Six items from 144 at a step of 84 put the last one at 564 and its bottom edge at 632, which
    // leaves 32 units above the key hints at 664. A seventh would run into them.
    float y = kPause.firstItemY;
    // Each call places one button and moves y down for the next, so the order of the calls below
    // is the order on the screen.
    const auto item = [&](const char* name, const char* text) {
        Button* b = TextButton(name, menu, RectTransform::TopLeft(kPause.itemX, y, kPause.itemWidth, kPause.itemHeight),
                               text, 30);
        y += kPause.itemStep;
        return b;
    };
    OnClick(item("Resume", "继续"), [](GameSession& s) { s.Resume(); });
    // The three handlers below hold a Ref and test it, so a click that comes after the overlay is
    // gone does nothing.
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
    // The InputHint goes on the label's own node. The keyboard wording is given twice, as the
    // label's first text and as the hint's, so change both together.
    auto* keys = Label("Keys", menu, At(kPause.keys), "Esc 继续 · F5 快速存档 · F9 快速读取", 20,
                       Color::FromBytes(150, 156, 172), Alignment::MiddleCenter)
                     ->node()
                     ->AddComponent<InputHint>();
    keys->keyboard = "Esc 继续 · F5 快速存档 · F9 快速读取";
    keys->pad = "Start 或 B 继续 · A 确定";
    menu->SetActive(false);
    return menu;
}

// Makes a track that carries the Slider, with the fill and the handle as its children. `y` is the
// top of the row, not of the track: in a row at 84 the track starts at 106.
Slider* VolumeSlider(const std::string& name, Node* parent, float y) {
    Node* track = Panel(name, parent,
                        RectTransform::TopLeft(kSettings.sliderX, y + kSettings.sliderDrop, kSettings.sliderWidth,
                                               kSettings.sliderHeight),
                        Color::FromBytes(200, 204, 214));
    auto* slider = track->AddComponent<Slider>();
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), colors::kAccent);
    // Neither the fill nor the handle takes pointer hits, so a press on them reaches the track,
    // where the Slider sits.
    if (Image* image = PanelImage(fill)) image->raycastTarget = false;
    slider->fillRect = fill;
    Node* handle =
        Panel("Handle", track, RectTransform::Centered(kSettings.handleWidth, kSettings.handleHeight), Color::White());
    if (Image* image = PanelImage(handle)) image->raycastTarget = false;
    slider->handleRect = handle;
    return slider;
}

RectTransform Caption(float rowY) {
    return RectTransform::TopLeft(kSettings.captionX, rowY, kSettings.captionWidth, kSettings.rowHeight);
}
RectTransform Value(float rowY) {
    return RectTransform::TopLeft(kSettings.valueX, rowY, kSettings.valueWidth, kSettings.rowHeight);
}

// Goes over the settings twice: first to count volumes and buttons, because the window's height
// must be known before it is created, then to make the rows. With 3 volumes and 3 buttons,
// buttonsY is 20 + 3 * 64 + 8 = 220, buttonsBottom is 220 + 2 * 92 = 404 and the window is 404 +
// 264 = 668 high.
Node* BuildSettings(Node* canvas) {
    const std::vector<Setting>& settings = Preferences::Settings();
    std::size_t volumes = 0, buttons = 0;
    for (const Setting& s : settings) ++(s.control == Setting::Control::Volume ? volumes : buttons);
    const float buttonsY =
        kSettings.firstVolumeY + static_cast<float>(volumes) * kSettings.volumeStep + kSettings.buttonsGap;
    // Rounds up, so that an odd last button still gets a row: 3 buttons need 2 rows, as do 4.
    const float buttonsBottom = buttonsY + static_cast<float>((buttons + 1) / 2) * kSettings.toggleStep;
    const float noteY = buttonsBottom + kSettings.noteGap;

    Node* body = nullptr;
    Node* window = Window("Settings", canvas,
                          RectTransform::Centered(kSettings.windowWidth, buttonsBottom + kSettings.windowBelowButtons),
                          "设置", &body);
    auto* panel = window->AddComponent<session::SettingsPanel>();
    float volumeY = kSettings.firstVolumeY;
    std::size_t button = 0;
    for (const Setting& s : settings) {
        // The row keeps the address of an element in the list that Preferences::Settings() returns
        // by reference, so that list must not be rebuilt or grown while the panel uses its rows.
        session::SettingsPanel::Row row{.setting = &s};
        const std::string name = s.name;
        // Volumes and buttons advance separate counters, so the two kinds may be mixed in the list
        // in any order and still land in their own blocks.
        if (s.control == Setting::Control::Volume) {
            Label(name + "Caption", body, Caption(volumeY), s.caption, 28);
            row.slider = VolumeSlider(name + "Volume", body, volumeY);
            row.value = Label(name + "Value", body, Value(volumeY), "", 28);
            volumeY += kSettings.volumeStep;
        } else {
            // Even indexes go left and odd ones right, two to a row: button 2 stands at x 40, one
            // step of 92 below button 0.
            const float x = button % 2 == 0 ? kSettings.toggleLeftX : kSettings.toggleRightX;
            const float y = buttonsY + static_cast<float>(button / 2) * kSettings.toggleStep;
            row.button = TextButton(
                name, body, RectTransform::TopLeft(x, y, kSettings.toggleWidth, kSettings.toggleHeight), "", 26);
            ++button;
        }
        panel->rows.push_back(row);
    }
    Label("Note", body, RectTransform::TopLeft(kSettings.noteX, noteY, kSettings.noteWidth, kSettings.noteHeight),
          "改动立即生效并自动保存。F11 也能切换全屏。", 22, colors::kMutedInk);
    panel->closeButton = TextButton("Close", body,
                                    RectTransform::TopLeft(kSettings.closeX, noteY + kSettings.closeDrop,
                                                           kSettings.closeWidth, kSettings.closeHeight),
                                    "完成", 28);
    window->SetActive(false);
    return window;
}

// Besides returning the dialog, this fills the overlay's confirmText and confirmButtons. The
// question and the answers start blank, so the wording has to be set before the dialog is shown.
Node* BuildConfirm(Node* canvas, session::SessionOverlay* overlay) {
    Node* dialog = Dialog("Confirm", canvas, At(kConfirm.dialog), Color::FromBytes(250, 250, 252), colors::kTitleBar,
                          kConfirm.barHeight);
    // This box is measured in the title bar, not in the dialog: 8 + 36 = 44 fits the bar's height
    // of 52.
    Label("Title", dialog->FindChild("TitleBar"), At(kConfirm.title), "确认", 26, Color::White(),
          Alignment::MiddleCenter);
    overlay->confirmText =
        Label("Question", dialog, At(kConfirm.question), "", 26, colors::kInk, Alignment::MiddleCenter);
    // The buttons are stored from left to right, so confirmButtons[0] is the node named Answer1.
    for (int i = 0; i < 3; ++i) {
        const float x = kConfirm.answerX + static_cast<float>(i) * kConfirm.answerStep;
        overlay->confirmButtons.emplace_back(TextButton(
            "Answer" + std::to_string(i + 1), dialog,
            RectTransform::TopLeft(x, kConfirm.answerY, kConfirm.answerWidth, kConfirm.answerHeight), "", 26));
    }
    dialog->SetActive(false);
    return dialog;
}

}  // namespace

// The overlay component is created before its parts, because the pause menu and the confirmation
// dialog are handed it while they are built. With `inGame` false no pause menu is made and
// overlay->pauseMenu is left as it was, so code that uses it must allow for that.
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

    // This is the save window's host, which carries the SaveLoadUI; the visible panel is its
    // child, which is why the paths below begin with SaveLoadPanel.
    Node* saveHost = BuildSaveLoadWindow(root);
    if (auto* ui = saveHost->GetComponent<SaveSystem::UI::SaveLoadUI>()) {
        overlay->saveScreen = ui;
        // This handler and the next find the session when called and report false if there is
        // none; otherwise they pass on the session's own answer.
        ui->loadHandler = [](int slot) {
            GameSession* s = GameSession::Instance();
            return s && s->LoadSlot(slot);
        };
        ui->newGameHandler = [](int slot) {
            GameSession* s = GameSession::Instance();
            return s && s->NewGame(slot);
        };
        // The paths must match the node names given in BuildSaveLoadWindow: one that finds nothing
        // is skipped without a message. The controls are recorded whether or not saving is
        // allowed.
        for (const char* path : {"SaveLoadPanel/Body/SaveTab", "SaveLoadPanel/Body/Save"})
            if (Node* n = saveHost->FindChild(path)) overlay->saveOnlyControls.emplace_back(n);
        // The two numbers repeat the save window's layout: 16 is its save tab's x and 208 its save
        // button's y. Change them in both places.
        if (!inGame) {
            // Where nothing can be saved, the load tab and the delete button close the gaps.
            if (Node* tab = saveHost->FindChild("SaveLoadPanel/Body/LoadTab"))
                tab->rect.anchoredPosition.x = kOverlay.loadTabAloneX;
            if (Node* del = saveHost->FindChild("SaveLoadPanel/Body/Delete"))
                del->rect.anchoredPosition.y = kOverlay.deleteAloneY;
        }
    }
    overlay->confirmDialog = BuildConfirm(root, overlay);

    Node* toast = Panel("Toast", root, At(kOverlay.toast), Color{0.08f, 0.09f, 0.12f, 0.88f});
    // The toast's background takes no pointer hits, so it does not block the controls beneath it.
    if (Image* image = PanelImage(toast)) image->raycastTarget = false;
    RectTransform inner = RectTransform::Stretch();
    // On a stretched box a negative sizeDelta is a margin: the text is 800 - 32 = 768 units wide.
    inner.sizeDelta = {-kOverlay.toastPadding, 0};
    overlay->toastText = Label("Text", toast, inner, "", 26, Color::White(), Alignment::MiddleCenter);
    overlay->toast = toast;
    toast->SetActive(false);

    Node* curtain = Panel("Curtain", root, RectTransform::Stretch(), Color::FromBytes(12, 14, 20));
    overlay->curtainText = Label("Text", curtain, At(kOverlay.curtainText), "", 36, kMenuInk, Alignment::MiddleCenter);
    overlay->curtain = curtain;
    curtain->SetActive(false);
    return root;
}

}  // namespace scenes
