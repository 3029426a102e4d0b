#include "scenes/SoundCues.h"

#include "Jam/JamGameStateManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "apps/MusicManager.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/EndingScene.h"
#include "shell/AudioManager.h"
#include "story/AchievementSystem.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;

namespace scenes {
namespace {

// Searches the scene root first, so a scene's own instance wins over one under the persistent
// root. Returns null without a world.
template <class T>
T* FindInScene() {
    World* world = World::Current();
    if (!world) return nullptr;
    if (T* t = world->SceneRoot()->GetComponentInChildren<T>(true)) return t;
    return world->PersistentRoot()->GetComponentInChildren<T>(true);
}

// How many frames to wait before looking again for a system the scene lacks.
constexpr int kSearchInterval = 30;

}  // namespace

void LoadSoundEffects(AudioManager& audio) {
    for (const char* name : {sfx::kClick, sfx::kMessageIn, sfx::kReplySent, sfx::kAnswerRight, sfx::kAnswerWrong,
                             sfx::kAchievement, sfx::kTypewriter, sfx::kWindowOpen, sfx::kRoundEnd, sfx::kLottery,
                             sfx::kGlitch, sfx::kTextRain, sfx::kUploadDone, sfx::kTitleSting}) {
        if (auto clip = AudioClips::Load(std::string("Audio/SFX/") + name)) audio.soundEffects.push_back(clip);
    }
}

Node* PlayTitleTheme() {
    Node* n = Node::Create("TitleTheme");
    auto* source = n->AddComponent<AudioSource>();
    source->music = true;
    source->loop = true;  // the theme is written to go round without a seam
    source->clip = AudioClips::Load(kTitleTheme);
    source->Play();
    return n;
}

Node* EnsureAmbience() {
    World* world = World::Current();
    if (!world) return nullptr;
    if (Node* live = world->PersistentRoot()->FindChild("Ambience"); live && !live->IsDestroyed()) return live;
    Node* n = Node::Create("Ambience");
    auto* source = n->AddComponent<AudioSource>();
    source->ambience = true;
    source->loop = true;
    source->clip = AudioClips::Load(kOfficeAmbience);
    source->Play();
    world->KeepAcrossScenes(n);
    return n;
}

// The id is compared by pointer, not by text, so callers must pass the sfx constants themselves.
// The frame is marked as sounded even when there is no AudioManager.
void SoundCues::Play(const char* id) {
    if (id != sfx::kMessageIn) playedThisFrame_ = true;  // the others' messages are not the click's doing
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(id);
}

void SoundCues::Start() {
    // The click is only noted here, because its consequences may come later in the frame; Update
    // decides whether it sounds.
    clickToken_ = Button::AnyClicked().Add([this] { clickPending_ = true; });
    Attach();
}

void SoundCues::OnDestroy() {
    Button::AnyClicked().Remove(clickToken_);
    Detach();
}

// The listeners capture this, so they must be gone before the component is. Clearing the
// references is what lets Attach subscribe again, since it skips those already set.
void SoundCues::Detach() {
    if (GroupChatSystem_TableBased* chat = chat_.get()) chat->OnMessageSent.Remove(messageToken_);
    if (LogSystem_TableBased* log = log_.get()) {
        log->OnAnswerSelected.Remove(answerToken_);
        log->OnCorrectAnswer.Remove(correctToken_);
    }
    if (AchievementSystem* a = achievements_.get()) a->OnAchievementUnlocked.Remove(achievementToken_);
    if (Jam::JamGameStateManager* jam = jam_.get()) jam->OnRoundChanged.Remove(roundToken_);
    chat_ = nullptr;
    log_ = nullptr;
    achievements_ = nullptr;
    jam_ = nullptr;
}

// Finds the systems of the current scene and listens to them; called again when the
// scene changes and, while some are missing, every few frames (act 2 builds its screens late).
void SoundCues::Attach() {
    if (!chat_) {
        if (GroupChatSystem_TableBased* chat = FindInScene<GroupChatSystem_TableBased>()) {
            chat_ = chat;
            messageToken_ = chat->OnMessageSent.Add([this](int) {
                replySent_ = true;
                Play(sfx::kReplySent);
            });
            chatContent_ = chat->chatContentParent;
            const Node* content = chatContent_.get();
            // Entries already present are the baseline and stay silent: with 12 at this point,
            // only a 13th counts as new.
            chatCount_ = content ? content->childCount() : -1;
        }
    }
    if (!log_) {
        if (LogSystem_TableBased* log = FindInScene<LogSystem_TableBased>()) {
            log_ = log;
            // The answer's verdict comes in the same call, after the selection: decided next Update.
            answerToken_ = log->OnAnswerSelected.Add([this](int) {
                answerPending_ = true;
                // Cleared on each selection so that an earlier right answer cannot colour this
                // one.
                answerRight_ = false;
            });
            correctToken_ = log->OnCorrectAnswer.Add([this](int) { answerRight_ = true; });
        }
    }
    if (!achievements_) {
        if (AchievementSystem* a = AchievementSystem::Instance()) {
            achievements_ = a;
            achievementToken_ = a->OnAchievementUnlocked.Add([this](const Achievement&) { Play(sfx::kAchievement); });
        }
    }
    if (!jam_) {
        if (Jam::JamGameStateManager* jam = Jam::JamGameStateManager::Instance()) {
            jam_ = jam;
            roundToken_ = jam->OnRoundChanged.Add([this](int) { Play(sfx::kRoundEnd); });
        }
    }
    if (!lotteryResult_) {
        if (Jam::JamProductionUIManager* board = Jam::JamProductionUIManager::Instance()) {
            lotteryResult_ = board->incenseResultText;
            const Text* result = lotteryResult_.get();
            // Text already on the board is taken as known, so attaching does not play the lottery
            // sound.
            lastLottery_ = result ? result->text() : std::string();
        }
    }
    if (!canvas_) {
        if (World* world = World::Current()) canvas_ = world->SceneRoot()->FindChild("Canvas");
        // The keys are raw node pointers, so they are dropped along with the canvas they came
        // from.
        windows_.clear();
    }
}

void SoundCues::WatchWindows() {
    Node* canvas = canvas_.get();
    if (!canvas) return;
    for (int i = 0; i < canvas->childCount(); ++i) {
        const Node* w = canvas->child(i);
        if (!w->FindChild("TitleBar")) continue;  // desktop windows are the nodes with a title bar
        const bool shown = w->activeSelf();
        // A window seen for the first time is only recorded, even if shown; the sound needs a
        // change from hidden to shown.
        auto [it, added] = windows_.emplace(w, shown);
        if (!added && shown && !it->second) Play(sfx::kWindowOpen);
        it->second = shown;
    }
}

void SoundCues::Update() {
    const std::string& scene = SceneManager::GetActiveSceneName();
    if (scene != scene_) {
        scene_ = scene;
        // The computer that plays the music crashes in the virus ending: the music dies with it
        // (the office goes on humming) and comes back with act 2, where it was.
        if (MusicManager* music = MusicManager::Instance()) music->SetHushed(scene == kVirusEnding);
        Detach();
        chatContent_ = nullptr;
        lotteryResult_ = nullptr;
        canvas_ = nullptr;
        Attach();
    } else if (--searchCooldown_ <= 0) {
        searchCooldown_ = kSearchInterval;
        if (!chat_ || !log_ || !achievements_ || !jam_ || !lotteryResult_ || !canvas_) Attach();
    }

    if (answerPending_) {
        answerPending_ = false;
        Play(answerRight_ ? sfx::kAnswerRight : sfx::kAnswerWrong);
    }
    if (Node* content = chatContent_.get()) {
        const int count = content->childCount();
        // A new entry that is not the player's own reply is a message arriving.
        if (chatCount_ >= 0 && count > chatCount_ && !replySent_) Play(sfx::kMessageIn);
        chatCount_ = count;
    }
    replySent_ = false;
    if (Text* result = lotteryResult_.get()) {
        if (result->text() != lastLottery_) {
            lastLottery_ = result->text();
            if (!lastLottery_.empty()) Play(sfx::kLottery);
        }
    }
    WatchWindows();
    // A click says nothing new when what it did already made a sound (a reply, an answer, a window).
    if (clickPending_ && !playedThisFrame_) Play(sfx::kClick);
    clickPending_ = false;
    playedThisFrame_ = false;
}

}  // namespace scenes
