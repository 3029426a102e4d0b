#include "Jam/JamGameManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "Jam/IJamTipScreen.h"
#include "Jam/JamConfigLoader.h"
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

// Below this object first; the jam clock lives on an object of its own, so any instance after that.
template <class T>
void FillFromBelow(engine::Ref<T>& ref, const engine::Node* node) {
    if (!ref) ref = node->GetComponentInChildren<T>(true);
    if (!ref) ref = T::Instance();
}

// FNV-1a of a file's bytes, to know a file already checked without parsing it again.
std::uint64_t Digest(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return h ^ bytes.size();
}

// Files this process wrote or found good, by full path: their digest and record checksum.
struct KnownFile {
    std::uint64_t digest = 0;
    std::string checksum;
};
std::map<std::string, KnownFile>& KnownGood() {
    static std::map<std::string, KnownFile> known;
    return known;
}

}  // namespace

void JamGameManager::Awake() {
    // It ends with the act-2 scene: a jam outlives the scene only through its save file, so a new
    // "SecondAct" never inherits the managers of an earlier jam.
    if (!ClaimInstance(false)) return;
    FindManagers();
    Log::Info("JamGameManager initialized.");
}

void JamGameManager::EndJam() {
    if (JamGameManager* game = Instance()) engine::Destroy(game->node());
    if (JamTimeManager* clock = JamTimeManager::Instance()) engine::Destroy(clock->node());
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

void JamGameManager::FindManagers() {
    FillFromBelow(playerManager, node());
    FillFromBelow(teamManager, node());
    FillFromBelow(projectManager, node());
    FillFromBelow(stateManager, node());
    FillFromBelow(timeManager, node());
    FillFromBelow(eventManager, node());
}

bool JamGameManager::SaveGame(const std::string& slotName, std::string* checksum, const std::string& pairedOnDisk) {
    FindManagers();  // the jam clock may have woken after this manager
    if (!playerManager || !teamManager || !projectManager || !stateManager || !timeManager) {
        // Such a file could never be loaded whole.
        Log::Error("Failed to save game: a jam manager is missing");
        Tip("保存失败！");
        return false;
    }
    JamGameSaveData data;
    data.version = JamGameSaveData::kCurrentVersion;
    if (JamPlayerManager* player = playerManager.get()) data.player = *player->GetSaveData();
    if (JamTeamManager* team = teamManager.get()) {
        std::vector<JamTeammateData> teammates;
        for (const auto& t : team->GetSaveData()) teammates.push_back(*t);
        data.teammates = std::move(teammates);
        data.totalLeftCount = team->GetTotalLeftCount();
        data.totalRecruitedCount = team->GetTotalRecruitedCount();
        data.pressureCount = team->GetPressureCount();
        data.encourageCount = team->GetEncourageCount();
    }
    if (JamProjectManager* project = projectManager.get()) data.project = *project->GetSaveData();
    if (JamGameStateManager* state = stateManager.get()) {
        data.gameState = *state->GetSaveData();
        data.initialTeammateCount = state->GetInitialTeammateCount();
    }
    if (JamTimeManager* clock = timeManager.get()) data.time = *clock->GetSaveData();
    data.randomState = engine::Random::GetStateText();
    OnSaveCollecting.Invoke(data);
    data.UpdateChecksum();

    const std::string file = FileName(slotName);
    const std::string path = GetSavePath(slotName);
    auto fail = [&](const std::string& message) {
        Log::Error("Failed to save game: " + message);
        Tip("保存失败！");
        return false;
    };
    // The previous file becomes the backup only when it is good: a damaged one must not push out a good backup.
    // It becomes it by a second name: the write below replaces the name "file" only. That name is flushed
    // first: the act-1 record on the disk still names the previous file, and a disk that kept the new file's
    // name but not the backup's would leave that file under no name at all.
    if (engine::DataFolder::Exists(file)) {
        const std::optional<std::string> previous = GoodChecksumOf(file);
        if (previous && (pairedOnDisk.empty() || *previous == pairedOnDisk))
            if (engine::Status s = engine::DataFolder::LinkDurably(file, BackupName(slotName)); !s)
                return fail(s.error());
    }
    const std::string text = engine::Json::Write(data, true);
    if (engine::Status s = engine::DataFolder::WriteText(file, text); !s) return fail(s.error());
    KnownGood()[path] = KnownFile{Digest(text), data.checksum};
    if (checksum) *checksum = data.checksum;
    Log::Info("Game saved to " + path);
    Tip("游戏已保存");
    return true;
}

std::optional<std::string> JamGameManager::GoodChecksumOf(const std::string& file) {
    auto text = engine::DataFolder::ReadText(file);
    if (!text) return std::nullopt;
    const std::string path = engine::DataFolder::FullPath(file);
    const std::uint64_t digest = Digest(text.value());
    if (auto it = KnownGood().find(path); it != KnownGood().end() && it->second.digest == digest)
        return it->second.checksum;
    auto record = ReadRecord(file);
    if (!record) return std::nullopt;
    KnownGood()[path] = KnownFile{digest, record.value().checksum};
    return record.value().checksum;
}

bool JamGameManager::HasSave(const std::string& slotName) const {
    return engine::DataFolder::Exists(FileName(slotName)) || engine::DataFolder::Exists(BackupName(slotName));
}

engine::Result<JamGameSaveData> JamGameManager::ReadRecord(const std::string& file) {
    using R = engine::Result<JamGameSaveData>;
    auto text = engine::DataFolder::ReadText(file);
    if (!text) return R::Fail(text.error());
    auto parsed = engine::Json::Parse(text.value());
    if (!parsed) return R::Fail(parsed.error());
    if (!parsed.value().is_object()) return R::Fail("the file holds no record");
    if (std::string e = JamConfigLoader::TypeError<JamGameSaveData>(parsed.value()); !e.empty()) return R::Fail(e);
    JamGameSaveData data;
    if (engine::Status s = engine::Json::Read(text.value(), data); !s) return R::Fail(s.error());
    // A record that a file lacks would leave that manager as it is: half of a jam.
    for (const auto& [key, present] :
         {std::pair{"player", data.player.has_value()}, std::pair{"teammates", data.teammates.has_value()},
          std::pair{"project", data.project.has_value()}, std::pair{"gameState", data.gameState.has_value()},
          std::pair{"time", data.time.has_value()}})
        if (!present) return R::Fail(std::string(key) + " is missing");
    if (data.checksum.empty()) return R::Fail("the checksum is missing");
    if (data.checksum != data.ComputeChecksum()) return R::Fail("the checksum does not match: the file is damaged");
    if (data.teammates->size() > static_cast<std::size_t>(JamTeamManager::kMaxTeamSize))
        return R::Fail("the team has more than 9 teammates");
    if (!data.randomState.empty()) {
        // Checked on a copy: a refused file must not move the generator either.
        const auto before = engine::Random::GetState();
        std::string error;
        const bool good = engine::Random::SetStateText(data.randomState, &error);
        engine::Random::SetState(before);
        if (!good) return R::Fail("randomState: " + error);
    }
    if (data.version != JamGameSaveData::kCurrentVersion)
        Log::Warning("Save version {0} not supported. Attempting to load anyway.", data.version);
    return R::Ok(std::move(data));
}

bool JamGameManager::LoadGame(const std::string& slotName) {
    const LoadResult r = LoadPaired(slotName, "");
    return r == LoadResult::Loaded || r == LoadResult::LoadedBackup;
}

bool JamGameManager::HasPairedSave(const std::string& slotName, const std::string& pairedChecksum) {
    for (const std::string& file : {FileName(slotName), BackupName(slotName)}) {
        if (!engine::DataFolder::Exists(file)) continue;
        const std::optional<std::string> checksum = GoodChecksumOf(file);
        if (checksum && (pairedChecksum.empty() || *checksum == pairedChecksum)) return true;
    }
    return false;
}

JamGameManager::LoadResult JamGameManager::LoadPaired(const std::string& slotName, const std::string& pairedChecksum) {
    const std::string file = FileName(slotName);
    const std::string path = GetSavePath(slotName);
    if (!HasSave(slotName)) {
        Log::Warning("Save file not found: " + path);
        Tip("存档不存在！");
        return LoadResult::Missing;
    }
    bool unpaired = false;
    // A good record of another save is as unusable here as a damaged one, but
    // it is told apart: the files of the two acts were cut between their writes.
    const auto read = [&](const std::string& name) {
        auto record = engine::DataFolder::Exists(name) ? ReadRecord(name)
                                                       : engine::Result<JamGameSaveData>::Fail("the file is missing");
        if (record && !pairedChecksum.empty() && record.value().checksum != pairedChecksum) {
            unpaired = true;
            return engine::Result<JamGameSaveData>::Fail("it belongs to another save (checksum " +
                                                         record.value().checksum + ", the save names " +
                                                         pairedChecksum + ")");
        }
        return record;
    };
    auto record = read(file);
    bool fromBackup = false;
    if (!record) {
        // A file of a later save cut short is expected; its pair is the backup.
        if (unpaired)
            Log::Warning("Not loading " + path + ": " + record.error());
        else
            Log::Error("Failed to load game: " + path + ": " + record.error());
        auto backup = engine::DataFolder::Exists(BackupName(slotName))
                          ? read(BackupName(slotName))
                          : engine::Result<JamGameSaveData>::Fail("there is no backup");
        if (!backup) {
            Log::Error("Failed to load game: " + engine::DataFolder::FullPath(BackupName(slotName)) + ": " +
                       backup.error());
            Tip(unpaired ? "存档和第一幕的存档对不上，加载失败！" : "存档已损坏，加载失败！");
            return unpaired ? LoadResult::Unpaired : LoadResult::Damaged;
        }
        record = std::move(backup);
        fromBackup = true;
    }
    Apply(record.value());
    if (fromBackup) {
        Log::Warning("Game loaded from the backup of " + path);
        // The newer file was good but of a later save that did not finish: the backup is this save's own.
        Tip(unpaired ? "游戏已加载" : "存档已损坏，已从备份加载");
    } else {
        Log::Info("Game loaded from " + path);
        Tip("游戏已加载");
    }
    return fromBackup ? LoadResult::LoadedBackup : LoadResult::Loaded;
}

void JamGameManager::Apply(const JamGameSaveData& data) {
    FindManagers();
    ++loading_;
    // Each step looks its manager up again: a listener of an earlier step may have destroyed one.
    if (JamPlayerManager* player = playerManager.get()) player->LoadSaveData(&*data.player);
    if (JamTeamManager* team = teamManager.get()) {
        std::vector<std::shared_ptr<JamTeammateData>> records;
        for (const JamTeammateData& t : *data.teammates) records.push_back(std::make_shared<JamTeammateData>(t));
        team->LoadSaveData(&records);
    }
    if (JamProjectManager* project = projectManager.get()) project->LoadSaveData(&*data.project);
    if (JamGameStateManager* state = stateManager.get()) state->LoadSaveData(&*data.gameState);
    if (JamTimeManager* clock = timeManager.get()) clock->LoadSaveData(&*data.time);
    if (data.randomState.empty()) {
        Log::Warning("No random state found in save, using current.");
    } else {
        engine::Random::SetStateText(data.randomState);  // checked when the file was read
        Log::Info("Random state restored.");
    }
    if (JamTeamManager* team = teamManager.get())
        team->RestoreCounts(data.totalLeftCount, data.totalRecruitedCount, data.pressureCount, data.encourageCount);
    if (JamGameStateManager* state = stateManager.get()) state->RestoreInitialTeammateCount(data.initialTeammateCount);
    if (JamPlayerManager* player = playerManager.get()) player->RestoreDoWorkCount(data.player->doWorkCount);
    RefreshAllUI();
    OnLoadApplied.Invoke(data);
    --loading_;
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
