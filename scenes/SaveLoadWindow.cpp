#include "scenes/SaveLoadWindow.h"

#include <string>

#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveLoadUI.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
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

// A coloured rectangle that lets clicks through to what lies below.
Image* Overlay(const std::string& name, Node* parent, const RectTransform& r, Color c) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    auto* image = n->AddComponent<Image>();
    image->color = c;
    image->raycastTarget = false;
    return image;
}

Node* BuildSaveSlot(Node* parent) {
    Node* entry = Node::Create("SaveSlot", parent);
    entry->rect = RectTransform::TopLeft(0, 0, 600, 112);
    auto* background = entry->AddComponent<Image>();
    entry->AddComponent<LayoutElement>()->preferredHeight = 112;
    auto* button = entry->AddComponent<Button>();
    button->targetGraphic = background;
    auto* slot = entry->AddComponent<SaveSystem::UI::SaveSlotButton>();
    slot->backgroundImage = background;
    RectTransform bar = RectTransform::Stretch();
    bar.anchorMax = {0, 1};
    bar.pivot = {0, 0.5f};
    bar.sizeDelta = {8, 0};
    slot->selectionIndicator = Overlay("Selection", entry, bar, Color::FromBytes(255, 196, 64));
    // 16:9, the shape of the screen it shows.
    slot->thumbnailImage =
        Overlay("Thumbnail", entry, RectTransform::TopLeft(16, 11, 160, 90), Color::FromBytes(56, 60, 76));
    slot->thumbnailImage->preserveAspect = true;
    slot->slotNumberText = Label("SlotNumber", entry, RectTransform::TopLeft(188, 8, 120, 32), "", 24, kSlotInk);
    slot->saveNameText = Label("SaveName", entry, RectTransform::TopLeft(300, 8, 170, 32), "", 24, kSlotInk);
    slot->saveTimeText = Label("SaveTime", entry, RectTransform::TopLeft(470, 10, 120, 28), "", 20, kSlotMutedInk,
                               Alignment::UpperRight);
    slot->gameInfoText = Label("GameInfo", entry, RectTransform::TopLeft(188, 42, 402, 44), "", 18, kSlotMutedInk);
    slot->detailText = Label("Detail", entry, RectTransform::TopLeft(188, 86, 402, 24), "", 18, kSlotMutedInk);
    slot->emptyText = Label("Empty", entry, RectTransform::TopLeft(300, 38, 280, 36), "", 26, kSlotMutedInk);
    return entry;
}

Button* ActionButton(const char* name, Node* parent, float y, const char* text) {
    return TextButton(name, parent, RectTransform::TopLeft(1296, y, 168, 56), text, 24);
}

}  // namespace

Node* BuildSaveLoadWindow(Node* canvas) {
    if (!Template::Exists(kSaveSlotTemplate)) Template::Register(kSaveSlotTemplate, BuildSaveSlot);

    // Kept across scenes by itself; a second desktop's copy gives way to the first.
    Node::Create("SaveManager")->AddComponent<SaveSystem::SaveManager>();

    // The screen's host stays active (and takes no clicks) so that its
    // subscriptions and messages work while the window is closed.
    Node* host = Node::Create("SaveLoad", canvas);
    host->rect = RectTransform::Stretch();
    auto* ui = host->AddComponent<SaveSystem::UI::SaveLoadUI>();

    Node* body = nullptr;
    Node* panel = Window("SaveLoadPanel", host, RectTransform::TopLeft(220, 60, 1480, 860), "存档管理", &body);
    ui->saveLoadPanel = panel;
    ui->tabButtons.emplace_back(TextButton("SaveTab", body, RectTransform::TopLeft(16, 12, 160, 48), "存档", 26));
    ui->tabButtons.emplace_back(TextButton("LoadTab", body, RectTransform::TopLeft(184, 12, 160, 48), "读档", 26));

    Node* slots = nullptr;
    ScrollList("Slots", body, RectTransform::TopLeft(16, 72, 624, 640), Color::FromBytes(46, 50, 62), 10, &slots);
    ui->saveSlotsContainer = slots;
    ui->saveSlotTemplate = Template::Find(kSaveSlotTemplate);

    // The automatic saves beside the numbered slots: loadable, never saved into.
    Label("AutomaticCaption", body, RectTransform::TopLeft(656, 72, 624, 32), "自动存档与快速存档（只能读取）", 22,
          colors::kMutedInk);
    Node* automatic = nullptr;
    ScrollList("Automatic", body, RectTransform::TopLeft(656, 108, 624, 254), Color::FromBytes(46, 50, 62), 10,
               &automatic);
    ui->specialSlotsContainer = automatic;

    ui->currentSlotInfo = Label("CurrentSlotInfo", body, RectTransform::TopLeft(656, 384, 624, 120), "", 24);
    ui->autoSaveInfo =
        Label("AutoSaveInfo", body, RectTransform::TopLeft(656, 520, 624, 80), "", 22, colors::kMutedInk);
    Label("Keys", body, RectTransform::TopLeft(656, 620, 624, 80), "F5 快速存档 · F9 读取快速存档", 22,
          colors::kMutedInk);
    ui->newGameButton = ActionButton("NewGame", body, 72, "新游戏");
    ui->continueButton = ActionButton("Continue", body, 140, "读取存档");
    ui->saveGameButton = ActionButton("Save", body, 208, "保存存档");
    ui->deleteButton = ActionButton("Delete", body, 276, "删除存档");
    ui->backButton = ActionButton("Back", body, 656, "返回");

    Node* progress = Panel("ProgressPanel", body, RectTransform::TopLeft(16, 728, 1448, 56), colors::kWindow);
    Label("Caption", progress, RectTransform::TopLeft(0, 12, 120, 32), "进度", 22, colors::kMutedInk);
    Node* track = Panel("Bar", progress, RectTransform::TopLeft(120, 18, 1328, 20), Color::FromBytes(200, 204, 214));
    auto* bar = track->AddComponent<Slider>();
    bar->interactable = false;
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), colors::kAccent);
    bar->fillRect = fill;
    ui->saveProgressPanel = progress;
    ui->saveProgressSlider = bar;

    Node* dialog = Panel("ConfirmDialog", panel, RectTransform::Centered(640, 320), Color::FromBytes(250, 250, 252));
    Panel("Bar", dialog, RectTransform::TopLeft(0, 0, 640, 48), colors::kTitleBar);
    Label("Title", dialog, RectTransform::TopLeft(18, 6, 600, 36), "确认", 26, Color::White());
    ui->deleteConfirmDialog = dialog;
    ui->deleteConfirmText = Label("Question", dialog, RectTransform::TopLeft(32, 64, 576, 168), "", 24, colors::kInk,
                                  Alignment::MiddleCenter);
    ui->confirmDeleteButton = TextButton("Confirm", dialog, RectTransform::TopLeft(120, 244, 180, 56), "确定", 26);
    ui->cancelDeleteButton = TextButton("Cancel", dialog, RectTransform::TopLeft(340, 244, 180, 56), "取消", 26);

    Node* message = Overlay("Message", host, RectTransform::TopLeft(660, 952, 600, 56), Color{0, 0, 0, 0.7f})->node();
    RectTransform inner = RectTransform::Stretch();
    inner.sizeDelta = {-24, 0};
    ui->messageText = Label("Text", message, inner, "", 24, Color::White(), Alignment::MiddleCenter);
    ui->messagePanel = message;

    panel->SetActive(false);
    message->SetActive(false);
    return host;
}

void OpenSaveLoadWindow(Node* window, bool saveTab) {
    auto* ui = window ? window->GetComponent<SaveSystem::UI::SaveLoadUI>() : nullptr;
    if (!ui) return;
    if (saveTab)
        ui->OpenSavePanel();
    else
        ui->OpenLoadPanel();
}

}  // namespace scenes
