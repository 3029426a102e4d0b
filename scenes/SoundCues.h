#pragma once
// Plays the game's sound effects where things happen: clicks, chat messages,
// work-log answers, achievements, windows opening, jam rounds ending and the
// incense lottery. It listens to the systems and watches the screen, so the
// systems themselves stay silent; every effect goes through AudioManager's
// list and so plays at the effects volume. It also hushes the music while the
// virus ending's crashed screen is up.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class AudioManager;
class AchievementSystem;
class GroupChatSystem_TableBased;
class LogSystem_TableBased;
namespace Jam {
class JamGameStateManager;
}
namespace engine {
class Node;
class Text;
}  // namespace engine

namespace scenes {

// Names of the effects under Audio/SFX; PlaySound finds them by these names.
namespace sfx {
inline constexpr const char* kClick = "Click";
inline constexpr const char* kMessageIn = "MessageIn";
inline constexpr const char* kReplySent = "ReplySent";
inline constexpr const char* kAnswerRight = "AnswerRight";
inline constexpr const char* kAnswerWrong = "AnswerWrong";
inline constexpr const char* kAchievement = "Achievement";
inline constexpr const char* kTypewriter = "Typewriter";
inline constexpr const char* kWindowOpen = "WindowOpen";
inline constexpr const char* kRoundEnd = "RoundEnd";
inline constexpr const char* kLottery = "Lottery";
// The staged moments of the evening's end.
inline constexpr const char* kGlitch = "Glitch";
inline constexpr const char* kTextRain = "TextRain";
inline constexpr const char* kUploadDone = "UploadDone";
inline constexpr const char* kTitleSting = "TitleSting";
}  // namespace sfx

// Fills the manager's list with every effect above (missing files are logged and skipped).
void LoadSoundEffects(AudioManager& audio);

// The title screen's theme: a loop on the music channel, at the music volume, on
// an object of the current scene (it stops when the scene goes).
inline constexpr const char* kTitleTheme = "Audio/Music/title_theme";
engine::Node* PlayTitleTheme();

// The office's night ambience (air conditioner, lights, colleagues typing) under
// the music, at its own volume; it lives on across scene changes, into act 2.
// Nothing when it already plays.
inline constexpr const char* kOfficeAmbience = "Audio/Ambience/office";
engine::Node* EnsureAmbience();

class SoundCues : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Play(const char* id);
    void Attach();
    void Detach();
    void WatchWindows();

    engine::EventToken clickToken_, messageToken_, answerToken_, correctToken_, achievementToken_, roundToken_;
    engine::Ref<GroupChatSystem_TableBased> chat_;
    engine::Ref<LogSystem_TableBased> log_;
    engine::Ref<AchievementSystem> achievements_;
    engine::Ref<Jam::JamGameStateManager> jam_;
    engine::Ref<engine::Node> chatContent_;
    engine::Ref<engine::Text> lotteryResult_;
    engine::Ref<engine::Node> canvas_;
    std::string lastLottery_;
    std::string scene_;
    int chatCount_ = -1;
    bool replySent_ = false;
    bool clickPending_ = false, playedThisFrame_ = false;
    bool answerPending_ = false, answerRight_ = false;
    int searchCooldown_ = 0;
    // Windows seen on the canvas and whether they were shown last frame.
    std::unordered_map<const engine::Node*, bool> windows_;
};

}  // namespace scenes
