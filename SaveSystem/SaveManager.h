#pragma once
// The saved games of act 1: numbered slots, an auto-save and a quick save in a
// folder of the data folder, each a gzip of the indented JSON of one
// GameSaveData with a checksum and a backup of the previous version. Saving
// and loading run as timed sequences that report their progress; a new game
// day, pausing and quitting save automatically. What goes into a save comes
// from the parts the subsystems register (SaveRegistry): this class knows none
// of them, it orders, writes, checks and reads.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SaveSystem/Records/GameSaveData.h"
#include "SaveSystem/Records/SaveInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"

namespace SaveSystem {

class SaveManager : public engine::Component, public engine::SingleInstance<SaveManager> {
public:
    static constexpr int CurrentSaveVersion = 1;
    static constexpr int AutoSaveSlot = -1;
    static constexpr int QuickSaveSlot = -2;

    // Configuration.
    int maxSaveSlots = 5;
    float autoSaveInterval = 120;  // seconds of frame time between interval auto-saves
    std::string saveFolderName = "GameSaves";
    bool enableDebugLog = true;
    bool logSaveOperations = true;
    bool logLoadOperations = true;
    bool enableAutoSave = true;

    engine::Event<int> OnSaveStarted;
    engine::Event<int, bool> OnSaveCompleted;  // slot, success
    engine::Event<int> OnLoadStarted;
    engine::Event<int, bool> OnLoadCompleted;  // slot, success
    engine::Event<int> OnAutoSaveTriggered;    // the slot an automatic save goes to
    engine::Event<int> OnSaveDeleted;
    engine::Event<float> OnSaveProgress;  // 0..1, of a save or a load
    // A record about to be written (any save, the final one at quit too), its
    // metadata stamped; listeners may add what only they know (play time, scene).
    engine::Event<GameSaveData&> OnSaveCollected;
    // Whether the files saved together with a record (act 2's jam save) are on
    // the disk as it names them. A load takes the slot file, else its backup
    // when only the backup is whole with its files: a save cut between its
    // files leaves the older pair there.
    std::function<bool(int slot, const GameSaveData&)> pairCheck;
    // Called by a listener of OnSaveCollected whose own file for this save
    // could not be written: the record then is not written either, and the
    // save fails, so the slot keeps its whole older pair.
    void RefuseCollectedSave(const std::string& why) { refusal_ = why; }

    // Slots 1..maxSaveSlots, -1 auto-save, -2 quick save; any other number
    // just names a file.
    void SaveGame(int slot, const std::string& saveName = "手动存档");
    // Writes now a save still waiting in its progress frames, before something
    // (a load, a scene change) takes this manager away with it.
    void FinishPendingSave();
    void LoadGame(int slot);
    void StartNewGame(int slot);
    bool DeleteSave(int slot);
    SaveInfo GetSaveInfo(int slot);
    // Every numbered slot, then the auto-save when there is one.
    std::vector<SaveInfo> GetAllSaveInfos();
    // The slot of the save made last among the numbered slots, the auto-save and the quick
    // save, none without any: by the second it names, then by the order saves were written;
    // files from before that order was kept go by their file time.
    std::optional<int> NewestSave();
    void SetAutoSaveEnabled(bool enabled);

    int GetCurrentSaveSlot() const { return currentSaveSlot; }
    // The slot play goes on in, when the game was continued from an auto-save or
    // a quick save that belongs to it; a number outside 1..maxSaveSlots is refused.
    bool SetCurrentSaveSlot(int slot);
    bool GetSaveOperationStatus() const { return isSaving; }
    bool GetLoadOperationStatus() const { return isLoading; }
    std::string GetSaveDirectoryPath() const;
    std::string GetSaveFilePath(int slot) const;
    // The same file as a path inside the data folder.
    std::string GetSaveFileName(int slot) const { return FileOf(slot); }

    bool initialized() const { return initialized_; }
    int lastAutoSaveDayNumber() const { return lastAutoSaveDay; }
    float timeSinceLastAutoSave() const { return timeSinceLastSave; }
    // The last record read or written for a slot, or null.
    const GameSaveData* CachedSave(int slot) const;

    // Compressed file content of a JSON text, and back; exposed for tools and tests.
    static std::vector<std::uint8_t> Compress(std::string_view json);
    static engine::Result<std::string> Decompress(std::span<const std::uint8_t> compressed);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct PendingSave {
        int slot = 0;
        std::string name;
        bool isAutoSave = false;
        GameSaveData data;    // taken when the save was asked for
        std::string refused;  // why a listener refused it, or empty
    };

    void InitializeSaveSystem();
    void LoadSaveListToCache();
    engine::Sequence DelayedInitialization();
    void SubscribeTimeEvents();
    void OnDayPassed(int newDay);
    void PerformAutoSave();
    void PerformQuickAutoSave();
    void PerformFinalAutoSave();

    void StartSave(int slot, const std::string& saveName, bool isAutoSave, bool spreadProgress);
    engine::Sequence SaveSequence();
    engine::Sequence CollectGameDataWithProgress();
    void WriteSave(const PendingSave& save);
    GameSaveData CollectAllGameData() const;
    // Stamps what the save manager itself knows of a save about to be written.
    void StampMetaData(GameSaveData& data, int slot, const std::string& saveName, bool isAutoSave);
    std::int64_t NextSaveSequence();
    std::vector<int> AllSlots() const;

    bool ValidateSaveFile(const std::string& filePath);
    bool RestoreFromBackup(const std::string& filePath);
    engine::Result<GameSaveData> ReadSaveFile(const std::string& filePath) const;
    static engine::Result<GameSaveData> ParseSaveBytes(const std::string& filePath,
                                                       std::span<const std::uint8_t> bytes);
    // The file reads and its checksum holds; a file seen good before is only compared.
    bool IsGoodSaveFile(const std::string& filePath);
    engine::Result<GameSaveData> ReadForLoad(int slot, const std::string& filePath);
    engine::Sequence LoadSequence(int slot);
    std::optional<GameSaveData> MigrateSaveData(const GameSaveData& oldData, int oldVersion) const;
    engine::Sequence RestoreGameDataWithProgress(GameSaveData saveData);
    void ResetAllSystems();

    // Paths inside the data folder; the public ones above are full paths.
    std::string FileOf(int slot) const;
    std::string GetAutoSaveFilePath() const;
    std::string GetQuickSaveFilePath() const;
    static std::string GetBackupFilePath(const std::string& path);
    engine::Status EnsureSaveFolder();

    void Debug(const std::string& text) const;
    static void Warn(const std::string& text);
    static void Fail(const std::string& text);

    int currentSaveSlot = 0;
    float timeSinceLastSave = 0;
    bool isSaving = false;
    bool isLoading = false;
    int lastAutoSaveDay = 0;
    std::map<int, GameSaveData> saveDataCache;
    bool initialized_ = false;

    std::optional<PendingSave> pendingSave_;  // a save still in its progress frames
    engine::SequenceHandle saveHandle_;
    engine::Ref<engine::Component> subscribedClock_;  // the owner of dayEvent_
    engine::Event<int>* dayEvent_ = nullptr;
    engine::EventToken dayToken_;
    // Digest of the bytes of each file last verified good, by path.
    std::map<std::string, std::uint64_t> knownGood_;
    std::string refusal_;                       // set during OnSaveCollected
    std::optional<std::int64_t> lastSequence_;  // the highest on disk, read at the first save
};

}  // namespace SaveSystem
