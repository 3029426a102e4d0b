#pragma once
// The game around the two acts: starting a new evening, continuing and
// loading (act 2 too, where the jam's save belongs to the act-1 save),
// going back to the title, quitting, the pause menu that stops game time,
// the quick keys, play time, and the picture of the moment beside each save.
//
// Scenes are always built fresh for a new game or a load: the managers kept
// across scenes are removed first, so no half-old state survives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"

namespace SaveSystem {
struct GameSaveData;
class SaveManager;
}  // namespace SaveSystem

namespace session {

class SessionOverlay;

class GameSession : public engine::Component, public engine::SingleInstance<GameSession> {
public:
    // Configuration: the build's scene names.
    std::string titleScene = "Title";
    std::string firstActScene = "Desktop";
    std::string secondActScene = "SecondAct";
    // Where a finished game goes and continues: its saves name this scene.
    std::string epilogueScene = "Epilogue";
    int thumbnailWidth = 320;  // pixels of the picture beside a save

    // Title and flow. A slot of 0 means the first free one; false when there is
    // none (the player then picks one to overwrite).
    bool NewGame(int slot = 0);
    // The most recent save of any kind (numbered, auto, quick), or none.
    std::optional<int> LatestSave();
    bool Continue();
    // Builds the save's act fresh and restores it (and its jam save in act 2).
    bool LoadSlot(int slot);
    void BackToTitle();
    // The jam is over (its outcome already in the story's variables): on to the epilogue, and the
    // finished game saved into the current slot (the auto-save without one), so 继续游戏 opens
    // the epilogue again.
    void FinishGame();
    void QuitGame();
    // Asks first when there is progress since the last save.
    void RequestBackToTitle();
    void RequestQuit();
    // Saves into the current slot, then runs `after` (back to the title, quitting).
    void SaveThen(std::function<void()> after);

    // Pause: game time stops while any menu of the session is open.
    void OpenPauseMenu();
    void Resume();
    bool IsPaused() const { return paused_; }
    bool IsBusy() const { return busy_; }

    // Quick keys (also reachable from the menus).
    void QuickSave();
    void QuickLoad();
    void ToggleFullScreen();

    bool InGame() const;
    bool InSecondAct() const;
    bool HasUnsavedProgress() const;
    float playTimeSeconds() const { return playTime_; }

    // What quitting with unsaved progress asks (the longest question the menus ask).
    static std::string QuitQuestion(int slot);
    // The jam save that belongs to an act-1 save slot.
    static std::string JamSlotName(int slot);
    // The picture beside a save file, as a path in the data folder.
    static std::string ThumbnailFileOf(const std::string& saveFile);
    // Story variable that remembers which numbered slot an auto-save or quick save belongs to.
    static constexpr const char* kHomeSlotVariable = "homeSaveSlot";

    // Called by the overlay of each scene when it starts.
    void AttachOverlay(SessionOverlay* overlay);
    SessionOverlay* overlay() const { return overlay_.get(); }
    void Toast(const std::string& message);
    // Takes the picture that a save made while a menu is open will carry.
    void CaptureMoment();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Plan { NewGame, Load };
    engine::Sequence RunFlow(Plan plan, int slot, std::string scene);
    engine::Sequence WaitForSaveThen(int slot, std::function<void()> after);
    engine::Sequence FinishFlow();
    void BeginFlow();
    void EndFlow();
    void RemoveKeptObjects();
    SaveSystem::SaveManager* Saves();
    void SubscribeSaves();
    void OnSaveCollected(SaveSystem::GameSaveData& data);
    void OnSaveCompleted(int slot, bool ok);
    void TakeThumbnail(const std::string& saveFile, SaveSystem::GameSaveData& data);
    void WriteThumbnail();
    std::string Fingerprint(const SaveSystem::GameSaveData* collected = nullptr) const;
    void HandleKeys();
    // With the voice on, a newly focused element is read; V reads it (or the last line) again.
    void ReadFocus();
    void PauseGameTime(bool pause);
    static std::string SlotTitle(int slot);

    bool paused_ = false;
    bool busy_ = false;  // a new game, load or save-then flow is running
    float playTime_ = 0;
    std::vector<std::uint8_t> moment_;  // the picture taken when the menu opened
    bool haveMoment_ = false;
    std::string savedFingerprint_;
    std::string pendingFingerprint_;
    int pendingFingerprintSlot_ = 0;
    bool quickSaveAsked_ = false;
    // The jam file written with an act-1 save still in progress, so that a failed act-1 save can take it back.
    struct JamWrite {
        int slot = 0;
        std::string file;
        bool hadFile = false;
    };
    std::optional<JamWrite> jamWrite_;
    // The picture of a save in progress, written once the save has succeeded.
    struct Picture {
        int slot = 0;
        std::string file;
        std::vector<std::uint8_t> png;
    };
    std::optional<Picture> picture_;
    void UndoJamWrite();
    std::string curtainMessage_;
    std::string pendingToast_;  // shown by the next scene's overlay
    engine::Ref<SessionOverlay> overlay_;
    engine::Ref<engine::Node> spokenFocus_;
    engine::Ref<SaveSystem::SaveManager> subscribed_;
    engine::EventToken collectToken_;
    engine::EventToken completedToken_;
    engine::EventToken loadToken_;
};

}  // namespace session
