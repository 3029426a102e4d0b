#include "Jam/JamGameManager.h"

#include <memory>

#include "Jam/IJamTipScreen.h"
#include "Jam/JamGameSaveData.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"

using engine::Log;

namespace Jam {

namespace {

constexpr std::string_view kPrefix = "JamGame_";
constexpr std::string_view kExtension = ".json";

template <class T>
void FillFromBelow(engine::Ref<T>& ref, const engine::Node* node) {
    if (!ref) ref = node->GetComponentInChildren<T>(true);
}

}  // namespace

void JamGameManager::Awake() {
    if (!ClaimInstance(true)) return;
    FillFromBelow(playerManager, node());
    FillFromBelow(teamManager, node());
    FillFromBelow(projectManager, node());
    FillFromBelow(stateManager, node());
    FillFromBelow(timeManager, node());
    FillFromBelow(eventManager, node());
    Log::Info("JamGameManager initialized.");
}

std::string JamGameManager::FileName(const std::string& slotName) {
    return std::string(kPrefix) + slotName + std::string(kExtension);
}

std::string JamGameManager::GetSavePath(const std::string& slotName) const {
    return engine::DataFolder::FullPath(FileName(slotName));
}

void JamGameManager::Tip(const std::string& message) {
    if (IJamTipScreen* screen = IJamTipScreen::Current()) screen->ShowTip(message, kTipSeconds);
}

void JamGameManager::SaveGame(const std::string& slotName) {
    JamGameSaveData data;
    data.version = JamGameSaveData::kCurrentVersion;
    if (JamPlayerManager* player = playerManager.get()) data.player = *player->GetSaveData();
    if (JamTeamManager* team = teamManager.get()) {
        std::vector<JamTeammateData> teammates;
        for (const auto& t : team->GetSaveData()) teammates.push_back(*t);
        data.teammates = std::move(teammates);
        data.totalLeftCount = team->totalLeftCount;
        data.totalRecruitedCount = team->totalRecruitedCount;
        data.pressureCount = team->pressureCount;
        data.encourageCount = team->encourageCount;
    }
    if (JamProjectManager* project = projectManager.get()) data.project = *project->GetSaveData();
    if (JamGameStateManager* state = stateManager.get()) {
        data.gameState = *state->GetSaveData();
        data.initialTeammateCount = state->initialTeammateCount;
    }
    if (JamTimeManager* clock = timeManager.get()) data.time = *clock->GetSaveData();
    data.randomState = engine::Random::GetStateText();

    const std::string path = GetSavePath(slotName);
    if (engine::Status s = engine::DataFolder::WriteText(FileName(slotName), engine::Json::Write(data, true)); !s) {
        Log::Error("Failed to save game: " + s.error());
        Tip("保存失败！");
        return;
    }
    Log::Info("Game saved to " + path);
    Tip("游戏已保存");
}

void JamGameManager::LoadGame(const std::string& slotName) {
    const std::string file = FileName(slotName);
    const std::string path = GetSavePath(slotName);
    if (!engine::DataFolder::Exists(file)) {
        Log::Warning("Save file not found: " + path);
        Tip("存档不存在！");
        return;
    }
    auto text = engine::DataFolder::ReadText(file);
    JamGameSaveData data;
    if (!text) {
        Log::Error("Failed to load game: " + text.error());
        Tip("加载失败！");
        return;
    }
    if (engine::Status s = engine::Json::Read(text.value(), data); !s) {
        Log::Error("Failed to load game: " + path + ": " + s.error());
        Tip("加载失败！");
        return;
    }
    if (data.version != JamGameSaveData::kCurrentVersion)
        Log::Warning("Save version {0} not supported. Attempting to load anyway.", data.version);

    // Each step looks its manager up again: a listener of an earlier step may have destroyed one.
    if (JamPlayerManager* player = playerManager.get()) player->LoadSaveData(data.player ? &*data.player : nullptr);
    if (JamTeamManager* team = teamManager.get()) {
        if (data.teammates) {
            std::vector<std::shared_ptr<JamTeammateData>> records;
            for (const JamTeammateData& t : *data.teammates) records.push_back(std::make_shared<JamTeammateData>(t));
            team->LoadSaveData(&records);
        } else {
            team->LoadSaveData(nullptr);
        }
    }
    if (JamProjectManager* project = projectManager.get())
        project->LoadSaveData(data.project ? &*data.project : nullptr);
    if (JamGameStateManager* state = stateManager.get())
        state->LoadSaveData(data.gameState ? &*data.gameState : nullptr);
    if (JamTimeManager* clock = timeManager.get()) clock->LoadSaveData(data.time ? &*data.time : nullptr);
    RestoreRandomState(data.randomState);

    if (JamTeamManager* team = teamManager.get()) {
        team->totalLeftCount = data.totalLeftCount;
        team->totalRecruitedCount = data.totalRecruitedCount;
        team->pressureCount = data.pressureCount;
        team->encourageCount = data.encourageCount;
    }
    if (JamGameStateManager* state = stateManager.get()) state->initialTeammateCount = data.initialTeammateCount;
    if (JamPlayerManager* player = playerManager.get(); player && data.player)
        player->doWorkCount = data.player->doWorkCount;

    RefreshAllUI();
    Log::Info("Game loaded from " + path);
    Tip("游戏已加载");
}

void JamGameManager::RestoreRandomState(const std::string& text) {
    if (text.empty()) {
        Log::Warning("No random state found in save, using current.");
        return;
    }
    std::string error;
    if (!engine::Random::SetStateText(text, &error)) {
        Log::Error("Failed to restore random state: " + error);
        return;
    }
    Log::Info("Random state restored.");
}

void JamGameManager::RefreshAllUI() {
    if (JamGameStateManager* state = stateManager.get()) {
        state->OnPhaseChanged.Invoke(state->GetCurrentPhase());
        state->OnRoundChanged.Invoke(state->GetCurrentRound());
    }
    if (JamTeamManager* team = teamManager.get()) team->OnTeamChanged.Invoke("load", -1);
    if (JamProjectManager* project = projectManager.get())
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            const auto ability = static_cast<JamAbilityType>(a);
            project->OnAttributeChanged.Invoke(ability, project->GetAttribute(ability));
        }
}

std::vector<std::string> JamGameManager::ListSaveSlots() const {
    std::vector<std::string> slots;
    auto files = engine::DataFolder::List("", std::string(kPrefix) + "*" + std::string(kExtension));
    if (!files) {
        Log::Warning("Jam save slots could not be listed: " + files.error());
        return slots;
    }
    for (const std::string& name : files.value())
        slots.push_back(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size()));
    return slots;
}

}  // namespace Jam
