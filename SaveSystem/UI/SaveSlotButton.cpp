/*
 * Fills one entry of the save list from the save manager's summary and cached record, and passes
 * its clicks to a callback. Initialize must run first: it stores the slot number and callback,
 * binds the button and calls Refresh. Refresh rewrites the labels and picture, then ends in
 * Redraw, which SetSelected and SetInteractive also call, so colour, indicator and button follow
 * the same three flags. The static helpers build the texts and check the picture without touching
 * an entry.
 */
#include "SaveSystem/UI/SaveSlotButton.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "SaveSystem/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/io/DataFolder.h"
#include "platform/io/ImageSize.h"
#include "platform/io/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace SaveSystem::UI {
namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string SlotName(int slot) {
    if (slot == SaveManager::AutoSaveSlot) return "自动存档";
    if (slot == SaveManager::QuickSaveSlot) return "快速存档";
    return fmt::format("存档{0}", slot);
}

// "22:30" out of the clock's "1Day  22:30" (the day is said on its own).
std::string ClockOf(const std::string& timeString) {
    // Cuts after the last space, so the double space in "1Day  22:30" does no harm; a text without
    // spaces comes back whole.
    const std::size_t space = timeString.find_last_of(' ');
    return space == std::string::npos ? timeString : timeString.substr(space + 1);
}

const char* PhaseName(int phase) {
    switch (phase) {
        case 0:
            return "准备";
        case 1:
            return "制作";
        default:
            return "总结";
    }
}

}  // namespace

// A null record is allowed and reads as act 1, built from the summary alone. The scene name
// decides the act, and "Epilogue" replaces the whole line.
std::string SaveSlotButton::ProgressText(const SaveInfo& info, const GameSaveData* record) {
    if (record && record->metaData.lastSceneName == "Epilogue") return "已通关";
    const bool secondAct = record && record->metaData.lastSceneName == "SecondAct";
    if (!secondAct)
        return fmt::format("第一幕 · 第{0}天 {1} · 进度 {2}%", info.day, ClockOf(info.timeString),
                           info.progressPercentage);
    const SaveMetaData& m = record->metaData;
    // Saves from before the jam's place was recorded: the clock's day follows the jam's.
    std::string text = fmt::format("第二幕 · 第{0}天", m.jamDay.value_or(info.day));
    // Phase 1 with round 2 adds " · 制作第2轮". Without a round above 0, only phase 2 adds anything;
    // phases 0 and 1 then leave just the day.
    if (m.jamPhase && m.jamRound && *m.jamRound > 0)
        text += fmt::format(" · {0}第{1}轮", PhaseName(*m.jamPhase), *m.jamRound);
    else if (m.jamPhase && *m.jamPhase == 2)
        text += " · 总结";
    return text;
}

// The comparison includes the slot's own number: in slot 3 "手动存档3" gives "", while "手动存档1" is kept
// because it differs from the title.
std::string SaveSlotButton::NameWorthShowing(int slot, const std::string& saveName) {
    if (saveName == SlotName(slot) || saveName == "自动存档" || saveName == "快速存档" ||
        saveName == fmt::format("手动存档{0}", slot))
        return {};
    return saveName;
}

std::string SaveSlotButton::ThumbnailFileOf(const std::string& saveFile) {
    std::string file = saveFile;
    if (file.ends_with(".json")) file.resize(file.size() - 5);
    return file + ".png";
}

std::string SaveSlotButton::PictureChecksum(std::span<const std::uint8_t> png) {
    // Starts from zlib's initial CRC, so an empty span skips the loop and yields "00000000".
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GB a call; a picture is far smaller, but the span type allows more.
    for (std::size_t at = 0; at < png.size();) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(png.size() - at, 1u << 30));
        crc = crc32(crc, png.data() + at, n);
        at += n;
    }
    // Zero padding and capitals matter, since ReadThumbnail compares the result with the record's
    // checksum as plain text.
    return fmt::format("{:08X}", static_cast<std::uint32_t>(crc));
}

std::optional<std::vector<std::uint8_t>> SaveSlotButton::ReadThumbnail(const std::string& file,
                                                                       const std::optional<std::string>& checksum) {
    // An absent checksum means the picture is accepted unchecked further down; a present but empty
    // one means the save has no picture, so a file lying there is ignored.
    if (file.empty() || (checksum && checksum->empty()) || !engine::DataFolder::Exists(file)) return std::nullopt;
    auto bytes = engine::DataFolder::ReadBytes(file);
    if (!bytes || !engine::ImageSize::FromBytes(bytes.value())) return std::nullopt;
    // The picture is written without waiting for the disk: after a power cut
    // it may be torn, or be the picture of the save before.
    if (checksum && PictureChecksum(bytes.value()) != *checksum) return std::nullopt;
    return std::move(bytes).value();
}

void SaveSlotButton::ShowThumbnail(const std::string& file, const std::optional<std::string>& checksum) {
    engine::Image* image = thumbnailImage.get();
    if (!image) return;
    // Resetting to the frame first means each early return below leaves no picture from an earlier
    // refresh.
    image->sprite = nullptr;
    image->color = thumbnailFrameColor;
    const auto bytes = ReadThumbnail(file, checksum);
    const auto size = bytes ? engine::ImageSize::FromBytes(*bytes) : std::nullopt;
    if (!size) return;  // a broken picture is the plain frame, never an error
    engine::Sprite sprite{file, engine::DataFolder::FullPath(file), size->width, size->height};
    // The same file name holds a new picture after every save.
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(sprite.file, ec);
    // Mixes modification time with byte count so that a rewritten file gets a different revision
    // under its unchanged name. If the time cannot be read, the revision is 1.
    sprite.revision = ec ? 1 : static_cast<std::uint64_t>(stamp.time_since_epoch().count()) ^ bytes->size();
    if (sprite.revision == 0) sprite.revision = 1;
    image->sprite = std::make_shared<const engine::Sprite>(std::move(sprite));
    image->color = engine::Color::White();
}

void SaveSlotButton::Initialize(int slot, std::function<void(int)> onClick) {
    slotNumber = slot;
    onClickCallback = std::move(onClick);
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) button = node()->AddComponent<engine::Button>();
    button_ = button;
    // Cleared before adding, so initializing the entry again does not make one click call back
    // twice.
    button->onClick.Clear();
    engine::Ref<SaveSlotButton> self(this);
    button->onClick.Add([self] {
        if (self) self->OnClick();
    });
    Refresh();
}

void SaveSlotButton::Refresh() {
    SaveManager* saves = SaveManager::Instance();
    // Without a manager the entry keeps whatever it showed before, and Redraw is not reached.
    if (!saves) {
        engine::Log::Error("[SaveLoadUI] SaveManager未找到！");
        return;
    }
    const SaveInfo info = saves->GetSaveInfo(slotNumber);
    isEmpty = info.isEmpty;
    SetLabel(slotNumberText, SlotName(slotNumber));
    // May be null for a filled slot too: the picture is then shown without a checksum test and
    // ProgressText falls back to act 1.
    const GameSaveData* record = isEmpty ? nullptr : saves->CachedSave(slotNumber);
    ShowThumbnail(isEmpty ? std::string() : ThumbnailFileOf(saves->GetSaveFileName(slotNumber)),
                  record ? record->metaData.thumbnailChecksum : std::nullopt);
    if (isEmpty) {
        SetLabel(saveNameText, "");
        SetLabel(saveTimeText, "");
        SetLabel(gameInfoText, "");
        SetLabel(detailText, "");
        SetLabel(emptyText, "空档");
        if (emptyText) emptyText->node()->SetActive(true);
    } else {
        // Each line says something the others do not: the slot's title stands above, so a name
        // that only repeats it ("自动存档", "手动存档1") is left out.
        SetLabel(saveNameText, NameWorthShowing(slotNumber, info.saveName));
        SetLabel(saveTimeText, info.GetFormattedSaveTime());
        SetLabel(gameInfoText, ProgressText(info, record));
        SetLabel(detailText, fmt::format("游戏时长 {0}", info.GetFormattedPlayTime()));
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
        // The first match wins: not interactive, then selected, then empty. A selected entry that
        // is not interactive is grey, yet its indicator below stays on.
        backgroundImage->color = !isInteractive ? NotInteractiveColor
                                 : isSelected   ? selectedColor
                                 : isEmpty      ? emptyColor
                                                : normalColor;
    }
    if (selectionIndicator) selectionIndicator->node()->SetActive(isSelected);
    if (button_) button_->interactable = isInteractive;
}

void SaveSlotButton::OnClick() {
    // Empty slots report their clicks as well. The click does not mark the entry selected; that
    // takes a call to SetSelected.
    if (isInteractive && onClickCallback) onClickCallback(slotNumber);
}

}  // namespace SaveSystem::UI
