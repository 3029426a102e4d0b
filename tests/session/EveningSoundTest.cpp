// What the player hears from the title to act 2: the title theme, the evening's
// playlist starting by itself (as a loaded save says, from its first note), the
// office ambience at its own volume, and both going on into act 2.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SaveSystem/SaveManager.h"
#include "apps/MusicManager.h"
#include "platform/core/SceneManager.h"
#include "platform/io/DataFolder.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/SoundCues.h"
#include "scenes/TitleScene.h"
#include "session/GameSession.h"
#include "shell/Preferences.h"

using namespace engine;
using SaveSystem::SaveManager;
using session::GameSession;

namespace {

// Each start of a source, with the volume the listener hears at that moment.
struct Start {
    std::string clip;
    float volume;
    bool music, ambience;
};

class StartRecorder : public AudioBackend {
public:
    void Play(AudioSource& src) override {
        // The volume is read during the call, so a later change of settings or mute can't alter
        // what was recorded. A source without a clip is kept under an empty name.
        starts.push_back({src.clip ? src.clip->path : "", src.EffectiveVolume(), src.music, src.ambience});
    }
    // Grows from the title's first sound onwards. Tests that count starts rely on that, and those
    // that want only later ones clear it first.
    std::vector<Start> starts;
};

class EveningSoundTest : public ::testing::Test {
protected:
    // Order matters: the recorder and the default preferences are in place before the title loads,
    // so the theme's very first start is recorded, and at the default volume.
    void SetUp() override {
        AudioBackend::Install(backend);
        scenes::RegisterAll();
        Preferences::Current() = Preferences{};
        Preferences::Current().ApplySoundAndText();
        ASSERT_TRUE(host.LoadScene(scenes::kTitle));
        host.StepSeconds(1.5f);
    }
    void TearDown() override {
        // Applies the defaults from a temporary, because the bus volumes are static and would
        // carry over into the next test. Preferences::Current() itself is reset by the next SetUp.
        Preferences{}.ApplySoundAndText();
        AudioBackend::Install(nullptr);
    }
    GameSession& Session() { return *GameSession::Instance(); }
    // Steps until the session is no longer busy, giving up after 200 steps so that a stuck load
    // fails the assertion instead of hanging. The extra second lets the new scene get going. A
    // failed ASSERT in a helper leaves only the helper, not the test that called it.
    void Settle() {
        for (int i = 0; i < 200 && Session().IsBusy(); ++i) host.Step();
        host.StepSeconds(1);
        ASSERT_FALSE(Session().IsBusy());
    }
    // Needs the title on screen, since it clicks the title's own button.
    void NewGame() {
        ASSERT_TRUE(host.Click("Canvas/NewGame"));
        Settle();
        ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kDesktop);
    }
    // Looks the node up afresh on each call and gives null when the node or its source is missing,
    // which is how the tests check that a sound's node has gone with its scene.
    AudioSource* Source(const char* node) const {
        Node* n = host.Find(node);
        return n ? n->GetComponent<AudioSource>() : nullptr;
    }
    // The starts of sources playing `clip` (a part of its path).
    std::vector<Start> StartsOf(const std::string& clip) const {
        std::vector<Start> out;
        for (const Start& s : backend->starts)
            if (s.clip.find(clip) != std::string::npos) out.push_back(s);
        return out;
    }
    std::shared_ptr<StartRecorder> backend = std::make_shared<StartRecorder>();
    TestHost host;
};

TEST_F(EveningSoundTest, TheTitleThemeLoopsUntilANewEveningStartsItsPlaylistAndTheOffice) {
    const AudioSource* theme = Source("TitleTheme");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_TRUE(theme->music);
    EXPECT_TRUE(theme->loop);
    ASSERT_NE(theme->clip, nullptr) << "the theme's file is in content/";
    EXPECT_GT(theme->clip->length, 60.0f);
    ASSERT_EQ(StartsOf("title_theme").size(), 1u);
    EXPECT_FLOAT_EQ(StartsOf("title_theme")[0].volume, Preferences{}.musicVolume);
    EXPECT_TRUE(StartsOf("Ambience").empty()) << "the office is heard in the office, not on the title";

    NewGame();
    EXPECT_EQ(Source("TitleTheme"), nullptr);
    MusicManager* player = MusicManager::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying()) << "the evening's playlist starts by itself";
    EXPECT_TRUE(player->musicAudioSource->isPlaying());
    ASSERT_EQ(StartsOf("Audio/Music/overtime_nocturne").size(), 1u);
    // The taskbar notes what plays (nothing while paused), and a click on it opens the player.
    EXPECT_EQ(host.Label("Canvas/Taskbar/NowPlaying"), "♪ 加班夜曲 - 夜鹰乐队");
    host.Click("Canvas/DialogPanel/OK");  // the evening's opening words
    ASSERT_TRUE(host.Click("Canvas/Taskbar/NowPlaying"));
    EXPECT_TRUE(host.IsShown("Canvas/MusicPlayerWindow"));
    // The label is read after one more step, once the taskbar has had a frame to follow the pause.
    player->PauseMusic();
    host.Step();
    EXPECT_EQ(host.Label("Canvas/Taskbar/NowPlaying"), "");
    player->PlayMusic();

    const AudioSource* office = Source("Ambience");
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(office->isPlaying());
    EXPECT_TRUE(office->loop);
    ASSERT_EQ(StartsOf(scenes::kOfficeAmbience).size(), 1u);
    EXPECT_TRUE(StartsOf(scenes::kOfficeAmbience)[0].ambience);
    EXPECT_FLOAT_EQ(StartsOf(scenes::kOfficeAmbience)[0].volume, Preferences{}.ambienceVolume);

    // The player's mute silences the title theme from its first note too.
    Preferences::Current().muted = true;
    Preferences::Current().ApplySoundAndText();
    Session().BackToTitle();
    host.StepSeconds(1.5f);
    EXPECT_EQ(MusicManager::Instance(), nullptr);
    EXPECT_EQ(Source("Ambience"), nullptr);
    // The list was not cleared since SetUp, so entry 0 is the first title visit and entry 1 this
    // one.
    ASSERT_EQ(StartsOf("title_theme").size(), 2u);
    EXPECT_EQ(StartsOf("title_theme")[1].volume, 0.0f);
}

// A loaded save brings the player's own state: a paused player stays paused, and a
// muted or quieter one is so from its first note (nothing plays before the load is in).
TEST_F(EveningSoundTest, ALoadedSavePlaysTheMusicAsSavedFromItsFirstNote) {
    const struct {
        const char* name;
        bool playing, muted;
        float volume;
    } cases[] = {
        {"paused", false, false, 0.8f},
        {"playing, muted", true, true, 0.8f},
        {"playing, quiet", true, false, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        MusicManager* player = MusicManager::Instance();
        ASSERT_NE(player, nullptr);
        // Moves from the first track to the second, index 1, so the saved track differs from the
        // one a new evening starts with. A load that ignored the save would show up in the index
        // and the clip name.
        player->PlayNextTrack();
        if (!c.playing) player->PauseMusic();
        player->SetMuted(c.muted);
        player->SetVolume(c.volume);
        SaveManager::Instance()->SaveGame(2, "存档");
        host.StepSeconds(1);
        Session().BackToTitle();
        host.StepSeconds(1.5f);

        // Cleared once the title is back, so everything recorded from here on comes from the load.
        backend->starts.clear();
        ASSERT_TRUE(Session().LoadSlot(2));
        Settle();
        player = MusicManager::Instance();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->IsPlaying(), c.playing);
        EXPECT_EQ(player->IsMuted(), c.muted);
        EXPECT_EQ(player->GetCurrentPlaylistIndex(), 1);
        const std::vector<Start> starts = StartsOf("Audio/Music/");
        if (!c.playing) {
            EXPECT_TRUE(starts.empty()) << "a paused save stays silent";
        } else {
            ASSERT_FALSE(starts.empty());
            for (const Start& s : starts) {
                EXPECT_EQ(s.clip, "Audio/Music/slacking_ditty") << "only the saved track is heard";
                // The player's own volume is multiplied by the music setting: the quiet case
                // expects 0.25 times the default, the muted one 0 although its saved volume is
                // 0.8.
                EXPECT_FLOAT_EQ(s.volume, c.muted ? 0.0f : c.volume * Preferences{}.musicVolume);
            }
        }
        // The next case begins with NewGame, which needs the title.
        Session().BackToTitle();
        host.StepSeconds(1.5f);
    }
}

TEST_F(EveningSoundTest, TheMusicAndTheOfficeGoOnIntoActTwoWithoutStartingAgain) {
    NewGame();
    MusicManager* player = MusicManager::Instance();
    ASSERT_NE(player, nullptr);
    // These pointers are kept across the scene change on purpose: comparing them later shows that
    // the same objects went on, not equal-looking new ones.
    const AudioSource* music = player->musicAudioSource.get();
    const AudioSource* office = Source("Ambience");
    ASSERT_NE(office, nullptr);
    const float before = music->time();
    backend->starts.clear();

    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kSecondAct);
    EXPECT_EQ(MusicManager::Instance(), player) << "the same player, not a new one";
    EXPECT_TRUE(player->IsPlaying());
    // Two seconds were stepped, and 1.5 are demanded, leaving half a second for the scene change.
    EXPECT_GT(music->time(), before + 1.5f) << "the track goes on where it was";
    EXPECT_EQ(Source("Ambience"), office);
    EXPECT_TRUE(office->isPlaying());
    EXPECT_TRUE(backend->starts.empty()) << "nothing had to start again";

    // Act 2 continued from a save has its music and office too.
    SaveManager::Instance()->SaveGame(3, "第二幕");
    host.StepSeconds(1);
    Session().BackToTitle();
    host.StepSeconds(1.5f);
    ASSERT_TRUE(Session().LoadSlot(3));
    Settle();
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kSecondAct);
    // The manager is asked for again, because going back to the title ended the one that `player`
    // points to.
    ASSERT_NE(MusicManager::Instance(), nullptr);
    EXPECT_TRUE(MusicManager::Instance()->IsPlaying());
    ASSERT_NE(Source("Ambience"), nullptr);
    EXPECT_TRUE(Source("Ambience")->isPlaying());
}

TEST_F(EveningSoundTest, TheVirusEndingsCrashSilencesTheMusicUntilActTwo) {
    NewGame();
    MusicManager* player = MusicManager::Instance();
    ASSERT_NE(player, nullptr);
    const AudioSource* music = player->musicAudioSource.get();
    SceneManager::LoadScene(scenes::kVirusEnding);
    host.Step(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kVirusEnding);
    // Two separate states: the source has stopped sounding, while the manager still reports that
    // music is wanted. Act 2 can resume from the second.
    EXPECT_FALSE(music->isPlaying()) << "the music dies with the computer";
    EXPECT_TRUE(player->IsPlaying()) << "what the player chose is kept (and saved)";
    ASSERT_NE(Source("Ambience"), nullptr);
    EXPECT_TRUE(Source("Ambience")->isPlaying()) << "the office hums on";
    const float at = music->time();
    host.StepSeconds(2);
    // The position must not move during two silent seconds, so the track is held and not merely
    // inaudible.
    EXPECT_FLOAT_EQ(music->time(), at);

    SceneManager::LoadScene(scenes::kSecondAct);
    host.StepSeconds(1);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), scenes::kSecondAct);
    EXPECT_TRUE(music->isPlaying()) << "back with act 2, where it was";
    // One second was stepped since the load. With `at` = 1.2, about 2.2 is expected; a track that
    // had run on silently would be past 3, and one begun again near 1.
    EXPECT_NEAR(music->time(), at + 1, 0.3f);
}

TEST_F(EveningSoundTest, TheAmbienceHasItsOwnVolumeInTheSettingsAndOlderFilesStillLoad) {
    ASSERT_TRUE(host.Click("Canvas/Settings"));
    const std::string body = "Menus/Settings/Body/";
    EXPECT_EQ(host.Label(body + "AmbienceValue"), "60%");
    ASSERT_TRUE(host.Click(body + "AmbienceVolume"));  // the middle of the bar
    EXPECT_NEAR(Preferences::Current().ambienceVolume, 0.5f, 0.05f);
    // The click must reach three places: the current preferences, the bus that is heard, and the
    // saved file, which is read back below.
    EXPECT_NEAR(AudioSource::ambienceBusVolume(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(AudioSource::musicBusVolume(), Preferences{}.musicVolume) << "the music keeps its own";
    EXPECT_EQ(host.Label(body + "AmbienceValue"), "50%");
    EXPECT_NEAR(Preferences::Load().ambienceVolume, 0.5f, 0.05f);

    // A file from before there was an ambience volume keeps its settings and gets the default.
    ASSERT_TRUE(DataFolder::WriteText(Preferences::kFileName,
                                      R"({"musicVolume": 0.3, "sfxVolume": 0.4, "muted": true, "textSpeed": 2})"));
    // Load returns a separate object, so the checks read what the file gives and not the settings
    // changed by the click above.
    const Preferences old = Preferences::Load();
    EXPECT_FLOAT_EQ(old.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(old.sfxVolume, 0.4f);
    EXPECT_TRUE(old.muted);
    // The key is absent from the text written above, so the default stands in for it, while the
    // other values come from the file.
    EXPECT_FLOAT_EQ(old.ambienceVolume, Preferences{}.ambienceVolume);
    // A value out of range is brought into it.
    ASSERT_TRUE(DataFolder::WriteText(Preferences::kFileName, R"({"ambienceVolume": 7})"));
    // 7 is above the range and comes back as its upper end, 1.
    EXPECT_FLOAT_EQ(Preferences::Load().ambienceVolume, 1.0f);
}

}  // namespace
