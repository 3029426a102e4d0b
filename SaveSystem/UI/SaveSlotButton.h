#pragma once
// One entry of the save/load screen's slot list: the slot's number, name,
// save time and progress, or "空档", coloured by state.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace SaveSystem {
struct GameSaveData;
struct SaveInfo;
}  // namespace SaveSystem

namespace SaveSystem::UI {

class SaveSlotButton : public engine::Component {
public:
    static constexpr engine::Color NotInteractiveColor{0.25f, 0.25f, 0.25f, 0.5f};

    // Scene configuration (the slot template); any of them may be missing.
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Text> slotNumberText;
    engine::Ref<engine::Text> saveNameText;
    engine::Ref<engine::Text> saveTimeText;
    engine::Ref<engine::Text> gameInfoText;
    engine::Ref<engine::Text> emptyText;
    engine::Ref<engine::Image> selectionIndicator;
    // The picture of the moment the save was made; a plain frame when there is none.
    engine::Ref<engine::Image> thumbnailImage;
    engine::Color thumbnailFrameColor{0.22f, 0.24f, 0.3f, 1.0f};
    // Act and play time.
    engine::Ref<engine::Text> detailText;
    engine::Color normalColor{0.1f, 0.1f, 0.1f, 0.8f};
    engine::Color selectedColor{0.2f, 0.3f, 0.5f, 0.8f};
    engine::Color emptyColor{0.15f, 0.15f, 0.15f, 0.6f};

    // Binds the entry's button (added when the entry has none) to `onClick`.
    void Initialize(int slot, std::function<void(int)> onClick);
    // Reads the slot's summary from the save manager and redraws.
    void Refresh();
    void SetSelected(bool selected);
    void SetInteractive(bool interactive);

    // Where the game stood: "第一幕 · 第1天 22:30 · 进度 25%" in act 1, the
    // jam's day and round in act 2 ("第二幕 · 第5天 · 制作第2轮").
    static std::string ProgressText(const SaveInfo& info, const GameSaveData* record);
    // The save's own name where it says more than the slot's title does ("" otherwise).
    static std::string NameWorthShowing(int slot, const std::string& saveName);

    // The picture written beside a save file ("GameSaves/save_slot_1.json" -> "GameSaves/save_slot_1.png").
    static std::string ThumbnailFileOf(const std::string& saveFile);
    // What the record keeps to recognise its picture: CRC-32, eight hexadecimal digits.
    static std::string PictureChecksum(std::span<const std::uint8_t> png);
    // The bytes of the picture beside a save when the screen may show it: a
    // picture, and the one the record names where it names one ("" none).
    // Otherwise nothing: the plain frame.
    static std::optional<std::vector<std::uint8_t>> ReadThumbnail(const std::string& file,
                                                                  const std::optional<std::string>& checksum);

    int SlotNumber() const { return slotNumber; }
    bool IsEmpty() const { return isEmpty; }
    bool IsSelected() const { return isSelected; }
    bool IsInteractive() const { return isInteractive; }

private:
    void Redraw();
    void ShowThumbnail(const std::string& file, const std::optional<std::string>& checksum);
    void OnClick();

    int slotNumber = -1;
    bool isEmpty = true;
    bool isSelected = false;
    bool isInteractive = true;
    std::function<void(int)> onClickCallback;
    engine::Ref<engine::Button> button_;
};

}  // namespace SaveSystem::UI
