#include "session/GameSession.h"

#include <fmt/format.h>

#include <memory>

#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamTimeManager.h"
#include "SaveSystem/ISaveSlotList.h"
#include "SaveSystem/Records/SaveRegistry.h"
#include "SaveSystem/SaveManager.h"
#include "SaveSystem/UI/SaveSlotButton.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Screen.h"
#include "platform/io/ScreenCapture.h"
#include "platform/media/Speech.h"
#include "platform/ui/Text.h"
#include "session/SessionOverlay.h"
#include "shell/GameManager.h"
#include "shell/Preferences.h"
#include "shell/SceneLoader.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

using engine::DataFolder;
using SaveSystem::SaveManager;

namespace session {
namespace {

// Frames a flow waits for the rebuilt scene's save manager before giving up.
constexpr int kMaxSetupFrames = 3000;

// Gives the bare list of flags a named field, so that Json::Write can turn it into text for
// Fingerprint.
struct AchievementFlags {
    std::vector<bool> flags;
    template <class V>
    void Fields(V& v) {
        v("flags", flags);
    }
};

}  // namespace

// ---- life cycle ----

void GameSession::Awake() {
    // An object that does not become the instance stops here and leaves the first one's screenshot
    // listener in place.
    if (!ClaimInstance(true)) return;
    engine::Ref<GameSession> self(this);
    engine::ScreenCapture::SetScreenshotListener([self](const std::string&, bool ok) {
        if (self) self->Toast(ok ? "截图已保存" : "截图失败");
    });
}

void GameSession::OnDestroy() {
    // Only the instance set these things up, so only it may undo them.
    if (Instance() != this) return;
    engine::ScreenCapture::SetScreenshotListener(nullptr);
    if (SaveManager* saves = subscribed_.get()) {
        saves->OnSaveCollected.Remove(collectToken_);
        saves->OnSaveCompleted.Remove(completedToken_);
    }
    // The time scale is global: destroyed while paused, the session would leave the next scene
    // standing still.
    if (paused_) engine::Time::SetTimeScale(1);
}

// A scene's new overlay knows nothing of what is going on, so it is brought up to date here: the
// curtain if a flow is running, and the message that found no overlay to show it.
void GameSession::AttachOverlay(SessionOverlay* o) {
    overlay_ = o;
    if (!o) return;
    if (busy_) o->ShowCurtain(true, curtainMessage_);
    if (!pendingToast_.empty()) {
        o->ShowToast(pendingToast_);
        pendingToast_.clear();
    }
}

// Without an overlay one message is kept for AttachOverlay; a second one replaces the first.
void GameSession::Toast(const std::string& message) {
    engine::Log::Info("[GameSession] " + message);
    if (SessionOverlay* o = overlay_.get())
        o->ShowToast(message);
    else
        pendingToast_ = message;
}

bool GameSession::InGame() const {
    const std::string scene = engine::SceneManager::GetActiveSceneName();
    return scene == firstActScene || scene == secondActScene;
}

bool GameSession::InSecondAct() const {
    return engine::SceneManager::GetActiveSceneName() == secondActScene;
}

SaveManager* GameSession::Saves() {
    return SaveManager::Instance();
}

void GameSession::SubscribeSaves() {
    SaveManager* saves = Saves();
    // Called every frame, so it does nothing until the manager changes. The two tokens belong to
    // the manager in subscribed_, which is what OnDestroy relies on when it removes them.
    if (saves == subscribed_.get()) return;
    subscribed_ = saves;
    if (!saves) return;
    engine::Ref<GameSession> self(this);
    collectToken_ = saves->OnSaveCollected.Add([self](SaveSystem::GameSaveData& data) {
        if (self) self->OnSaveCollected(data);
    });
    completedToken_ = saves->OnSaveCompleted.Add([self](int slot, bool ok) {
        if (self) self->OnSaveCompleted(slot, ok);
    });
    // An act-2 record is whole only with the jam save it names.
    saves->pairCheck = [self](int slot, const SaveSystem::GameSaveData& data) {
        // True means no objection: records from other scenes, or without a jam checksum, have no
        // second file to be matched with.
        if (!self || data.metaData.lastSceneName != self->secondActScene || !data.metaData.jamChecksum) return true;
        return Jam::JamGameManager::HasPairedSave(JamSlotName(slot), *data.metaData.jamChecksum);
    };
}

void GameSession::Update() {
    // Comes before the keys, so that a save started by F5 in this same frame already finds the
    // handlers.
    SubscribeSaves();
    HandleKeys();
    SessionOverlay* o = overlay_.get();
    const bool menu = InGame() && o && o->AnyMenuOpen();
    // The pause follows what the overlay shows, so a menu closed in whatever way starts the time
    // again on the next frame.
    if (menu != paused_) PauseGameTime(menu);
    if (InGame() && !paused_ && !busy_) playTime_ += engine::Time::deltaTime();
}

namespace {

// What an element says: its labels in drawing order (a card: its name, discipline and numbers).
void CollectLabels(const engine::Node* node, std::string& out) {
    if (!node->activeSelf()) return;
    if (const auto* t = node->GetComponent<engine::Text>(); t && !t->text().empty()) {
        if (!out.empty()) out += "，";
        out += t->text();
    }
    for (const auto& child : node->children()) CollectLabels(child.get(), out);
}

}  // namespace

void GameSession::ReadFocus() {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::Node* focused = events && events->Focus().RingShown() ? events->Focus().Focused() : nullptr;
    std::string said;
    if (focused) CollectLabels(focused, said);
    if (focused != spokenFocus_.get()) {
        spokenFocus_ = focused;
        if (focused && engine::Speech::Enabled()) engine::Speech::Read(said);
    }
    if (!engine::Input::GetKeyDown(engine::Key::V)) return;
    if (!said.empty())
        engine::Speech::Read(said);
    else
        engine::Speech::ReadAgain();
}

void GameSession::HandleKeys() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::F11)) ToggleFullScreen();
    ReadFocus();
    if (busy_) return;
    using engine::InputActions;
    using engine::UiAction;
    if (InputActions::Down(UiAction::Cancel)) {
        SessionOverlay* o = overlay_.get();
        if (o && o->CloseTopmost()) return;
        if (InGame()) OpenPauseMenu();
        return;
    }
    // The pad's Start: the pause menu at once, whatever is open; again, back to the game.
    if (InputActions::Down(UiAction::Menu) && InGame()) {
        SessionOverlay* o = overlay_.get();
        if (o && o->AnyMenuOpen())
            Resume();
        else
            OpenPauseMenu();
        return;
    }
    if (!InGame()) return;
    if (Input::GetKeyDown(Key::F5)) QuickSave();
    if (Input::GetKeyDown(Key::F9)) QuickLoad();
}

// ---- pause ----

void GameSession::PauseGameTime(bool pause) {
    paused_ = pause;
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
    // The kept picture belongs to the pause that ends here; a later save has to take a new one.
    if (!pause) haveMoment_ = false;
    if (GameManager* game = GameManager::Instance()) {
        // Only Playing and Paused are exchanged, so a game in some other state keeps that state
        // through a pause.
        if (pause && game->GetCurrentState() == GameState::Playing) game->ChangeGameState(GameState::Paused);
        if (!pause && game->GetCurrentState() == GameState::Paused) game->ChangeGameState(GameState::Playing);
    }
}

void GameSession::OpenPauseMenu() {
    if (SessionOverlay* o = overlay_.get()) o->ShowPauseMenu(true);
    // At once, not on the next frame: nothing may spend game time in between.
    if (InGame() && !paused_) PauseGameTime(true);
}

void GameSession::Resume() {
    // The menus go first: with one still open, the next Update would pause the game again.
    if (SessionOverlay* o = overlay_.get()) o->CloseAll();
    if (paused_) PauseGameTime(false);
}

// Keeps a picture in memory for saves made while paused. If the capture fails, haveMoment_ turns
// false and TakeThumbnail takes its own.
void GameSession::CaptureMoment() {
    auto png = engine::ScreenCapture::CapturePng(thumbnailWidth);
    haveMoment_ = static_cast<bool>(png);
    if (png) moment_ = std::move(png).value();
}

// ---- saving alongside the save manager ----

std::string GameSession::JamSlotName(int slot) {
    // The name becomes part of a file name: slot 3 gives "save_slot_3" and so
    // "JamGame_save_slot_3.json". Changing the scheme would cut existing saves off from their
    // second act.
    if (slot == SaveManager::AutoSaveSlot) return "auto_save";
    if (slot == SaveManager::QuickSaveSlot) return "quick_save";
    return fmt::format("save_slot_{0}", slot);
}

std::string GameSession::ThumbnailFileOf(const std::string& saveFile) {
    return SaveSystem::UI::SaveSlotButton::ThumbnailFileOf(saveFile);
}

// With no current slot the question speaks of an empty one, because SaveThen will then look for
// the first empty slot.
std::string GameSession::QuitQuestion(int slot) {
    return fmt::format("自上次存档以来还有新的进度。\n保存到{0}后再退出吗？\n（直接退出时，进度只写入自动存档。）",
                       slot > 0 ? SlotTitle(slot) : std::string("空存档槽"));
}

std::string GameSession::SlotTitle(int slot) {
    if (slot == SaveManager::AutoSaveSlot) return "自动存档";
    if (slot == SaveManager::QuickSaveSlot) return "快速存档";
    return fmt::format("存档{0}", slot);
}

void GameSession::OnSaveCollected(SaveSystem::GameSaveData& data) {
    SaveManager* saves = Saves();
    const int slot = data.metaData.saveSlot;
    data.metaData.playTimeSeconds = playTime_;
    data.metaData.lastSceneName = engine::SceneManager::GetActiveSceneName();
    const int home = slot > 0 ? slot : saves ? saves->GetCurrentSaveSlot() : 0;
    if (home > 0) data.eventData.SetVariable<int>(kHomeSlotVariable, home);
    const Preferences& prefs = Preferences::Current();
    data.settingsData.sfxVolume = prefs.sfxVolume;
    data.settingsData.sfxMuted = prefs.muted;
    data.settingsData.textSpeed = prefs.textSpeed;
    if (saves) TakeThumbnail(saves->GetSaveFileName(slot), data);
    if (InSecondAct()) {
        if (Jam::JamGameManager* jam = Jam::JamGameManager::Instance()) {
            const std::string file = "JamGame_" + JamSlotName(slot) + ".json";
            const bool hadFile = DataFolder::Exists(file);
            // The jam record the slot's act-1 file on the disk belongs with: it stays the backup.
            const SaveSystem::GameSaveData* onDisk = nullptr;
            if (saves && !saves->GetSaveInfo(slot).isEmpty) onDisk = saves->CachedSave(slot);
            const std::string paired =
                onDisk && onDisk->metaData.jamChecksum ? *onDisk->metaData.jamChecksum : std::string();
            std::string checksum;
            if (jam->SaveGame(JamSlotName(slot), &checksum, paired)) {
                jamWrite_ = JamWrite{slot, file, hadFile};
                data.metaData.jamChecksum = checksum;
                // What the slot list says of the save: the jam's day and round, not the evening's clock.
                if (auto* state = jam->stateManager.get()) {
                    data.metaData.jamPhase = static_cast<int>(state->GetCurrentPhase());
                    data.metaData.jamRound = state->GetCurrentRound();
                }
                if (auto* days = jam->timeManager.get()) data.metaData.jamDay = days->GetCurrentDay();
            } else {
                // Without its jam file the record would pair with an older jam.
                if (saves) saves->RefuseCollectedSave("第二幕的存档没能写入");
                Toast("第二幕的进度没能保存");
            }
        }
    }
    pendingFingerprint_ = Fingerprint(&data);
    pendingFingerprintSlot_ = slot;
}

void GameSession::TakeThumbnail(const std::string& saveFile, SaveSystem::GameSaveData& data) {
    std::vector<std::uint8_t> png;
    // Paused means that a menu covers the screen, so the picture kept by CaptureMoment is used
    // instead of a new shot.
    if (paused_ && haveMoment_) {
        png = moment_;
    } else if (auto shot = engine::ScreenCapture::CapturePng(thumbnailWidth)) {
        png = std::move(shot).value();
    }
    // The record names its picture, so an older picture or a torn one is never shown beside it.
    data.metaData.thumbnailChecksum =
        png.empty() ? std::string() : SaveSystem::UI::SaveSlotButton::PictureChecksum(png);
    if (png.empty()) return;
    picture_ = Picture{data.metaData.saveSlot, ThumbnailFileOf(saveFile), std::move(png)};
    // The final save at quit runs outside the manager's save operation and reports no completion.
    const SaveManager* saves = Saves();
    if (!saves || !saves->GetSaveOperationStatus()) WriteThumbnail();
}

void GameSession::WriteThumbnail() {
    const Picture p = std::move(*picture_);
    picture_.reset();
    // Not progress: written once the save is on the disk, and not waited for,
    // so it adds nothing to the save's own flushes. Lost in a power cut, or
    // left by a crash from the save before, it is a plain frame.
    if (engine::Status s = DataFolder::WriteBytesUnflushed(p.file, p.png); !s)
        engine::Log::Warning("[GameSession] 存档截图未保存: {}", s.error());
    // A save screen that is open shows the new picture at once, not at its next opening.
    else if (auto* list = engine::World::FindInCurrent<SaveSystem::ISaveSlotList>())
        list->RefreshSaveSlots();
}

// Settles what OnSaveCollected left open. Each part compares the slot, so the completion of
// another slot's save neither keeps nor drops anything prepared for this one.
void GameSession::OnSaveCompleted(int slot, bool ok) {
    if (picture_ && picture_->slot == slot) {
        if (ok)
            WriteThumbnail();
        else
            picture_.reset();
    }
    // A failed save leaves the old fingerprint, so HasUnsavedProgress goes on reporting the
    // progress.
    if (ok && slot == pendingFingerprintSlot_) savedFingerprint_ = pendingFingerprint_;
    if (jamWrite_ && jamWrite_->slot == slot) {
        // The two acts' files of a slot belong together: without the act-1 file the jam file goes back too.
        if (!ok) UndoJamWrite();
        jamWrite_.reset();
    }
    // Only a save asked for through QuickSave gets this message.
    if (slot == SaveManager::QuickSaveSlot && quickSaveAsked_) {
        quickSaveAsked_ = false;
        Toast(ok ? "已快速存档（F9 读取）" : "快速存档失败");
    }
}

void GameSession::UndoJamWrite() {
    const JamWrite& w = *jamWrite_;
    // Saving moved the previous good file to the backup.
    const std::string backup = w.file + ".backup";
    // If there was a file before, its backup is put back under the file's name; if there was none,
    // the new file is deleted, so the slot is as empty as it was.
    engine::Status s = w.hadFile && DataFolder::Exists(backup) ? DataFolder::Link(backup, w.file)
                       : !w.hadFile                            ? DataFolder::Delete(w.file)
                                                               : engine::Status::Ok();
    if (!s)
        engine::Log::Error("[GameSession] 第二幕存档未能复原: {}", s.error());
    else
        engine::Log::Warning("[GameSession] 存档失败，第二幕存档已复原: {}", w.file);
}

std::string GameSession::Fingerprint(const SaveSystem::GameSaveData* collected) const {
    // Only what the player's actions change: the chat and the work log also move on by themselves.
    // A save just collected holds the same values; reading them there spares copying the chat again.
    std::string f;
    if (TimeManager* clock = TimeManager::Instance())
        f += fmt::format("t{0};", collected ? collected->timeData.currentMinutes : clock->GetCurrentTimeInMinutes());
    if (AchievementSystem* a = AchievementSystem::Instance())
        f +=
            engine::Json::Write(AchievementFlags{collected ? collected->achievementUnlocked : a->GetSaveData()}, false);
    // The work log and the chat as their registered save parts give them: searching the scene for
    // them at every save grew with the chat's history.
    const auto part = [collected](std::string_view key,
                                  SaveSystem::GameSaveData& own) -> const SaveSystem::GameSaveData* {
        const SaveSystem::SavedRecord* p = SaveSystem::SaveRegistry::Find(key);
        if (!p) return nullptr;
        if (collected) return collected;
        if (p->collect) p->collect(own);
        return &own;
    };
    SaveSystem::GameSaveData own;
    if (const SaveSystem::GameSaveData* d = part("logSystemData", own))
        f += fmt::format("l{0},{1};", d->logSystemData.totalQuestionsAnswered,
                         d->logSystemData.answeredQuestions.size());
    if (const SaveSystem::GameSaveData* d = part("chatSystemData", own))
        f += fmt::format("c{0},{1};", d->chatSystemData.sentMessagesCount, d->chatSystemData.playerChoices.size());
    if (Jam::JamGameManager* jam = Jam::JamGameManager::Instance()) {
        if (auto* p = jam->playerManager.get(); p && p->GetSaveData())
            f += engine::Json::Write(*p->GetSaveData(), false);
        if (auto* t = jam->teamManager.get())
            for (const auto& m : t->GetSaveData())
                if (m) f += engine::Json::Write(*m, false);
        if (auto* p = jam->projectManager.get(); p && p->GetSaveData())
            f += engine::Json::Write(*p->GetSaveData(), false);
        if (auto* s = jam->stateManager.get(); s && s->GetSaveData())
            f += engine::Json::Write(*s->GetSaveData(), false);
    }
    return f;
}

bool GameSession::HasUnsavedProgress() const {
    // Builds the whole fingerprint on each call, copying the chat's data to do so, so ask when a
    // decision needs it and not every frame.
    return InGame() && Fingerprint() != savedFingerprint_;
}

// ---- title, flows ----

std::optional<int> GameSession::LatestSave() {
    SaveManager* saves = Saves();
    return saves ? saves->NewestSave() : std::nullopt;
}

bool GameSession::Continue() {
    const std::optional<int> slot = LatestSave();
    if (!slot) {
        Toast("还没有存档");
        return false;
    }
    return LoadSlot(*slot);
}

// Slot 0 asks for the first empty one: with 1 and 2 taken it picks 3. It returns false when all
// are full, the number is out of range, or a flow is running.
bool GameSession::NewGame(int slot) {
    SaveManager* saves = Saves();
    if (busy_ || !saves) return false;
    // A save still under way is finished first, so that its slot is not taken for an empty one
    // below.
    saves->FinishPendingSave();
    if (slot == 0) {
        for (int s = 1; s <= saves->maxSaveSlots && slot == 0; ++s)
            if (saves->GetSaveInfo(s).isEmpty) slot = s;
        if (slot == 0) return false;
    }
    if (slot < 1 || slot > saves->maxSaveSlots) return false;
    StartSequence(RunFlow(Plan::NewGame, slot, firstActScene));
    return true;
}

bool GameSession::LoadSlot(int slot) {
    SaveManager* saves = Saves();
    if (busy_ || !saves) return false;
    // A save asked for just before (F5, then F9) is on the disk before anything is read or torn down.
    saves->FinishPendingSave();
    if (saves->GetSaveInfo(slot).isEmpty) {
        Toast("该存档槽位为空");
        return false;
    }
    const SaveSystem::GameSaveData* record = saves->CachedSave(slot);
    const std::string saved = record ? record->metaData.lastSceneName : std::string();
    const std::string scene = saved == secondActScene || saved == epilogueScene ? saved : firstActScene;
    StartSequence(RunFlow(Plan::Load, slot, scene));
    return true;
}

void GameSession::BeginFlow() {
    busy_ = true;
    if (SessionOverlay* o = overlay_.get()) {
        o->CloseAll();
        o->ShowCurtain(true, curtainMessage_);
    }
    // Menus and their overlay go away with the old scene, so the pause they caused ends before the
    // new one is built.
    if (paused_) PauseGameTime(false);
}

void GameSession::EndFlow() {
    busy_ = false;
    curtainMessage_.clear();
    // After a scene change this is the overlay the new scene attached, which got its curtain from
    // AttachOverlay.
    if (SessionOverlay* o = overlay_.get()) o->ShowCurtain(false);
}

void GameSession::RemoveKeptObjects() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    // Objects under the persistent root survive a scene load, so they are destroyed by hand to let
    // the new scene start with fresh managers. The session's own node is spared, as it is running
    // this flow.
    for (const auto& child : world->PersistentRoot()->children())
        if (child.get() != node()) engine::Destroy(child.get());
    // Cleared at once, so that nothing uses an object already given up for removal.
    overlay_.reset();
    subscribed_.reset();
}

engine::Sequence GameSession::RunFlow(Plan plan, int slot, std::string scene) {
    curtainMessage_ = plan == Plan::NewGame ? "新的夜晚开始了……" : "正在读取存档……";
    BeginFlow();
    // What the flow needs of the save, read before its manager goes away.
    float savedPlayTime = 0;
    int home = slot;
    if (plan == Plan::Load) {
        if (const SaveSystem::GameSaveData* record = Saves() ? Saves()->CachedSave(slot) : nullptr) {
            savedPlayTime = record->metaData.playTimeSeconds;
            if (slot <= 0) home = record->eventData.GetVariable<int>(kHomeSlotVariable, 0);
        }
    }
    RemoveKeptObjects();
    engine::SceneManager::LoadScene(scene);
    co_await engine::NextFrame();  // the old objects are gone and the scene is built
    SaveManager* saves = nullptr;
    for (int i = 0; i < kMaxSetupFrames; ++i) {
        saves = Saves();
        if (saves && saves->initialized()) break;
        co_await engine::NextFrame();
    }
    if (!saves || !saves->initialized()) {
        engine::Log::Error("[GameSession] 存档系统没有就绪");
        EndFlow();
        Toast("存档系统没有就绪");
        co_return;
    }
    SubscribeSaves();

    if (plan == Plan::NewGame) {
        playTime_ = 0;
        EndFlow();  // the first save's picture shows the desktop, not the curtain
        saves->StartNewGame(slot);
        Toast(fmt::format("新的夜晚开始了（{0}）", SlotTitle(slot)));
        co_return;
    }

    auto result = std::make_shared<std::optional<bool>>();
    const engine::EventToken token = saves->OnLoadCompleted.Add([result, slot](int s, bool ok) {
        if (s == slot) *result = ok;
    });
    saves->LoadGame(slot);
    while (!result->has_value()) {
        co_await engine::NextFrame();
        if (Saves() != saves) break;  // removed under the flow
    }
    if (Saves() == saves) saves->OnLoadCompleted.Remove(token);
    if (!result->value_or(false)) {
        EndFlow();
        pendingToast_ = "读取存档失败";
        BackToTitle();
        co_return;
    }
    // The load may have taken the slot's backup, the whole pair of an earlier save.
    if (const SaveSystem::GameSaveData* loaded = saves->CachedSave(slot))
        savedPlayTime = loaded->metaData.playTimeSeconds;
    playTime_ = savedPlayTime;
    if (slot <= 0 && home > 0) saves->SetCurrentSaveSlot(home);
    // What the fresh scene's start-up opened belongs to a new evening, not to the moment loaded.
    if (UIManager* windows = UIManager::Instance()) {
        if (engine::Node* dialog = windows->dialogPanel.get()) dialog->SetActive(false);
        if (engine::Node* popup = windows->mainGodPopup.get()) popup->SetActive(false);
    }
    std::string message = fmt::format("已读取{0}", SlotTitle(slot));
    if (scene == secondActScene) {
        Jam::JamGameManager* jam = Jam::JamGameManager::Instance();
        const std::string jamSlot = JamSlotName(slot);
        const SaveSystem::GameSaveData* loaded = saves->CachedSave(slot);
        const std::string paired =
            loaded && loaded->metaData.jamChecksum ? *loaded->metaData.jamChecksum : std::string();
        if (jam && jam->HasSave(jamSlot)) {
            co_await engine::NextFrame();  // the jam screens have started
            using R = Jam::JamGameManager::LoadResult;
            jam = Jam::JamGameManager::Instance();
            const R r = jam ? jam->LoadPaired(jamSlot, paired) : R::Missing;
            if (r == R::Unpaired)
                message = "第二幕的存档和这个存档对不上，Game Jam 从头开始";
            else if (r != R::Loaded && r != R::LoadedBackup)
                message = "第二幕的存档读不出来，Game Jam 从头开始";
        } else {
            message = "第二幕的存档不见了，Game Jam 从头开始";
        }
    }
    savedFingerprint_ = Fingerprint();
    EndFlow();
    Toast(message);
    // Saved while the evening's last scene change waited for its dialog: the change was asked for,
    // so its event is done, but it was never made. It is made now, or the evening would never end.
    // A finished game has made them all, however long ago.
    if (const EventManager* events = scene == epilogueScene ? nullptr : EventManager::Instance()) {
        const std::string next = events->SceneChangeNotMade(scene);
        if (SceneLoader* loader = SceneLoader::Instance(); loader && !next.empty()) {
            engine::Log::Info("[GameSession] 存档时场景切换还没完成，继续切换到: " + next);
            loader->LoadScene(next);
        }
    }
}

void GameSession::BackToTitle() {
    // The save manager goes with the scene: a save still in its progress frames is written first.
    if (SaveManager* saves = Saves()) saves->FinishPendingSave();
    if (SessionOverlay* o = overlay_.get()) o->CloseAll();
    if (paused_) PauseGameTime(false);
    RemoveKeptObjects();
    playTime_ = 0;
    // The fingerprint described the evening that is being left.
    savedFingerprint_.clear();
    engine::SceneManager::LoadScene(titleScene);
}

void GameSession::FinishGame() {
    if (busy_) return;
    if (SessionOverlay* o = overlay_.get()) o->CloseAll();
    if (paused_) PauseGameTime(false);
    StartSequence(FinishFlow());
}

engine::Sequence GameSession::FinishFlow() {
    engine::SceneManager::LoadScene(epilogueScene);
    // Saved once the epilogue is the scene: the record names it, and its picture shows it.
    for (int i = 0; i < kMaxSetupFrames && engine::SceneManager::GetActiveSceneName() != epilogueScene; ++i)
        co_await engine::NextFrame();
    co_await engine::NextFrame();
    SaveManager* saves = Saves();
    if (!saves) co_return;
    saves->FinishPendingSave();
    const int current = saves->GetCurrentSaveSlot();
    const int slot = current > 0 ? current : SaveManager::AutoSaveSlot;
    saves->SaveGame(slot, "通关");
}

void GameSession::QuitGame() {
    // Ending the pause first puts the time scale and the Playing state back before the application
    // begins to quit.
    if (paused_) PauseGameTime(false);
    engine::Application::Quit();
}

// Saves to the current slot, or to the first empty one if there is none, and runs `after` only if
// that succeeds. With no slot free it opens the save screen and drops `after`, so the player has
// to ask to leave again.
void GameSession::SaveThen(std::function<void()> after) {
    SaveManager* saves = Saves();
    if (!saves || busy_) return;
    int slot = saves->GetCurrentSaveSlot();
    if (slot <= 0) {
        for (int s = 1; s <= saves->maxSaveSlots && slot <= 0; ++s)
            if (saves->GetSaveInfo(s).isEmpty) slot = s;
    }
    if (slot <= 0) {
        Toast("没有空的存档槽，请在存档界面选择一个");
        if (SessionOverlay* o = overlay_.get()) o->OpenSaveScreen(true);
        return;
    }
    StartSequence(WaitForSaveThen(slot, std::move(after)));
}

engine::Sequence GameSession::WaitForSaveThen(int slot, std::function<void()> after) {
    SaveManager* saves = Saves();
    // A save already running is waited out first; if it were for the same slot, its completion
    // would be taken for this one's.
    while (saves && saves->GetSaveOperationStatus()) {
        co_await engine::NextFrame();
        saves = Saves();
    }
    if (!saves) co_return;
    auto result = std::make_shared<std::optional<bool>>();
    const engine::EventToken token = saves->OnSaveCompleted.Add([result, slot](int s, bool ok) {
        if (s == slot) *result = ok;
    });
    saves->SaveGame(slot, fmt::format("手动存档{0}", slot));
    while (!result->has_value() && Saves() == saves) co_await engine::NextFrame();
    if (Saves() == saves) saves->OnSaveCompleted.Remove(token);
    // A manager that went away without answering counts as a failure too, so `after` never leaves
    // the evening on an unconfirmed save.
    if (!result->value_or(false)) {
        Toast("存档失败，请换一个存档槽再试");
        co_return;
    }
    if (after) after();
}

void GameSession::RequestQuit() {
    SaveManager* saves = Saves();
    SessionOverlay* o = overlay_.get();
    // With nothing to lose, or no overlay to ask on, it quits without a question.
    if (!HasUnsavedProgress() || !o || !saves) return QuitGame();
    const int slot = saves->GetCurrentSaveSlot();
    // The answer comes frames later, when the session may be gone, so each callback checks the
    // reference before using it.
    engine::Ref<GameSession> self(this);
    o->Confirm(QuitQuestion(slot), {{"保存并退出",
                                     [self] {
                                         if (self)
                                             self->SaveThen([self] {
                                                 if (self) self->QuitGame();
                                             });
                                     }},
                                    {"直接退出",
                                     [self] {
                                         if (self) self->QuitGame();
                                     }},
                                    {"取消", {}}});
}

// Asks as RequestQuit does, but its text warns that the progress will be lost.
void GameSession::RequestBackToTitle() {
    SaveManager* saves = Saves();
    SessionOverlay* o = overlay_.get();
    if (!HasUnsavedProgress() || !o || !saves) return BackToTitle();
    const int slot = saves->GetCurrentSaveSlot();
    engine::Ref<GameSession> self(this);
    o->Confirm(fmt::format("自上次存档以来还有新的进度，回到标题会丢掉它们。\n先保存到{0}吗？",
                           slot > 0 ? SlotTitle(slot) : std::string("空存档槽")),
               {{"保存并返回",
                 [self] {
                     if (self)
                         self->SaveThen([self] {
                             if (self) self->BackToTitle();
                         });
                 }},
                {"不保存",
                 [self] {
                     if (self) self->BackToTitle();
                 }},
                {"取消", {}}});
}

// ---- quick keys ----

void GameSession::QuickSave() {
    SaveManager* saves = Saves();
    if (!InGame() || busy_ || !saves) return;
    if (saves->GetSaveOperationStatus() || saves->GetLoadOperationStatus()) {
        Toast("正在存档或读档，请稍候");
        return;
    }
    // Set before the call, so that a completion reported during it still gets its message.
    quickSaveAsked_ = true;
    saves->SaveGame(SaveManager::QuickSaveSlot, "快速存档");
}

void GameSession::QuickLoad() {
    SaveManager* saves = Saves();
    if (!InGame() || busy_ || !saves) return;
    // Checked here as well as in LoadSlot, to give a message that names the key.
    if (saves->GetSaveInfo(SaveManager::QuickSaveSlot).isEmpty) {
        Toast("还没有快速存档（按 F5 快速存档）");
        return;
    }
    LoadSlot(SaveManager::QuickSaveSlot);
}

void GameSession::ToggleFullScreen() {
    Preferences& prefs = Preferences::Current();
    // Turns round what the screen really shows, not the stored preference, so the key works even
    // if the two differ.
    prefs.fullscreen = !engine::Screen::fullScreen();
    engine::Screen::SetFullScreen(prefs.fullscreen);
    prefs.Save();
    Toast(prefs.fullscreen ? "全屏（F11 切回窗口）" : "窗口模式（F11 切到全屏）");
}

}  // namespace session
