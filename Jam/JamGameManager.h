#pragma once
// Ties the six jam managers together and writes and reads the jam's own save
// files: "JamGame_<slot>.json" in the persistent data folder, separate from
// the act-1 saves.
#include <string>
#include <vector>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamGameManager : public engine::Component, public engine::SingleInstance<JamGameManager> {
public:
    // Unset ones are filled, when the manager is created, with the first such
    // manager on this object or below it.
    engine::Ref<JamPlayerManager> playerManager;
    engine::Ref<JamTeamManager> teamManager;
    engine::Ref<JamProjectManager> projectManager;
    engine::Ref<JamGameStateManager> stateManager;
    engine::Ref<JamTimeManager> timeManager;
    engine::Ref<JamEventManager> eventManager;

    static constexpr float kTipSeconds = 2.0f;

    void SaveGame(const std::string& slotName);
    void LoadGame(const std::string& slotName);
    // The file's full path, for messages.
    std::string GetSavePath(const std::string& slotName) const;
    // Slot names of the jam save files in the data folder.
    std::vector<std::string> ListSaveSlots() const;
    // Announces the current state again as if it had just changed.
    void RefreshAllUI();

    void Awake() override;

private:
    static std::string FileName(const std::string& slotName);
    static void Tip(const std::string& message);
    static void RestoreRandomState(const std::string& text);
};

}  // namespace Jam
