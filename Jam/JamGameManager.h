#pragma once
// Ties the six jam managers together and writes and reads the jam's own save
// files: "JamGame_<slot>.json" in the persistent data folder, separate from
// the act-1 saves.
//
// Saving and loading from any screen (the preparation screen's buttons, a
// pause menu, "continue" on the title):
//   JamGameManager* jam = JamGameManager::Instance();   // null outside act 2
//   jam->SaveGame(JamGameManager::kAutoSlot);            // true once the file is on disk
//   jam->HasSave(JamGameManager::kAutoSlot);             // a file or its backup exists
//   jam->LoadGame(JamGameManager::kAutoSlot);            // true when a file was applied
// Both report to the player through the current tip screen (IJamTipScreen).
// A save replaces the file atomically and keeps the previous good file as
// "<file>.backup" (a second name of it, not a copy). A load checks the whole file first (types, every record,
// the checksum, the generator state) and applies nothing of a file it
// refuses; it then tries the backup. Loading announces the loaded state to the
// screens (phase, round, team, attributes) while IsLoading() is true.
#include <optional>
#include <string>
#include <vector>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameSaveData.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamGameManager : public engine::Component, public engine::SingleInstance<JamGameManager> {
public:
    // Unset ones are filled, when the manager is created, with the first such
    // manager on this object or below it, else with its instance (the jam clock).
    engine::Ref<JamPlayerManager> playerManager;
    engine::Ref<JamTeamManager> teamManager;
    engine::Ref<JamProjectManager> projectManager;
    engine::Ref<JamGameStateManager> stateManager;
    engine::Ref<JamTimeManager> timeManager;
    engine::Ref<JamEventManager> eventManager;

    static constexpr float kTipSeconds = 2.0f;

    // The screens keep parts of a jam of their own (the log, the preparation page's offers):
    // they add them to a record being saved, and take them back once a loaded record is applied
    // (IsLoading() is still true then).
    engine::Event<JamGameSaveData&> OnSaveCollecting;
    engine::Event<const JamGameSaveData&> OnLoadApplied;

    static constexpr const char* kAutoSlot = "auto";

    // `checksum`, when given, receives the checksum of the record written.
    // `pairedOnDisk` names the record the act-1 save on the disk belongs with
    // ("" none): the previous file becomes the backup only when it is that
    // one, so a file left by a save cut short never pushes out its pair.
    bool SaveGame(const std::string& slotName, std::string* checksum = nullptr, const std::string& pairedOnDisk = "");
    bool LoadGame(const std::string& slotName);
    enum class LoadResult { Loaded, LoadedBackup, Missing, Damaged, Unpaired };
    // LoadGame restricted to the record whose checksum is `pairedChecksum`
    // ("" any): the jam save that belongs to an act-1 save. A good file that
    // carries another checksum is refused (Unpaired) and nothing is applied.
    LoadResult LoadPaired(const std::string& slotName, const std::string& pairedChecksum);
    // Whether the file or its backup is a good record with that checksum.
    static bool HasPairedSave(const std::string& slotName, const std::string& pairedChecksum);
    bool HasSave(const std::string& slotName) const;
    // The file's full path, for messages.
    std::string GetSavePath(const std::string& slotName) const;
    // Slot names of the jam save files in the data folder.
    std::vector<std::string> ListSaveSlots() const;
    // Announces the current state again as if it had just changed.
    void RefreshAllUI();

    // Ends the jam: destroys this manager's object (with the managers beside it)
    // and the jam clock, which outlives scenes.
    static void EndJam();

    // True while LoadGame applies a file and re-announces it: screens then show
    // the loaded state without playing on (no random event, no round pay).
    static bool IsLoading() { return loading_ > 0; }

    void Awake() override;

private:
    static inline int loading_ = 0;
    static std::string FileName(const std::string& slotName);
    static std::string BackupName(const std::string& slotName) { return FileName(slotName) + ".backup"; }
    static void Tip(const std::string& message);
    // The whole record of a file, or why it is refused.
    static engine::Result<JamGameSaveData> ReadRecord(const std::string& file);
    // The checksum of a file that is a good record (known by its bytes when seen before), or none.
    static std::optional<std::string> GoodChecksumOf(const std::string& file);
    void Apply(const JamGameSaveData& data);
    void FindManagers();
};

}  // namespace Jam
