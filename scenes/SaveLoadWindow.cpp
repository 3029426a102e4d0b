/*
 * Builds the save and load screen and hands its controls to a SaveLoadUI, which runs them.
 * BuildSaveLoadWindow sees that the slot template and the save manager exist, then makes a host
 * node that carries the SaveLoadUI, with the window's panel and a message strip as its children.
 * The two slot lists are left empty here; the SaveLoadUI gets their containers and the template
 * for the entries. OpenSaveLoadWindow takes that same host and opens the screen on the wanted tab.
 */
#include "scenes/SaveLoadWindow.h"

#include <string>

#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveLoadUI.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/input/InputHint.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

constexpr Color kSlotInk = Color::FromBytes(236, 238, 244);
constexpr Color kSlotMutedInk = Color::FromBytes(170, 176, 190);

// One entry of a slot list, in the entry's units.
struct SlotLayout {
    float width = 600, height = 112;
    float selectionWidth = 8;        // the bar along the left edge of the chosen slot
    Box thumbnail{16, 11, 160, 90};  // 16:9, the shape of the screen it shows
    Box number{188, 8, 120, 32};
    Box name{300, 8, 170, 32};
    Box time{470, 10, 120, 28};
    Box info{188, 44, 402, 28};
    Box detail{188, 76, 402, 24};
    Box empty{300, 38, 280, 36};
};
constexpr SlotLayout kSlot{};

// The save screen's boxes, in its body's units (the panel's own and the message's on the screen).
struct SaveScreenLayout {
    Box panel{220, 60, 1480, 860};
    Box saveTab{16, 12, 160, 48}, loadTab{184, 12, 160, 48};
    Box slots{16, 72, 624, 640};
    Box automaticCaption{656, 72, 624, 32};
    Box automatic{656, 108, 624, 254};
    Box currentSlot{656, 384, 624, 120};
    Box autoSaveInfo{656, 520, 624, 80};
    Box keys{656, 620, 624, 80};
    // The action buttons stand in a column at the right; each names only its top.
    float actionX = 1296, actionWidth = 168, actionHeight = 56;
    // A step of 68 leaves 12 units between the upper four buttons. Back stands apart, its bottom
    // edge at 712 level with that of the slot list (72 + 640). BuildMenuOverlay repeats saveY and
    // the save tab's x as numbers of its own, so change them together.
    float newGameY = 72, continueY = 140, saveY = 208, deleteY = 276, backY = 656;
    Box progress{16, 728, 1448, 56};
    Box progressCaption{0, 12, 120, 32};
    Box progressBar{120, 18, 1328, 20};
    // With 10 units between entries of 112, the 640-high list has room for five whole ones (5 *
    // 112 + 4 * 10 = 600) and the 254-high list for two (234), leaving aside any padding of the
    // list itself.
    float listSpacing = 10;
    // Lies below the panel, whose bottom edge is at 60 + 860 = 920.
    Box message{660, 952, 600, 56};
    float messagePadding = 24;
};
constexpr SaveScreenLayout kSaves{};

// The delete confirmation, in its own units.
struct ConfirmLayout {
    CenteredBox dialog{640, 320};
    float barHeight = 48;
    Box title{20, 6, 600, 36};
    Box question{32, 64, 576, 168};
    Box confirm{120, 244, 180, 56}, cancel{340, 244, 180, 56};
};
constexpr ConfirmLayout kConfirm{};

// A coloured rectangle that lets clicks through to what lies below.
Image* Overlay(const std::string& name, Node* parent, const RectTransform& r, Color c) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    auto* image = n->AddComponent<Image>();
    image->color = c;
    image->raycastTarget = false;
    return image;
}

// Builds one blank entry under `parent` and returns its root; this is the function registered for
// the slot template. The SaveSlotButton reaches the texts and images through the fields set here,
// so a new one must be both created and assigned.
Node* BuildSaveSlot(Node* parent) {
    Node* entry = Node::Create("SaveSlot", parent);
    entry->rect = RectTransform::TopLeft(0, 0, kSlot.width, kSlot.height);
    auto* background = entry->AddComponent<Image>();
    // Tells the list's layout how high the entry wants to be.
    entry->AddComponent<LayoutElement>()->preferredHeight = kSlot.height;
    auto* button = entry->AddComponent<Button>();
    button->targetGraphic = background;
    auto* slot = entry->AddComponent<SaveSystem::UI::SaveSlotButton>();
    slot->backgroundImage = background;
    // Pulling the right anchor of a full stretch back to 0 ties the bar to the left edge. Its
    // width then comes from sizeDelta.x, which is 8, while a sizeDelta.y of 0 keeps the entry's
    // full height.
    RectTransform bar = RectTransform::Stretch();
    bar.anchorMax = {0, 1};
    bar.pivot = {0, 0.5f};
    bar.sizeDelta = {kSlot.selectionWidth, 0};
    slot->selectionIndicator = Overlay("Selection", entry, bar, Color::FromBytes(255, 196, 64));
    slot->thumbnailImage = Overlay("Thumbnail", entry, At(kSlot.thumbnail), Color::FromBytes(56, 60, 76));
    // A picture of another shape is fitted into the 160 by 90 box instead of being distorted: a
    // 4:3 one would take 120 by 90.
    slot->thumbnailImage->preserveAspect = true;
    slot->slotNumberText = Label("SlotNumber", entry, At(kSlot.number), "", 24, kSlotInk);
    slot->saveNameText = Label("SaveName", entry, At(kSlot.name), "", 24, kSlotInk);
    slot->saveTimeText = Label("SaveTime", entry, At(kSlot.time), "", 20, kSlotMutedInk, Alignment::UpperRight);
    slot->gameInfoText = Label("GameInfo", entry, At(kSlot.info), "", 18, kSlotMutedInk);
    slot->detailText = Label("Detail", entry, At(kSlot.detail), "", 18, kSlotMutedInk);
    slot->emptyText = Label("Empty", entry, At(kSlot.empty), "", 26, kSlotMutedInk);
    return entry;
}

Button* ActionButton(const char* name, Node* parent, float y, const char* text) {
    return TextButton(name, parent, RectTransform::TopLeft(kSaves.actionX, y, kSaves.actionWidth, kSaves.actionHeight),
                      text, 24);
}

}  // namespace

Node* BuildSaveLoadWindow(Node* canvas) {
    // Skipped when the name is already registered, as on a second call. It has to come before the
    // Template::Find below, which looks the same name up.
    if (!Template::Exists(kSaveSlotTemplate)) Template::Register(kSaveSlotTemplate, BuildSaveSlot);

    // Kept across scenes by itself; a second desktop's copy gives way to the first.
    Node::Create("SaveManager")->AddComponent<SaveSystem::SaveManager>();

    // The screen's host stays active (and takes no clicks) so that its
    // subscriptions and messages work while the window is closed.
    Node* host = Node::Create("SaveLoad", canvas);
    host->rect = RectTransform::Stretch();
    auto* ui = host->AddComponent<SaveSystem::UI::SaveLoadUI>();

    Node* body = nullptr;
    Node* panel = Window("SaveLoadPanel", host, At(kSaves.panel), "存档管理", &body);
    ui->saveLoadPanel = panel;
    // The order counts: index 0 is the save tab and index 1 the load tab.
    ui->tabButtons.emplace_back(TextButton("SaveTab", body, At(kSaves.saveTab), "存档", 26));
    ui->tabButtons.emplace_back(TextButton("LoadTab", body, At(kSaves.loadTab), "读档", 26));

    Node* slots = nullptr;
    ScrollList("Slots", body, At(kSaves.slots), Color::FromBytes(46, 50, 62), kSaves.listSpacing, &slots);
    ui->saveSlotsContainer = slots;
    ui->saveSlotTemplate = Template::Find(kSaveSlotTemplate);

    // The automatic saves beside the numbered slots: loadable, never saved into.
    Label("AutomaticCaption", body, At(kSaves.automaticCaption), "自动存档与快速存档（只能读取）", 22,
          colors::kMutedInk);
    Node* automatic = nullptr;
    ScrollList("Automatic", body, At(kSaves.automatic), Color::FromBytes(46, 50, 62), kSaves.listSpacing, &automatic);
    ui->specialSlotsContainer = automatic;

    ui->currentSlotInfo = Label("CurrentSlotInfo", body, At(kSaves.currentSlot), "", 24);
    ui->autoSaveInfo = Label("AutoSaveInfo", body, At(kSaves.autoSaveInfo), "", 22, colors::kMutedInk);
    auto* keys = Label("Keys", body, At(kSaves.keys), "F5 快速存档 · F9 读取快速存档", 22, colors::kMutedInk)
                     ->node()
                     ->AddComponent<InputHint>();
    keys->keyboard = "F5 快速存档 · F9 读取快速存档";
    keys->pad = "LB / RB 切换存档与读档 · B 返回";
    ui->newGameButton = ActionButton("NewGame", body, kSaves.newGameY, "新游戏");
    ui->continueButton = ActionButton("Continue", body, kSaves.continueY, "读取存档");
    ui->saveGameButton = ActionButton("Save", body, kSaves.saveY, "保存存档");
    ui->deleteButton = ActionButton("Delete", body, kSaves.deleteY, "删除存档");
    ui->backButton = ActionButton("Back", body, kSaves.backY, "返回");
    FocusWindow(panel, ui->backButton.get());
    // The shoulder buttons turn between the save tab and the load tab.
    if (auto* scope = panel->GetComponent<FocusScope>()) {
        const Ref<SaveSystem::UI::SaveLoadUI> saves(ui);
        // The direction is ignored, since with two tabs a step either way leads to the other one.
        // The Ref is tested so that a press after the screen is gone does nothing.
        scope->cycleTabs = [saves](int) {
            if (SaveSystem::UI::SaveLoadUI* s = saves.get()) s->SetMode(!s->isSaveMode);
        };
    }

    Node* progress = Panel("ProgressPanel", body, At(kSaves.progress), colors::kWindow);
    Label("Caption", progress, At(kSaves.progressCaption), "进度", 22, colors::kMutedInk);
    Node* track = Panel("Bar", progress, At(kSaves.progressBar), Color::FromBytes(200, 204, 214));
    auto* bar = track->AddComponent<Slider>();
    // This slider shows progress and is not meant to be dragged, so it gets a fill but no handle.
    bar->interactable = false;
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), colors::kAccent);
    bar->fillRect = fill;
    ui->saveProgressPanel = progress;
    ui->saveProgressSlider = bar;

    // A child of the panel rather than of `body`, so it is centred on the whole panel, title bar
    // included, and disappears when the panel is closed.
    Node* dialog = Dialog("ConfirmDialog", panel, At(kConfirm.dialog), Color::FromBytes(250, 250, 252),
                          colors::kTitleBar, kConfirm.barHeight);
    Label("Title", dialog->FindChild("TitleBar"), At(kConfirm.title), "确认", 26, Color::White(),
          Alignment::MiddleCenter);
    ui->deleteConfirmDialog = dialog;
    ui->deleteConfirmText =
        Label("Question", dialog, At(kConfirm.question), "", 24, colors::kInk, Alignment::MiddleCenter);
    ui->confirmDeleteButton = TextButton("Confirm", dialog, At(kConfirm.confirm), "确定", 26);
    ui->cancelDeleteButton = TextButton("Cancel", dialog, At(kConfirm.cancel), "取消", 26);
    // The dialog is a focus window of its own and is given Cancel, not the button that deletes.
    FocusWindow(dialog, ui->cancelDeleteButton.get());

    // Hangs from the host and not from the panel, so a message can be seen while the window is
    // closed.
    Node* message = Overlay("Message", host, At(kSaves.message), Color{0, 0, 0, 0.7f})->node();
    RectTransform inner = RectTransform::Stretch();
    inner.sizeDelta = {-kSaves.messagePadding, 0};
    ui->messageText = Label("Text", message, inner, "", 24, Color::White(), Alignment::MiddleCenter);
    ui->messagePanel = message;

    // The progress panel and the delete dialog are not switched off here themselves; they are out
    // of sight because they are inside the panel.
    panel->SetActive(false);
    message->SetActive(false);
    return host;
}

// `window` is the host that BuildSaveLoadWindow returns, not the panel inside it, because the
// SaveLoadUI sits on the host. A null pointer or a node without that component is ignored.
void OpenSaveLoadWindow(Node* window, bool saveTab) {
    auto* ui = window ? window->GetComponent<SaveSystem::UI::SaveLoadUI>() : nullptr;
    if (!ui) return;
    if (saveTab)
        ui->OpenSavePanel();
    else
        ui->OpenLoadPanel();
}

}  // namespace scenes
