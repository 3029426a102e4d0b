#pragma once
// The save/load screen of act 1: a save tab and a load tab over one entry per
// numbered slot, buttons for a new game, loading, saving, deleting and going
// back, a confirmation dialog, the selected-slot and auto-save lines and a
// progress bar fed by the save manager.
#include <functional>
#include <string>
#include <vector>

#include "SaveSystem/ISaveSlotList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace SaveSystem {
class SaveManager;
}

namespace SaveSystem::UI {

class SaveSlotButton;

class SaveLoadUI : public engine::Component, public ISaveSlotList {
public:
    static constexpr float ProgressPanelSeconds = 0.5f;
    static constexpr float DefaultMessageSeconds = 2.0f;

    // Scene configuration.
    engine::Ref<engine::Node> saveLoadPanel;
    std::vector<engine::Ref<engine::Button>> tabButtons;  // [0] save tab, [1] load tab
    engine::Ref<engine::Node> saveSlotsContainer;
    engine::Template saveSlotTemplate;
    engine::Ref<engine::Button> newGameButton;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> saveGameButton;
    engine::Ref<engine::Button> deleteButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> confirmDeleteButton;
    engine::Ref<engine::Button> cancelDeleteButton;
    engine::Ref<engine::Node> deleteConfirmDialog;
    engine::Ref<engine::Text> deleteConfirmText;
    engine::Ref<engine::Text> currentSlotInfo;
    engine::Ref<engine::Text> autoSaveInfo;
    engine::Ref<engine::Slider> saveProgressSlider;
    engine::Ref<engine::Node> saveProgressPanel;
    // Status messages are shown here as well as logged; none: logged only.
    engine::Ref<engine::Text> messageText;
    // Shown and hidden with the message, when the label sits on a backdrop; else the label's own object is.
    engine::Ref<engine::Node> messagePanel;
    // Where the auto-save and quick-save entries go (loadable, never saved into); none: not listed.
    engine::Ref<engine::Node> specialSlotsContainer;
    // When set, loading and new games go through these (a host that rebuilds the scene
    // first); they return whether the request was taken.
    std::function<bool(int slot)> loadHandler;
    std::function<bool(int slot)> newGameHandler;

    // Run-time state.
    int selectedSlot = -1;
    bool isSaveMode = true;
    std::vector<engine::Ref<SaveSlotButton>> slotButtons;     // [i] is slot i + 1
    std::vector<engine::Ref<SaveSlotButton>> specialButtons;  // the auto-save, then the quick save
    int selectedSpecial = 0;  // -1 auto-save or -2 quick save when one of those is selected, else 0

    void OpenSavePanel();
    void OpenLoadPanel();
    void SetMode(bool saveMode);
    void RefreshUI();
    void RefreshSaveSlots() override;
    void ShowMessage(const std::string& message, float duration = DefaultMessageSeconds);

    // The slot the load button would open: the selected numbered slot or auto/quick save, or 0.
    int LoadTarget() const;

    // Whether the open confirmation dialog asks about a new game (else a deletion).
    bool IsConfirmingNewGame() const { return confirmNewGame_; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CreateSlotButtons(SaveManager& saves);
    void BindButtons();
    void Subscribe(SaveManager& saves);
    void UpdateButtonStates();
    void UpdateSelectedSlotInfo();
    void UpdateAutoSaveInfo();
    void UpdateEntryInteractivity();

    void OnSlotSelected(int slot);
    void OnSpecialSelected(int slot);
    void OnNewGameClicked();
    void OnContinueClicked();
    void OnSaveClicked();
    void OnDeleteClicked();
    void OnBackClicked();
    void OnConfirmClicked();
    void OnCancelClicked();
    void OpenConfirmDialog(int slot, bool newGame);
    void StartNewGameIn(int slot);
    void ShowProgressPanel();

    bool PanelOpen() const;
    void OnProgress(float progress);
    void OnSaveCompleted(int slot, bool success);
    void OnLoadCompleted(int slot, bool success);

    // Logged, and shown on screen unless it only concerns an automatic save.
    void Status(const std::string& message, bool onScreen = true);
    engine::Sequence HideMessageLater(float duration);
    engine::Sequence AfterNewGame();
    engine::Sequence HideProgressLater();

    bool confirmNewGame_ = false;
    engine::SequenceHandle messageHandle_;
    engine::Ref<SaveManager> subscribed_;
    engine::EventToken progressToken_;
    engine::EventToken saveToken_;
    engine::EventToken loadToken_;
    engine::EventToken loadStartToken_;
};

}  // namespace SaveSystem::UI
