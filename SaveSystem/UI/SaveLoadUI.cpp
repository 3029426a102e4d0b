/*
 * Runs a panel of save slots: it builds one entry per numbered slot, plus an auto-save and a
 * quick-save entry where there is a container for them, holds one selection across both groups,
 * and turns clicks into SaveManager calls or into the handlers set in their place. Start builds
 * the entries before it refreshes them, and subscribes to the manager, whose events later come
 * back as fresh entries, messages and slider movement. The chosen tab, the selection and a running
 * load decide which buttons respond. Refreshing the entries drops the selection, so texts and
 * button states are worked out after it.
 */
#include "SaveSystem/UI/SaveLoadUI.h"

#include <fmt/format.h>

#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace SaveSystem::UI {
namespace {

constexpr engine::Color kActiveTab{0.2f, 0.6f, 1.0f, 1};
constexpr engine::Color kInactiveTab{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kSelectSlotFirst = "请先选择一个存档槽位";
constexpr const char* kSlotEmpty = "该存档槽位为空";

// Scene references may be left unset; this helper and the two below skip a null one, so callers
// need no checks of their own.
void Show(const engine::Ref<engine::Node>& n, bool shown) {
    if (n) n->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}

void TintTab(const engine::Ref<engine::Button>& tab, engine::Color c) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<engine::Image>()) image->color = c;
}

// Waits real time, so that messages and the progress panel go away under a pause menu too.
engine::Sequence WaitRealSeconds(float seconds) {
    // The frame is awaited before its time is taken off, so a positive wait lasts at least one
    // frame, while zero or less ends at once.
    while (seconds > 0) {
        co_await engine::NextFrame();
        seconds -= engine::Time::unscaledDeltaTime();
    }
}

}  // namespace

// ---- start-up ----

void SaveLoadUI::Start() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        engine::Log::Error("[SaveLoadUI] SaveManager未找到！");
        return;
    }
    // The entries must exist before RefreshUI at the end, because RefreshSaveSlots returns early
    // while both lists are empty.
    CreateSlotButtons(*saves);
    Show(deleteConfirmDialog, false);
    Show(saveProgressPanel, false);
    BindButtons();
    Subscribe(*saves);
    RefreshUI();
}

// Coming back into view re-reads the slots, which may have changed meanwhile. If this runs before
// Start has built the entries, the refresh simply returns.
void SaveLoadUI::OnEnable() {
    RefreshSaveSlots();
}

void SaveLoadUI::OnDestroy() {
    // The tokens belong to the manager that issued them, so they go back to the remembered one and
    // not to whatever Instance() returns now. If that manager is already gone, there is nothing to
    // remove.
    if (SaveManager* saves = subscribed_.get()) {
        saves->OnSaveProgress.Remove(progressToken_);
        saves->OnSaveCompleted.Remove(saveToken_);
        saves->OnLoadCompleted.Remove(loadToken_);
        saves->OnLoadStarted.Remove(loadStartToken_);
    }
    subscribed_.reset();
}

void SaveLoadUI::CreateSlotButtons(SaveManager& saves) {
    slotButtons.clear();
    if (!saveSlotsContainer || !saveSlotTemplate) {
        engine::Log::Error("[SaveLoadUI] 存档槽容器或预制体未设置！");
        return;
    }
    // Whatever the container holds is removed first, so that building again does not add a second
    // set beside the old one.
    for (const auto& child : saveSlotsContainer->children()) engine::Destroy(child.get());
    // Each callback keeps its own copy of this reference and tests it, so a click that arrives
    // after the component is gone does nothing.
    engine::Ref<SaveLoadUI> self(this);
    // Numbering starts at 1 and includes the maximum: with maxSaveSlots at 5 the entries are
    // SaveSlot_1 to SaveSlot_5. Number 0 stays free to mean that nothing is selected.
    for (int slot = 1; slot <= saves.maxSaveSlots; ++slot) {
        engine::Node* entry = saveSlotTemplate.Instantiate(saveSlotsContainer.get());
        if (!entry) continue;
        entry->name = fmt::format("SaveSlot_{0}", slot);
        auto* button = entry->GetComponent<SaveSlotButton>();
        // The template need not carry the component itself; it is added where missing, so
        // Initialize has an object to work on.
        if (!button) button = entry->AddComponent<SaveSlotButton>();
        button->Initialize(slot, [self](int s) {
            if (self) self->OnSlotSelected(s);
        });
        slotButtons.emplace_back(button);
    }
    specialButtons.clear();
    // This container is optional. Without it specialButtons stays empty and the automatic saves
    // cannot be picked here.
    if (!specialSlotsContainer) return;
    for (const auto& child : specialSlotsContainer->children()) engine::Destroy(child.get());
    for (int slot : {SaveManager::AutoSaveSlot, SaveManager::QuickSaveSlot}) {
        engine::Node* entry = saveSlotTemplate.Instantiate(specialSlotsContainer.get());
        if (!entry) continue;
        entry->name = slot == SaveManager::AutoSaveSlot ? "SaveSlot_Auto" : "SaveSlot_Quick";
        auto* button = entry->GetComponent<SaveSlotButton>();
        if (!button) button = entry->AddComponent<SaveSlotButton>();
        button->Initialize(slot, [self](int s) {
            if (self) self->OnSpecialSelected(s);
        });
        specialButtons.emplace_back(button);
    }
}

// Listeners are added without removing earlier ones, so this must run once per component; a second
// run would make one click act twice.
void SaveLoadUI::BindButtons() {
    engine::Ref<SaveLoadUI> self(this);
    // The outer lambda may hold self by reference because it is used only within this function.
    // The inner one outlives the call and therefore copies both self and the handler.
    const auto bind = [&self](const engine::Ref<engine::Button>& b, void (SaveLoadUI::*handler)()) {
        if (b)
            b->onClick.Add([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    // Tab 0 is the save tab and tab 1 the load tab. With fewer than two neither is bound, and
    // SetMode applies the same test before tinting them.
    if (tabButtons.size() >= 2) {
        if (tabButtons[0])
            tabButtons[0]->onClick.Add([self] {
                if (self) self->SetMode(true);
            });
        if (tabButtons[1])
            tabButtons[1]->onClick.Add([self] {
                if (self) self->SetMode(false);
            });
    }
    bind(newGameButton, &SaveLoadUI::OnNewGameClicked);
    bind(continueButton, &SaveLoadUI::OnContinueClicked);
    bind(saveGameButton, &SaveLoadUI::OnSaveClicked);
    bind(deleteButton, &SaveLoadUI::OnDeleteClicked);
    bind(backButton, &SaveLoadUI::OnBackClicked);
    bind(confirmDeleteButton, &SaveLoadUI::OnConfirmClicked);
    bind(cancelDeleteButton, &SaveLoadUI::OnCancelClicked);
}

void SaveLoadUI::Subscribe(SaveManager& saves) {
    // A second subscription would deliver each event twice and overwrite the tokens needed to
    // remove the first.
    if (subscribed_) return;
    subscribed_ = &saves;
    engine::Ref<SaveLoadUI> self(this);
    progressToken_ = saves.OnSaveProgress.Add([self](float p) {
        if (self) self->OnProgress(p);
    });
    saveToken_ = saves.OnSaveCompleted.Add([self](int slot, bool ok) {
        if (self) self->OnSaveCompleted(slot, ok);
    });
    loadToken_ = saves.OnLoadCompleted.Add([self](int slot, bool ok) {
        if (self) self->OnLoadCompleted(slot, ok);
        // The save button depends on GetLoadOperationStatus, so its state has to be worked out
        // again when a load ends, whether it succeeded or not.
        if (self) self->UpdateButtonStates();
    });
    // A save made halfway through a load would hold part of both games.
    loadStartToken_ = saves.OnLoadStarted.Add([self](int) {
        if (self) self->UpdateButtonStates();
    });
}

// ---- public operations ----

void SaveLoadUI::OpenSavePanel() {
    Show(saveLoadPanel, true);
    // The mode is set before the refresh, so the refresh judges the entries by the new tab and by
    // freshly read slots.
    SetMode(true);
    RefreshUI();
}

void SaveLoadUI::OpenLoadPanel() {
    Show(saveLoadPanel, true);
    SetMode(false);
    RefreshUI();
}

// Switching tabs keeps the selection. A slot picked on the save tab is still picked on the load
// tab, even if it is empty.
void SaveLoadUI::SetMode(bool saveMode) {
    isSaveMode = saveMode;
    if (tabButtons.size() >= 2) {
        TintTab(tabButtons[0], saveMode ? kActiveTab : kInactiveTab);
        TintTab(tabButtons[1], saveMode ? kInactiveTab : kActiveTab);
    }
    UpdateButtonStates();
    UpdateEntryInteractivity();
}

// The entries come first because refreshing them clears the selection; the text and the buttons
// updated afterwards then agree that nothing is selected.
void SaveLoadUI::RefreshUI() {
    RefreshSaveSlots();
    UpdateSelectedSlotInfo();
    UpdateAutoSaveInfo();
    UpdateButtonStates();
}

void SaveLoadUI::RefreshSaveSlots() {
    if (slotButtons.empty() && specialButtons.empty()) return;
    for (const auto* list : {&slotButtons, &specialButtons}) {
        for (const auto& b : *list) {
            if (!b) continue;
            b->Refresh();
            b->SetSelected(false);
        }
    }
    // Here 0 means none, since -1 is the auto-save's own number. For selectedSlot both -1 and 0
    // mean none, and its users test for values above 0.
    selectedSpecial = 0;
    // A slot that has just been emptied must not stay selectable on the load tab.
    UpdateEntryInteractivity();
    selectedSlot = -1;
}

void SaveLoadUI::ShowMessage(const std::string& message, float duration) {
    engine::Text* label = messageText.get();
    if (!label) return;
    // The earlier timer must not outlive its message. With one message shown at 0 s for 3 s and
    // another at 2 s for 3 s, the old timer would hide the second at 3 s instead of 5 s.
    StopSequence(messageHandle_);
    label->SetText(message);
    // The panel is switched when there is one, otherwise the label's own node. HideMessageLater
    // chooses by the same rule, so what was shown is what gets hidden.
    engine::Node* shown = messagePanel ? messagePanel.get() : label->node();
    if (shown) shown->SetActive(true);
    messageHandle_ = StartSequence(HideMessageLater(duration));
}

// ---- display ----

void SaveLoadUI::UpdateButtonStates() {
    SetInteractable(newGameButton, true);
    // Continue needs the load tab and a selection of either kind, while delete accepts numbered
    // slots only. New game and save stay enabled without a selection, because their handlers
    // answer such a click with a message.
    SetInteractable(continueButton, !isSaveMode && LoadTarget() != 0);
    SetInteractable(deleteButton, selectedSlot > 0);
    const SaveManager* saves = SaveManager::Instance();
    SetInteractable(saveGameButton, !(saves && saves->GetLoadOperationStatus()));
}

// On the save tab every numbered entry responds, even an empty one, and no automatic one does. On
// the load tab an entry of either kind responds only if it holds a save.
void SaveLoadUI::UpdateEntryInteractivity() {
    for (const auto& b : slotButtons)
        if (b) b->SetInteractive(isSaveMode || !b->IsEmpty());
    // Automatic saves are only ever loaded.
    for (const auto& b : specialButtons)
        if (b) b->SetInteractive(!isSaveMode && !b->IsEmpty());
}

// Returns 0 for no selection. Automatic saves give negative numbers, so callers must compare with
// 0 and not test for a positive slot.
int SaveLoadUI::LoadTarget() const {
    if (selectedSpecial != 0) return selectedSpecial;
    return selectedSlot > 0 ? selectedSlot : 0;
}

namespace {

// The name where it says more than the slot's title, then where the game stood.
std::string SlotSummary(SaveManager& saves, int slot, const SaveInfo& info) {
    // The record can be null. The summary then falls back to the percentage, as it does for any
    // last scene other than SecondAct: a value of 40 reads "进度：40%", below the name if that is
    // worth showing.
    const GameSaveData* record = saves.CachedSave(slot);
    const bool secondAct = record && record->metaData.lastSceneName == "SecondAct";
    const std::string progress =
        secondAct ? SaveSlotButton::ProgressText(info, record) : fmt::format("进度：{0}%", info.progressPercentage);
    const std::string name = SaveSlotButton::NameWorthShowing(slot, info.saveName);
    return name.empty() ? progress : name + "\n" + progress;
}

}  // namespace

void SaveLoadUI::UpdateSelectedSlotInfo() {
    if (!currentSlotInfo) return;
    SaveManager* saves = SaveManager::Instance();
    // The automatic selection is checked first, in the same order as LoadTarget, so the text
    // describes the save that continuing would load.
    if (selectedSpecial != 0 && saves) {
        const SaveInfo info = saves->GetSaveInfo(selectedSpecial);
        currentSlotInfo->SetText(fmt::format("选中：{0}\n{1}",
                                             selectedSpecial == SaveManager::AutoSaveSlot ? "自动存档" : "快速存档",
                                             SlotSummary(*saves, selectedSpecial, info)));
        return;
    }
    if (selectedSlot <= 0 || !saves) {
        currentSlotInfo->SetText("未选择存档槽");
        return;
    }
    const SaveInfo info = saves->GetSaveInfo(selectedSlot);
    currentSlotInfo->SetText(
        info.isEmpty ? fmt::format("选中：存档槽{0}\n（空档）", selectedSlot)
                     : fmt::format("选中：存档槽{0}\n{1}", selectedSlot, SlotSummary(*saves, selectedSlot, info)));
}

void SaveLoadUI::UpdateAutoSaveInfo() {
    if (!autoSaveInfo) return;
    SaveManager* saves = SaveManager::Instance();
    const SaveInfo info = saves ? saves->GetSaveInfo(SaveManager::AutoSaveSlot) : SaveInfo{};
    if (info.isEmpty) {
        autoSaveInfo->SetText("自动存档：无");
        return;
    }
    // Its usual name, "自动存档", would only say the line's caption again.
    const std::string name = SaveSlotButton::NameWorthShowing(SaveManager::AutoSaveSlot, info.saveName);
    autoSaveInfo->SetText("自动存档：" + info.GetFormattedSaveTime() + (name.empty() ? "" : "\n" + name));
}

// ---- handlers ----

void SaveLoadUI::OnSlotSelected(int slot) {
    selectedSlot = slot;
    // LoadTarget prefers selectedSpecial, so a value left over here would make continue load the
    // automatic save instead of the slot just clicked.
    selectedSpecial = 0;
    for (const auto& b : slotButtons)
        if (b) b->SetSelected(b->SlotNumber() == slot);
    for (const auto& b : specialButtons)
        if (b) b->SetSelected(false);
    UpdateButtonStates();
    UpdateSelectedSlotInfo();
}

void SaveLoadUI::OnSpecialSelected(int slot) {
    // With no numbered slot selected, saving, deleting and starting a new game are all refused for
    // an automatic save; it can only be loaded.
    selectedSlot = -1;
    selectedSpecial = slot;
    for (const auto& b : slotButtons)
        if (b) b->SetSelected(false);
    for (const auto& b : specialButtons)
        if (b) b->SetSelected(b->SlotNumber() == slot);
    UpdateButtonStates();
    UpdateSelectedSlotInfo();
}

void SaveLoadUI::OnNewGameClicked() {
    SaveManager* saves = SaveManager::Instance();
    if (selectedSlot < 1) return Status(kSelectSlotFirst);
    if (!saves) return;
    // An empty slot starts at once. An occupied one goes through the dialog first, since a new
    // game there replaces a save.
    if (saves->GetSaveInfo(selectedSlot).isEmpty)
        StartNewGameIn(selectedSlot);
    else
        OpenConfirmDialog(selectedSlot, true);
}

void SaveLoadUI::OnContinueClicked() {
    SaveManager* saves = SaveManager::Instance();
    const int slot = LoadTarget();
    if (slot == 0) return Status(kSelectSlotFirst);
    if (!saves) return;
    // This can happen on the load tab, because a selection made on the save tab survives the
    // switch.
    if (saves->GetSaveInfo(slot).isEmpty) return Status(kSlotEmpty);
    // A set handler takes over the whole load, so no progress panel is opened here. Its false
    // result means that it refused, and the player is told.
    if (loadHandler) {
        if (!loadHandler(slot)) Status("现在无法读取存档");
        return;
    }
    // The panel opens and its slider is reset before the call, so that progress reported during
    // LoadGame is not wiped out by the reset.
    ShowProgressPanel();
    saves->LoadGame(slot);
    StartSequence(HideProgressLater());
}

void SaveLoadUI::OnSaveClicked() {
    SaveManager* saves = SaveManager::Instance();
    if (selectedSlot < 1) return Status(kSelectSlotFirst);
    // The button is disabled during a load as well, but the click checks the current state for
    // itself. Slot 3 is saved under the name "手动存档3", and the outcome arrives through
    // OnSaveCompleted.
    if (saves && saves->GetLoadOperationStatus()) return Status("正在读取存档，请稍后再保存");
    if (saves) saves->SaveGame(selectedSlot, fmt::format("手动存档{0}", selectedSlot));
}

void SaveLoadUI::OnDeleteClicked() {
    SaveManager* saves = SaveManager::Instance();
    if (selectedSlot < 1) return Status(kSelectSlotFirst);
    if (!saves) return;
    if (saves->GetSaveInfo(selectedSlot).isEmpty) return Status(kSlotEmpty);
    OpenConfirmDialog(selectedSlot, false);
}

void SaveLoadUI::OnBackClicked() {
    Show(saveLoadPanel, false);
}

void SaveLoadUI::OpenConfirmDialog(int slot, bool newGame) {
    SaveManager* saves = SaveManager::Instance();
    if (!deleteConfirmDialog || !deleteConfirmText || !saves) return;
    // One dialog serves both questions, and this flag tells OnConfirmClicked which was asked. If
    // the dialog, its text or the manager is missing, nothing is asked and nothing is changed.
    confirmNewGame_ = newGame;
    const SaveInfo info = saves->GetSaveInfo(slot);
    deleteConfirmText->SetText(newGame ? fmt::format("存档槽{0}已有存档：\n{1}\n{2}\n\n是否覆盖并开始新游戏？", slot,
                                                     info.saveName, info.GetFormattedSaveTime())
                                       : fmt::format("确定要删除存档吗？\n存档槽{0}：{1}", slot, info.saveName));
    deleteConfirmDialog->SetActive(true);
}

void SaveLoadUI::OnConfirmClicked() {
    SaveManager* saves = SaveManager::Instance();
    if (selectedSlot <= 0 || !saves) return;
    if (confirmNewGame_) {
        Show(deleteConfirmDialog, false);
        StartNewGameIn(selectedSlot);
        return;
    }
    // The file is deleted before the entries are read again, so the slot shows as empty and its
    // entry stops responding on the load tab. On failure the entries and the selection stay as
    // they were.
    if (saves->DeleteSave(selectedSlot)) {
        RefreshSaveSlots();
        selectedSlot = -1;
        UpdateButtonStates();
        // Otherwise the line would go on describing the deleted save.
        UpdateSelectedSlotInfo();
        UpdateAutoSaveInfo();
        Status("存档已删除");
    } else {
        Status("删除存档失败");
    }
    Show(deleteConfirmDialog, false);
}

void SaveLoadUI::OnCancelClicked() {
    Show(deleteConfirmDialog, false);
}

void SaveLoadUI::StartNewGameIn(int slot) {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return;
    // As with loading, a set handler replaces the built-in start entirely, including the progress
    // panel and the closing message.
    if (newGameHandler) {
        if (!newGameHandler(slot)) Status("现在无法开始新游戏");
        return;
    }
    ShowProgressPanel();
    saves->StartNewGame(slot);
    StartSequence(AfterNewGame());
    Status(fmt::format("新游戏已开始（存档槽{0}）", slot));
}

void SaveLoadUI::ShowProgressPanel() {
    Show(saveProgressPanel, true);
    // Starting from 0 keeps the fill of the previous operation from showing until the first
    // progress report.
    if (saveProgressSlider) saveProgressSlider->SetValue(0);
}

// ---- save manager notifications ----

void SaveLoadUI::OnProgress(float progress) {
    // Saves and loads started elsewhere move the slider too, even while its panel is hidden; this
    // handler does not open it.
    if (saveProgressSlider) saveProgressSlider->SetValue(progress);
}

void SaveLoadUI::OnSaveCompleted(int slot, bool success) {
    // On screen only where the player is looking at the screen: saves made elsewhere (automatic, quick,
    // a new game) have their own confirmation, or none.
    const bool onScreen = slot > 0 && PanelOpen();
    if (success) {
        // This also clears the selection, so after a save to slot 2 the info line reads "未选择存档槽"
        // until a slot is picked again.
        RefreshSaveSlots();
        UpdateSelectedSlotInfo();
        UpdateAutoSaveInfo();
        Status("存档成功！", onScreen);
        Status(fmt::format("存档槽 {0} 保存成功", slot), onScreen);
    } else {
        // A failure is shown wherever it came from: the player must not think it saved.
        Status("存档失败", slot > 0);
        Status(fmt::format("存档槽 {0} 保存失败", slot), slot > 0);
    }
}

void SaveLoadUI::OnLoadCompleted(int slot, bool success) {
    // Taken before the panel is hidden below; asked afterwards, it would be false and a successful
    // load would show no message.
    const bool onScreen = PanelOpen();
    if (success) {
        Show(saveLoadPanel, false);
        Status("游戏加载成功！", onScreen);
        Status(fmt::format("存档槽 {0} 加载成功", slot), onScreen);
    } else {
        Status("游戏加载失败", onScreen);
        Status(fmt::format("存档槽 {0} 加载失败", slot), onScreen);
    }
}

bool SaveLoadUI::PanelOpen() const {
    const engine::Node* panel = saveLoadPanel.get();
    // The panel counts as open only if its parents are active too; an unset panel counts as
    // closed.
    return panel && panel->activeInHierarchy();
}

// ---- messages and delays ----

void SaveLoadUI::Status(const std::string& message, bool onScreen) {
    // The log gets the message either way; onScreen decides only whether the player sees it.
    engine::Log::Info("[SaveLoadUI] " + message);
    if (onScreen) ShowMessage(message);
}

engine::Sequence SaveLoadUI::HideMessageLater(float duration) {
    co_await WaitRealSeconds(duration);
    // The references are looked up again after the wait, since the panel or the label may have
    // gone in the meantime.
    engine::Node* shown = messagePanel ? messagePanel.get() : messageText ? messageText->node() : nullptr;
    if (shown) shown->SetActive(false);
}

engine::Sequence SaveLoadUI::AfterNewGame() {
    co_await WaitRealSeconds(ProgressPanelSeconds);
    // The slots are read again only after the wait, so the entries keep their earlier look while
    // the progress panel is up.
    RefreshSaveSlots();
    Show(saveProgressPanel, false);
}

engine::Sequence SaveLoadUI::HideProgressLater() {
    // The panel closes after a fixed time, not when the load reports its end, so it goes away
    // after a failed load as well.
    co_await WaitRealSeconds(ProgressPanelSeconds);
    Show(saveProgressPanel, false);
}

}  // namespace SaveSystem::UI
