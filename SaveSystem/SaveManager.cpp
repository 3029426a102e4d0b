#include "SaveSystem/SaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "SaveSystem/ISaveSlotList.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Gzip.h"
#include "platform/io/Json.h"
#include "platform/io/LocalTime.h"
#include "platform/io/Screen.h"
#include "platform/ui/Utf8.h"

using engine::DataFolder;
using engine::Log;

namespace SaveSystem {
namespace {

// Far above any real save; a damaged length field cannot make us allocate more.
constexpr std::size_t kMaxSaveText = std::size_t{64} << 20;

// An empty folder name gives the bare file name, without a leading slash.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// FNV-1a, to recognise a file already checked without reading its record again.
std::uint64_t Digest(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    // Mixing in the length closes the digest. It just recognises bytes seen before; whether a
    // record is intact is decided by its own checksum.
    return h ^ bytes.size();
}

}  // namespace

// ---- creation and start-up ----

void SaveManager::Awake() {
    // When the claim fails, Awake stops before touching the folder or the cache.
    if (!ClaimInstance(true)) return;
    InitializeSaveSystem();
    initialized_ = false;
}

void SaveManager::Start() {
    StartSequence(DelayedInitialization());
}

void SaveManager::OnDestroy() {
    if (subscribedClock_ && dayEvent_) dayEvent_->Remove(dayToken_);
    subscribedClock_.reset();
    dayEvent_ = nullptr;
}

// The folder comes first, then leftover temporaries, then the cache. A folder that cannot be
// created is logged and start-up goes on; EnsureSaveFolder is tried again before each write.
void SaveManager::InitializeSaveSystem() {
    Debug("=== 开始初始化存档系统 ===");
    if (engine::Status s = EnsureSaveFolder(); !s) Fail("创建存档目录失败: " + s.error());
    // A save killed half-way leaves its temporary file; the old file it was replacing is intact.
    const int stale = DataFolder::RemoveStaleTemporaries(saveFolderName) + DataFolder::RemoveStaleTemporaries("");
    if (stale > 0) Debug(fmt::format("清理了 {0} 个中断存档留下的临时文件", stale));
    LoadSaveListToCache();
    Debug("=== 存档系统初始化完成 ===");
}

// Fills the cache from the numbered slots and the auto-save. One unreadable file is logged and
// skipped, so the other slots still load. The checksum is not compared here; that happens on
// loading. The quick save is left out and read by GetSaveInfo when asked for.
void SaveManager::LoadSaveListToCache() {
    saveDataCache.clear();
    for (int slot = 1; slot <= maxSaveSlots; ++slot) {
        const std::string path = FileOf(slot);
        if (!DataFolder::Exists(path)) continue;
        auto record = ReadSaveFile(path);
        if (record)
            saveDataCache[slot] = std::move(record).value();
        else
            Fail(fmt::format("加载存档 {0} 失败: {1}", slot, record.error()));
    }
    if (DataFolder::Exists(GetAutoSaveFilePath())) {
        auto record = ReadSaveFile(GetAutoSaveFilePath());
        if (record)
            saveDataCache[AutoSaveSlot] = std::move(record).value();
        else
            Fail("加载自动存档失败: " + record.error());
    }
    Debug(fmt::format("加载了 {0} 个存档到缓存", saveDataCache.size()));
}

// Runs one second after Start. The cache was filled in Awake, so the list screen finds the
// summaries ready when it is told to refresh.
engine::Sequence SaveManager::DelayedInitialization() {
    co_await engine::WaitSeconds(1.0f);
    initialized_ = true;
    if (DataFolder::Exists(GetAutoSaveFilePath())) Debug("检测到自动存档文件");
    if (ISaveSlotList* screen = engine::World::FindInCurrent<ISaveSlotList>()) screen->RefreshSaveSlots();
    SubscribeTimeEvents();
}

void SaveManager::SubscribeTimeEvents() {
    const SavedRecord* clock = SaveRegistry::Find("timeData");
    if (!clock || !clock->dayPassed || subscribedClock_) return;
    subscribedClock_ = clock->owner;
    dayEvent_ = clock->dayPassed;
    engine::Ref<SaveManager> self(this);
    dayToken_ = dayEvent_->Add([self](int newDay) {
        if (self) self->OnDayPassed(newDay);
    });
}

// ---- automatic saves ----

void SaveManager::OnDayPassed(int newDay) {
    // Each day is saved at most once: after a save for day 3, a report of day 3 or 2 is ignored.
    // The day is recorded only after the save was started, so one skipped because of a running
    // save or load is not counted as done.
    if (!enableAutoSave || isSaving || isLoading || lastAutoSaveDay >= newDay) return;
    Debug(fmt::format("新的一天 ({0})，触发自动存档", newDay));
    OnAutoSaveTriggered.Invoke(AutoSaveSlot);
    StartSave(AutoSaveSlot, "自动存档", true, true);
    lastAutoSaveDay = newDay;
}

void SaveManager::Update() {
    // The timer stands still, rather than running on, while a save or load is under way or no
    // numbered slot is current. The negated comparison also turns away an interval that is not a
    // number.
    if (!enableAutoSave || currentSaveSlot <= 0 || isSaving || isLoading || !(autoSaveInterval > 0)) return;
    timeSinceLastSave += engine::Time::deltaTime();
    if (timeSinceLastSave < autoSaveInterval) return;
    // Set to zero instead of reduced by the interval: one very long frame then causes a single
    // save, not several in a row.
    timeSinceLastSave = 0;
    PerformAutoSave();
}

void SaveManager::PerformAutoSave() {
    Debug("定时自动存档");
    OnAutoSaveTriggered.Invoke(AutoSaveSlot);
    StartSave(AutoSaveSlot, "自动存档", true, true);
}

// Takes over a save that waits in its progress frames and writes it now. The sequence is stopped
// and pendingSave_ emptied before the write, so the same save cannot be written a second time.
// WriteSave also clears isSaving, which lets the caller start another save straight away.
void SaveManager::FinishPendingSave() {
    if (!pendingSave_) return;
    StopSequence(saveHandle_);
    PendingSave save = std::move(*pendingSave_);
    pendingSave_.reset();
    WriteSave(save);
}

void SaveManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // A paused application may get no further frames: a save waiting in its
    // progress frames is written now.
    FinishPendingSave();
    if (enableAutoSave && currentSaveSlot > 0 && !isSaving && !isLoading) PerformQuickAutoSave();
}

void SaveManager::PerformQuickAutoSave() {
    Debug("执行快速自动存档（应用暂停）");
    OnAutoSaveTriggered.Invoke(QuickSaveSlot);
    // Without progress frames the whole write happens inside this call, before the pause takes
    // hold. It has a slot of its own, so the auto-save stays as it was.
    StartSave(QuickSaveSlot, "快速存档", true, false);
}

void SaveManager::OnApplicationQuit() {
    // No frame follows the quit: a save still in its progress frames is written now.
    FinishPendingSave();
    if (enableAutoSave && currentSaveSlot > 0) PerformFinalAutoSave();
}

void SaveManager::PerformFinalAutoSave() {
    // Halfway through a load the systems hold part old, part loaded state; the
    // save being loaded is still on disk, so nothing is lost by skipping.
    if (isLoading) {
        Warn("正在加载存档，跳过最终自动存档");
        return;
    }
    Debug("执行最终自动存档（游戏退出）");
    OnAutoSaveTriggered.Invoke(AutoSaveSlot);
    GameSaveData data = CollectAllGameData();
    StampMetaData(data, AutoSaveSlot, "最终存档", true);
    refusal_.clear();
    OnSaveCollected.Invoke(data);
    const auto fail = [](const std::string& why) { Fail("最终自动存档失败: " + why); };
    if (const std::string why = std::exchange(refusal_, {}); !why.empty()) return fail(why);
    data.UpdateChecksum();
    if (engine::Status s = EnsureSaveFolder(); !s) return fail(s.error());
    if (engine::Status s = DataFolder::WriteBytes(GetAutoSaveFilePath(), Compress(engine::Json::Write(data, true))); !s)
        return fail(s.error());
    saveDataCache[AutoSaveSlot] = std::move(data);
    Debug("最终自动存档完成");
}

// ---- saving ----

void SaveManager::SaveGame(int slot, const std::string& saveName) {
    if (isSaving) {
        Warn("存档操作被拒绝：当前正在保存中");
        return;
    }
    // Halfway through a load the systems hold part old, part loaded state.
    if (isLoading) {
        Warn("存档操作被拒绝：当前正在加载中");
        return;
    }
    StartSave(slot, saveName, false, true);
}

void SaveManager::StartSave(int slot, const std::string& saveName, bool isAutoSave, bool spreadProgress) {
    isSaving = true;
    OnSaveStarted.Invoke(slot);
    Debug(fmt::format("开始保存游戏到槽位 {0}: {1}", slot, saveName));
    // The state is taken now, when the save is asked for: by the end of the
    // progress frames a scene change may already have taken the chat and the
    // work log away.
    PendingSave save{slot, saveName, isAutoSave, CollectAllGameData(), {}};
    StampMetaData(save.data, slot, saveName, isAutoSave);
    refusal_.clear();
    OnSaveCollected.Invoke(save.data);
    save.refused = std::exchange(refusal_, {});
    if (spreadProgress) {
        pendingSave_ = std::move(save);
        saveHandle_ = StartSequence(SaveSequence());
        if (saveHandle_ || !pendingSave_) return;
        // No sequence can run on an inactive object; save at once instead.
        save = std::move(*pendingSave_);
        pendingSave_.reset();
    } else {
        OnSaveProgress.Invoke(0);
    }
    WriteSave(save);
}

engine::Sequence SaveManager::SaveSequence() {
    co_await CollectGameDataWithProgress();
    // FinishPendingSave may have taken the save during the progress frames.
    if (!pendingSave_) co_return;
    PendingSave save = std::move(*pendingSave_);
    pendingSave_.reset();
    WriteSave(save);
}

// Only reports progress; the state was collected before. It passes five frames: 0 at once, then
// 0.1, 0.3, 0.6 and 0.8 a frame apart, and one more frame so that the last value can be seen
// before the write.
engine::Sequence SaveManager::CollectGameDataWithProgress() {
    OnSaveProgress.Invoke(0);
    for (float p : {0.1f, 0.3f, 0.6f, 0.8f}) {
        co_await engine::NextFrame();
        OnSaveProgress.Invoke(p);
    }
    co_await engine::NextFrame();
}

// Writes one collected save in this order: refusal, folder, checksum, backup, file, read-back.
// Each way out reports OnSaveCompleted once, with true only if the disk returned the written
// bytes.
void SaveManager::WriteSave(const PendingSave& save) {
    const int slot = save.slot;
    const auto fail = [&](const std::string& message, const char* where) {
        Fail(fmt::format("保存游戏失败: {0}\n堆栈: SaveManager.WriteSave > {1}", message, where));
        OnSaveCompleted.Invoke(slot, false);
    };
    // The steps run in a lambda so that each early return still reaches the two lines after it;
    // otherwise a failed save would leave isSaving set and block the following ones. While
    // OnSaveCompleted runs, isSaving is still true, so a SaveGame call from a handler is refused.
    [&] {
        if (!save.refused.empty()) return fail(save.refused, "OnSaveCollected");
        if (engine::Status s = EnsureSaveFolder(); !s) return fail(s.error(), "CreateFolder");
        GameSaveData data = save.data;
        data.UpdateChecksum();
        // The file holds the other text form than the compact one under the checksum. That does no
        // harm, because a check parses the file and writes the record compactly again.
        const std::string json = engine::Json::Write(data, true);
        Debug(fmt::format("JSON数据大小: {0} 字符", engine::Utf8::Utf16Length(json)));

        const std::string path = FileOf(slot);
        Debug("目标文件路径: " + DataFolder::FullPath(path));
        const std::string backup = GetBackupFilePath(path);
        // Set once the backup names the same file as path. The write below is then told about the
        // backup, because overwriting that shared file in place would destroy the previous save
        // under both names.
        bool linked = false;
        if (DataFolder::Exists(path)) {
            if (IsGoodSaveFile(path)) {
                // The previous file itself becomes the backup: a second name, not a second copy.
                if (engine::Status s = DataFolder::Link(path, backup); !s) return fail(s.error(), "Link");
                linked = true;
                Debug("已创建备份: " + DataFolder::FullPath(backup));
            } else {
                // A damaged file must not replace the last good copy.
                Warn("当前存档已损坏，保留原有备份: " + DataFolder::FullPath(path));
            }
        }

        const std::vector<std::uint8_t> bytes = Compress(json);
        if (engine::Status s =
                linked ? DataFolder::WriteBytesKeeping(path, bytes, backup) : DataFolder::WriteBytes(path, bytes);
            !s)
            return fail(s.error(), "WriteBytes");
        Debug(fmt::format("文件写入完成，大小: {0} 字节", bytes.size()));
        // From here data is moved from; the later steps work with bytes and path alone.
        saveDataCache[slot] = std::move(data);

        // The disk must give back the very bytes of the record just checked; parsing them again would
        // only repeat that check. Anything else is looked at closely, for the log, and fails.
        auto back = DataFolder::ReadBytes(path);
        if (back && back.value() == bytes) {
            knownGood_[path] = Digest(bytes);
            Debug(fmt::format("游戏成功保存到槽位 {0}", slot));
            OnSaveCompleted.Invoke(slot, true);
            return;
        }
        // Called for the detailed messages it logs; its answer does not change the outcome, as the
        // bytes already differ from those written.
        static_cast<void>(ValidateSaveFile(path));
        // ValidateSaveFile may just have recorded this file as good, so the entry is removed after
        // that call, not before.
        knownGood_.erase(path);
        Fail("存档文件验证失败: " + DataFolder::FullPath(path));
        // The slot summary must follow what is on disk, the restored backup or the unverified file.
        saveDataCache.erase(slot);
        OnSaveCompleted.Invoke(slot, false);
        // Puts the previous save back where a backup exists; otherwise the file stays as it is.
        RestoreFromBackup(path);
    }();
    // Cleared before the final progress report, so a listener that reacts to 1 can already start
    // another save.
    isSaving = false;
    OnSaveProgress.Invoke(1);
}

GameSaveData SaveManager::CollectAllGameData() const {
    GameSaveData data;
    SaveRegistry::CollectInto(data);
    // The slot list tells the evening's moment, when there is a clock.
    if (SaveRegistry::Find("timeData")) {
        SaveMetaData& meta = data.metaData;
        meta.day = data.timeData.currentDay;
        meta.timeString = data.timeData.lastFormattedTime;
        meta.location = "办公室";
        meta.progressPercentage = SaveMetaData::ProgressOf(data.timeData.currentMinutes);
    }
    // The display as it was, for reference: the player's own preferences decide the display, never a save.
    SettingsSaveData& settings = data.settingsData;
    settings.qualityLevel = engine::Screen::qualityLevel();
    settings.vSync = engine::Screen::vSync();
    settings.fullscreen = engine::Screen::fullScreen();
    const engine::Resolution r = engine::Screen::currentResolution();
    settings.SetResolution({r.width, r.height, r.refreshRate});
    return data;
}

void SaveManager::StampMetaData(GameSaveData& data, int slot, const std::string& saveName, bool isAutoSave) {
    data.metaData.saveSlot = slot;
    data.metaData.saveName = saveName;
    data.metaData.saveTime = engine::LocalTime::Now();
    data.metaData.isAutoSave = isAutoSave;
    data.metaData.saveSequence = NextSaveSequence();
}

std::int64_t SaveManager::NextSaveSequence() {
    if (!lastSequence_) {
        // Counting goes on from the saves already on the disk, from earlier evenings too.
        std::int64_t last = 0;
        for (int slot : AllSlots()) {
            if (GetSaveInfo(slot).isEmpty) continue;
            const GameSaveData* d = CachedSave(slot);
            if (d && d->metaData.saveSequence) last = std::max(last, *d->metaData.saveSequence);
        }
        lastSequence_ = last;
    }
    return ++*lastSequence_;
}

// ---- files ----

std::vector<std::uint8_t> SaveManager::Compress(std::string_view json) {
    return engine::Gzip::Compress(json);
}

// Unpacks at most kMaxSaveText bytes, which is 64 MiB, and returns the text or the reason for the
// failure.
engine::Result<std::string> SaveManager::Decompress(std::span<const std::uint8_t> compressed) {
    auto bytes = engine::Gzip::Decompress(compressed, kMaxSaveText);
    if (!bytes) return engine::Result<std::string>::Fail(bytes.error());
    std::string text(bytes.value().begin(), bytes.value().end());
    // Drops a UTF-8 byte order mark, which is not part of the JSON text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return engine::Result<std::string>::Ok(std::move(text));
}

// Success means the file could be read as a record, not that its checksum holds; callers that
// depend on the contents call ValidateIntegrity as well.
engine::Result<GameSaveData> SaveManager::ReadSaveFile(const std::string& filePath) const {
    auto bytes = DataFolder::ReadBytes(filePath);
    if (!bytes) return engine::Result<GameSaveData>::Fail(bytes.error());
    return ParseSaveBytes(filePath, bytes.value());
}

engine::Result<GameSaveData> SaveManager::ParseSaveBytes(const std::string& filePath,
                                                         std::span<const std::uint8_t> bytes) {
    using R = engine::Result<GameSaveData>;
    const std::string full = DataFolder::FullPath(filePath);
    auto text = Decompress(bytes);
    if (!text) return R::Fail(fmt::format("{0} 解压失败: {1}", full, text.error()));
    if (text.value().empty()) return R::Fail("存档文件为空: " + full);
    auto parsed = engine::Json::Parse(text.value());
    if (!parsed) return R::Fail(fmt::format("{0} 不是有效的JSON: {1}", full, parsed.error()));
    // Text such as null or [] is valid JSON but holds no record.
    if (!parsed.value().is_object()) return R::Fail("存档文件不包含存档记录: " + full);
    GameSaveData data;
    // Read from the value already parsed: parsing the text twice was most of a load's time.
    engine::json_detail::ReadAny(parsed.value(), data);
    return R::Ok(std::move(data));
}

// Goes through the same stages as ParseSaveBytes, but logs a separate message for each one that
// fails and ends with the checksum. A file that passes has its digest remembered, so
// IsGoodSaveFile need not parse it again.
bool SaveManager::ValidateSaveFile(const std::string& filePath) {
    const std::string full = DataFolder::FullPath(filePath);
    if (!DataFolder::Exists(filePath)) {
        Fail("验证失败：文件不存在 " + full);
        return false;
    }
    auto bytes = DataFolder::ReadBytes(filePath);
    if (!bytes) {
        Fail("验证存档文件时发生异常: " + bytes.error());
        return false;
    }
    auto text = Decompress(bytes.value());
    if (!text) {
        Fail("验证存档文件时发生异常: " + text.error());
        return false;
    }
    if (text.value().empty()) {
        Fail("验证失败：文件为空 " + full);
        return false;
    }
    auto parsed = engine::Json::Parse(text.value());
    if (!parsed) {
        Fail("验证存档文件时发生异常: " + parsed.error());
        return false;
    }
    if (!parsed.value().is_object()) {
        Fail("验证失败：反序列化返回null " + full);
        return false;
    }
    GameSaveData data;
    engine::json_detail::ReadAny(parsed.value(), data);
    if (data.ValidateIntegrity()) {
        knownGood_[filePath] = Digest(bytes.value());
        return true;
    }
    // Rebuilds the text that the checksum covers, to log its length beside the two checksums.
    GameSaveData blank = data;
    blank.checksum.clear();
    Fail("验证失败：校验和不匹配 " + full);
    Fail("存储的checksum: " + data.checksum);
    Fail("重新计算的checksum: " + data.ComputeChecksum());
    Fail(fmt::format("JSON长度: {0}", engine::Utf8::Utf16Length(engine::Json::Write(blank, false))));
    return false;
}

// Decides whether the present file may become the backup. It is read each time, but parsed only
// when its digest differs from the remembered one, so a file changed on disk since then gets the
// full check.
bool SaveManager::IsGoodSaveFile(const std::string& filePath) {
    auto bytes = DataFolder::ReadBytes(filePath);
    if (!bytes) return false;
    const std::uint64_t digest = Digest(bytes.value());
    if (auto it = knownGood_.find(filePath); it != knownGood_.end() && it->second == digest) return true;
    auto record = ParseSaveBytes(filePath, bytes.value());
    if (!record || !record.value().ValidateIntegrity()) return false;
    knownGood_[filePath] = digest;
    return true;
}

// Copies the backup over the file and leaves the backup in place. False means there was no backup
// or the copy failed. The backup's contents are not checked here.
bool SaveManager::RestoreFromBackup(const std::string& filePath) {
    const std::string backup = GetBackupFilePath(filePath);
    if (!DataFolder::Exists(backup)) return false;
    if (engine::Status s = DataFolder::Copy(backup, filePath); !s) {
        Fail("恢复备份失败: " + s.error());
        return false;
    }
    Debug("从备份恢复存档: " + DataFolder::FullPath(filePath));
    return true;
}

// ---- loading ----

void SaveManager::LoadGame(int slot) {
    if (isLoading) {
        Warn("加载操作被拒绝：当前正在加载中");
        return;
    }
    StartSequence(LoadSequence(slot));
}

// Chooses the record to load. An intact file that passes pairCheck is taken; one that fails it
// gives way to an intact, matching backup of the same scene, or is used after all if there is
// none. A damaged file is replaced by its backup if that one is intact; otherwise the load fails.
engine::Result<GameSaveData> SaveManager::ReadForLoad(int slot, const std::string& filePath) {
    using R = engine::Result<GameSaveData>;
    auto bytes = DataFolder::ReadBytes(filePath);
    auto record = bytes ? ParseSaveBytes(filePath, bytes.value()) : R::Fail(bytes.error());
    if (record && record.value().ValidateIntegrity()) {
        // The file has just been fully checked, so the next save can make it the backup without
        // parsing it again.
        knownGood_[filePath] = Digest(bytes.value());
        // pairCheck is optional; when none is set, an intact record is enough.
        if (!pairCheck || pairCheck(slot, record.value())) return record;
        const std::string backup = GetBackupFilePath(filePath);
        auto previous = DataFolder::Exists(backup) ? ReadSaveFile(backup) : R::Fail("no backup");
        // Only a backup of the same act: the scene for the load is already chosen.
        if (previous && previous.value().ValidateIntegrity() &&
            previous.value().metaData.lastSceneName == record.value().metaData.lastSceneName &&
            pairCheck(slot, previous.value())) {
            Warn(fmt::format("存档 {0} 与同存的第二幕存档对不上，读取与之配对的备份", slot));
            return previous;
        }
        Warn(fmt::format("存档 {0} 的第二幕存档对不上，备份也一样", slot));
        return record;
    }
    // A file that does not even read (or a folder in its place) is as damaged as one whose checksum fails.
    if (record)
        Fail(fmt::format("存档数据完整性验证失败: {0}", slot));
    else
        Fail(fmt::format("存档数据无法读取: {0} ({1})", slot, record.error()));
    const std::string backup = GetBackupFilePath(filePath);
    if (!DataFolder::Exists(backup)) return R::Fail("存档损坏且无有效备份");
    // The backup is read where it is: a full or read-only disk must not stop the load.
    auto restored = ReadSaveFile(backup);
    if (!restored || !restored.value().ValidateIntegrity()) return R::Fail("备份存档也损坏了");
    // Then the damaged file is repaired if the disk allows; the game loads either way.
    if (engine::Status s = DataFolder::Copy(backup, filePath); s)
        Debug("从备份恢复存档: " + DataFolder::FullPath(filePath));
    else
        Warn("恢复备份失败，本次从备份加载: " + s.error());
    return restored;
}

// Runs a load from the file check to the last restored system. Nothing is changed in the running
// game until a usable record is at hand, so a failure up to there leaves the game as it was.
engine::Sequence SaveManager::LoadSequence(int slot) {
    // Set before the first wait and before OnLoadStarted, so that a save or second load asked for
    // meanwhile is refused.
    isLoading = true;
    OnLoadStarted.Invoke(slot);
    Debug(fmt::format("开始从槽位 {0} 加载游戏", slot));
    const std::string path = FileOf(slot);
    // Anything in the file's place is a damaged file, which its backup may stand in for.
    if (!DataFolder::EntryExists(path)) {
        Fail("存档文件不存在: " + DataFolder::FullPath(path));
        isLoading = false;
        OnLoadCompleted.Invoke(slot, false);
        co_return;
    }

    auto record = ReadForLoad(slot, path);
    std::optional<GameSaveData> data;
    std::string failure;
    if (!record) {
        failure = record.error();
    } else if (record.value().dataVersion != CurrentSaveVersion) {
        Debug(fmt::format("存档版本 ({0}) 与当前版本 ({1}) 不同，尝试迁移...", record.value().dataVersion,
                          CurrentSaveVersion));
        data = MigrateSaveData(record.value(), record.value().dataVersion);
        // A migrated record counts only if it now carries the current version; otherwise the load
        // ends as a failure.
        if (!data || data->dataVersion != CurrentSaveVersion) {
            data.reset();
            failure = "存档迁移失败";
        }
    } else {
        data = std::move(record).value();
    }
    if (!data) {
        Fail("加载游戏失败: " + failure);
        // Cleared before the event, so a handler can start another load at once.
        isLoading = false;
        OnLoadCompleted.Invoke(slot, false);
        co_return;
    }

    // The sequence receives a copy, so data is still whole when it is moved into the cache
    // afterwards.
    co_await RestoreGameDataWithProgress(*data);
    currentSaveSlot = slot;
    saveDataCache[slot] = std::move(*data);
    Debug(fmt::format("成功从槽位 {0} 加载游戏", slot));
    isLoading = false;
    OnLoadCompleted.Invoke(slot, true);
}

std::optional<GameSaveData> SaveManager::MigrateSaveData(const GameSaveData& oldData, int /*oldVersion*/) const {
    // No format step exists yet: the copy keeps its version.
    GameSaveData copy;
    // Copies by writing the record as text and reading it back; text that cannot be read back
    // gives no record.
    if (!engine::Json::Read(engine::Json::Write(oldData, false), copy)) return std::nullopt;
    return copy;
}

engine::Sequence SaveManager::RestoreGameDataWithProgress(GameSaveData saveData) {
    // A frame and a step of progress for every part the file has, whether or not its owner is here.
    constexpr auto& kOrder = GameSaveData::kRecordOrder;
    int done = 0;
    OnSaveProgress.Invoke(0);
    for (std::string_view key : kOrder) {
        co_await engine::NextFrame();
        if (const SavedRecord* part = SaveRegistry::Find(key); part && part->restore) {
            const auto restore = part->restore;  // a part may register another while it runs
            restore(saveData);
        }
        OnSaveProgress.Invoke(static_cast<float>(++done) / static_cast<float>(kOrder.size()));
    }
    co_await engine::NextFrame();
    Debug("所有游戏数据恢复完成");
}

// ---- new game, deleting, slot summaries ----

void SaveManager::StartNewGame(int slot) {
    // The running load would go on restoring old state over the freshly reset systems.
    if (isLoading) {
        Warn("新游戏被拒绝：当前正在加载中");
        return;
    }
    Debug(fmt::format("开始新游戏，槽位: {0}", slot));
    // Comes before SaveGame, which collects the state during the call: the slot's first record
    // then holds the start of the game.
    ResetAllSystems();
    SaveGame(slot, "新游戏");
    // Makes the slot current, which the timed, pause and quit saves depend on.
    currentSaveSlot = slot;
}

void SaveManager::ResetAllSystems() {
    Debug("重置所有游戏系统");
    // Every part follows the clock back to the start: left as they were, the chat's
    // events and the work log's segments would count as done and never come again.
    SaveRegistry::ResetAll();
    Debug("所有游戏系统已重置");
}

// Removes a slot's backup, file, cache entry and digest, then raises OnSaveDeleted. An absent file
// or a failed deletion returns false without the event.
bool SaveManager::DeleteSave(int slot) {
    const std::string path = FileOf(slot);
    if (!DataFolder::Exists(path)) return false;
    // The backup goes first: a failure then leaves the whole slot, never a slot
    // without its file whose old backup would come back as the save.
    const std::string backup = GetBackupFilePath(path);
    if (DataFolder::Exists(backup)) {
        if (engine::Status s = DataFolder::Delete(backup); !s) {
            Fail("删除存档失败: " + s.error());
            return false;
        }
    }
    if (engine::Status s = DataFolder::Delete(path); !s) {
        Fail("删除存档失败: " + s.error());
        return false;
    }
    // Without this GetSaveInfo would still answer from the cache and show the deleted save.
    saveDataCache.erase(slot);
    knownGood_.erase(path);
    Debug(fmt::format("存档槽位 {0} 已删除", slot));
    OnSaveDeleted.Invoke(slot);
    return true;
}

SaveInfo SaveManager::GetSaveInfo(int slot) {
    auto it = saveDataCache.find(slot);
    if (it == saveDataCache.end()) {
        const std::string path = FileOf(slot);
        if (DataFolder::EntryExists(path)) {
            auto record = ReadSaveFile(path);
            // A file that does not read still has its backup, which a load falls back to.
            if (!record && DataFolder::Exists(GetBackupFilePath(path))) record = ReadSaveFile(GetBackupFilePath(path));
            if (record) it = saveDataCache.insert_or_assign(slot, std::move(record).value()).first;
        }
    }
    SaveInfo info;
    info.slot = slot;
    if (it == saveDataCache.end()) return info;
    const SaveMetaData& meta = it->second.metaData;
    info.isEmpty = false;
    info.saveName = meta.saveName;
    info.saveTime = meta.saveTime;
    info.playTime = meta.playTimeSeconds;
    info.day = meta.day;
    info.timeString = meta.timeString;
    info.progressPercentage = meta.progressPercentage;
    info.saveSequence = meta.saveSequence;
    return info;
}

// Empty numbered slots are included, so entry i belongs to slot i + 1. The auto-save follows at
// the end only if there is one: with three slots the list has three or four entries. The quick
// save is not listed.
std::vector<SaveInfo> SaveManager::GetAllSaveInfos() {
    std::vector<SaveInfo> infos;
    for (int slot = 1; slot <= maxSaveSlots; ++slot) infos.push_back(GetSaveInfo(slot));
    if (SaveInfo autoSave = GetSaveInfo(AutoSaveSlot); !autoSave.isEmpty) infos.push_back(std::move(autoSave));
    return infos;
}

std::vector<int> SaveManager::AllSlots() const {
    std::vector<int> slots;
    for (int s = 1; s <= maxSaveSlots; ++s) slots.push_back(s);
    slots.push_back(AutoSaveSlot);
    slots.push_back(QuickSaveSlot);
    return slots;
}

std::optional<int> SaveManager::NewestSave() {
    std::optional<int> best;
    SaveInfo bestInfo;
    std::filesystem::file_time_type bestWritten{};
    for (int s : AllSlots()) {
        SaveInfo info = GetSaveInfo(s);
        if (info.isEmpty) continue;
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(GetSaveFilePath(s), ec);
        bool newer = !best;
        if (best && !(info.saveTime == bestInfo.saveTime))
            newer = bestInfo.saveTime < info.saveTime;
        else if (best && info.saveSequence && bestInfo.saveSequence)
            newer = *bestInfo.saveSequence < *info.saveSequence;
        else if (best)
            newer = bestWritten < written;  // files from before the count, within one second
        if (!newer) continue;
        best = s;
        bestInfo = std::move(info);
        bestWritten = written;
    }
    return best;
}

// Accepts 1 to maxSaveSlots; for anything else, the auto-save and quick-save slots included, the
// current slot stays unchanged.
bool SaveManager::SetCurrentSaveSlot(int slot) {
    if (slot < 1 || slot > maxSaveSlots) return false;
    currentSaveSlot = slot;
    return true;
}

void SaveManager::SetAutoSaveEnabled(bool enabled) {
    enableAutoSave = enabled;
    // Switching auto-save on again then starts a full interval instead of finishing the old one.
    if (!enabled) timeSinceLastSave = 0;
}

// Looks only in the cache, not on disk. The pointer leads into saveDataCache: it becomes invalid
// when the entry is erased, and its contents change when the slot is saved or loaded again.
const GameSaveData* SaveManager::CachedSave(int slot) const {
    const auto it = saveDataCache.find(slot);
    return it == saveDataCache.end() ? nullptr : &it->second;
}

// ---- paths and messages ----

std::string SaveManager::GetSaveDirectoryPath() const {
    return DataFolder::FullPath(saveFolderName);
}

std::string SaveManager::GetSaveFilePath(int slot) const {
    return DataFolder::FullPath(FileOf(slot));
}

// Gives the path relative to the data folder: slot 3 becomes save_slot_3.json inside the save
// folder. The number is not checked against maxSaveSlots.
std::string SaveManager::FileOf(int slot) const {
    if (slot == AutoSaveSlot) return GetAutoSaveFilePath();
    if (slot == QuickSaveSlot) return GetQuickSaveFilePath();
    return Join(saveFolderName, fmt::format("save_slot_{0}.json", slot));
}

std::string SaveManager::GetAutoSaveFilePath() const {
    return Join(saveFolderName, "auto_save.json");
}

std::string SaveManager::GetQuickSaveFilePath() const {
    return Join(saveFolderName, "quick_save.json");
}

// The suffix follows the full name, as in save_slot_3.json.backup, so each save file has exactly
// one backup beside it.
std::string SaveManager::GetBackupFilePath(const std::string& path) {
    return path + ".backup";
}

engine::Status SaveManager::EnsureSaveFolder() {
    // An empty folder name means the data folder itself, where there is nothing to create.
    if (saveFolderName.empty() || DataFolder::FolderExists(saveFolderName)) return engine::Status::Ok();
    if (engine::Status s = DataFolder::CreateFolder(saveFolderName); !s) return s;
    Debug("创建存档目录: " + GetSaveDirectoryPath());
    return engine::Status::Ok();
}

// Only these messages depend on enableDebugLog; warnings and errors are logged regardless.
void SaveManager::Debug(const std::string& text) const {
    if (enableDebugLog) Log::Info("[SaveManager] " + text);
}

void SaveManager::Warn(const std::string& text) {
    Log::Warning("[SaveManager] " + text);
}

void SaveManager::Fail(const std::string& text) {
    Log::Error("[SaveManager] " + text);
}

}  // namespace SaveSystem
