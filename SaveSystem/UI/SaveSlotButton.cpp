#include "SaveSystem/UI/SaveSlotButton.h"

#include <fmt/format.h>

#include "SaveSystem/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace SaveSystem::UI {
namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void SaveSlotButton::Initialize(int slot, std::function<void(int)> onClick) {
    slotNumber = slot;
    onClickCallback = std::move(onClick);
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) button = node()->AddComponent<engine::Button>();
    button_ = button;
    button->onClick.Clear();
    engine::Ref<SaveSlotButton> self(this);
    button->onClick.Add([self] {
        if (self) self->OnClick();
    });
    Refresh();
}

void SaveSlotButton::Refresh() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        engine::Log::Error("[SaveLoadUI] SaveManager未找到！");
        return;
    }
    const SaveInfo info = saves->GetSaveInfo(slotNumber);
    isEmpty = info.isEmpty;
    SetLabel(slotNumberText, fmt::format("存档{0}", slotNumber));
    if (isEmpty) {
        SetLabel(saveNameText, "");
        SetLabel(saveTimeText, "");
        SetLabel(gameInfoText, "");
        SetLabel(emptyText, "空档");
        if (emptyText) emptyText->node()->SetActive(true);
    } else {
        SetLabel(saveNameText, info.saveName);
        SetLabel(saveTimeText, info.GetFormattedSaveTime());
        SetLabel(gameInfoText, fmt::format("第{0}天 {1}", info.day, info.timeString) + "\n" +
                                   fmt::format("进度：{0}%", info.progressPercentage));
        if (emptyText) emptyText->node()->SetActive(false);
    }
    Redraw();
}

void SaveSlotButton::SetSelected(bool selected) {
    isSelected = selected;
    Redraw();
}

void SaveSlotButton::SetInteractive(bool interactive) {
    isInteractive = interactive;
    Redraw();
}

void SaveSlotButton::Redraw() {
    if (backgroundImage) {
        backgroundImage->color = !isInteractive ? NotInteractiveColor
                                 : isSelected   ? selectedColor
                                 : isEmpty      ? emptyColor
                                                : normalColor;
    }
    if (selectionIndicator) selectionIndicator->node()->SetActive(isSelected);
    if (button_) button_->interactable = isInteractive;
}

void SaveSlotButton::OnClick() {
    if (isInteractive && onClickCallback) onClickCallback(slotNumber);
}

}  // namespace SaveSystem::UI
