// The desktop's sound effects: what the player does and what happens is heard,
// through the effects list at the effects volume.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"
#include "shell/AudioManager.h"
#include "story/AchievementSystem.h"

using namespace engine;

namespace {

// Runs the desktop scene against an audio backend that keeps a list of one-shot sounds in place of
// playing them. The fixture loads the desktop, closes its opening dialog and empties the list, so
// a test sees just the sounds its own steps cause. The tests click through the UI or call the
// managers, then compare the recorded clip names and volumes. Since the list keeps growing, each
// phase clears it before acting.
struct Played {
    std::string path;
    float volume;
};

class RecordingBackend : public AudioBackend {
public:
    void PlayOneShot(AudioSource&, const AudioClip& clip, float volume) override {
        played.push_back({clip.path, volume});
    }
    std::vector<Played> played;
};

class SoundCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder goes in before the scene loads, so it is in place for whatever the desktop
        // plays from its first frame.
        AudioBackend::Install(backend);
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
        host.StepSeconds(3);
        host.Click("Canvas/DialogPanel/OK");  // the evening's opening words
        backend->played.clear();
    }
    void TearDown() override { AudioBackend::Install(nullptr); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Keeps what follows the last slash: "a/b/Click" gives "Click". With no slash, npos + 1
        // wraps to 0 and the whole path is kept.
        for (const Played& p : backend->played) out.push_back(p.path.substr(p.path.rfind('/') + 1));
        return out;
    }
    bool Heard(const std::string& name) const {
        for (const std::string& n : Names())
            if (n == name) return true;
        return false;
    }
    // Declared before the host, so it is destroyed after it and outlives the scene that plays into
    // it.
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    TestHost host;
};

TEST_F(SoundCuesTest, EveryEffectIsInTheListAndPlaysAtTheEffectsVolume) {
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->soundEffects.size(), 14u) << "every effect file is found";
    backend->played.clear();
    // A click that opens a window is heard as the window opening; one that closes it as a click.
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    host.Step();
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    host.Step();
    std::vector<std::string> names = Names();
    std::erase(names, "MessageIn");  // the chat may be talking meanwhile
    EXPECT_EQ(names, (std::vector<std::string>{"WindowOpen", "Click"}));
    // The settings' effects volume scales every effect.
    const float bus = AudioSource::effectsBusVolume();
    // This runs over all recorded sounds, including any MessageIn that was dropped from the names
    // above.
    for (const Played& p : backend->played) EXPECT_FLOAT_EQ(p.volume, AudioManager::kDefaultVolume * bus);

    backend->played.clear();
    audio->SetSoundVolume(0.25f);
    AchievementSystem::Instance()->UnlockAchievement("main_god");
    host.Step();
    ASSERT_TRUE(Heard("Achievement"));
    EXPECT_FLOAT_EQ(backend->played.back().volume, 0.25f * bus);

    backend->played.clear();
    // Only the effects bus changes; the music bus is passed back as it stands. The expected volume
    // is then 0.25 * 0.5 = 0.125.
    AudioSource::SetBusVolumes(AudioSource::musicBusVolume(), 0.5f, false);
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    ASSERT_FALSE(backend->played.empty());
    EXPECT_FLOAT_EQ(backend->played.front().volume, 0.25f * 0.5f) << "the settings' effects volume applies";
    // Puts the earlier bus level back, as it is static and not owned by this test's host.
    AudioSource::SetBusVolumes(AudioSource::musicBusVolume(), bus, false);

    backend->played.clear();
    audio->SetSoundMuted(true);
    ASSERT_TRUE(host.Click("Canvas/Taskbar/Achievements"));
    // A muted effect still reaches the backend, at volume 0, so the list must not be empty here.
    ASSERT_FALSE(backend->played.empty());
    EXPECT_FLOAT_EQ(backend->played.back().volume, 0.0f);
    audio->SetSoundMuted(false);
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(), 0.25f) << "muting keeps the volume";
}

TEST_F(SoundCuesTest, AnswersSoundRightOrWrongAndChatRepliesAndMessagesAreHeard) {
    // Options in order until the right one: each wrong one buzzes, the right one chimes.
    std::vector<std::string> verdicts;
    for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"}) {
        backend->played.clear();
        // An option that can't be clicked is skipped and adds no verdict.
        if (!host.Click(std::string("Canvas/WorkLogWindow/Body/") + option)) continue;
        host.Step();
        for (const std::string& n : Names())
            if (n.starts_with("Answer")) verdicts.push_back(n);
        if (!verdicts.empty() && verdicts.back() == "AnswerRight") break;
    }
    ASSERT_FALSE(verdicts.empty());
    EXPECT_EQ(verdicts.back(), "AnswerRight");
    // Checks all but the last verdict: if OptionC is right, the list is Wrong, Wrong, Right and
    // the first two are checked. Writing i + 1 on the left avoids subtracting from an unsigned
    // size.
    for (std::size_t i = 0; i + 1 < verdicts.size(); ++i) EXPECT_EQ(verdicts[i], "AnswerWrong");

    backend->played.clear();
    bool replied = false;
    // Waits up to 60 game seconds for a reply to be offered; the click is tried only once the
    // button is shown.
    for (int i = 0; i < 60 && !replied; ++i) {
        host.StepSeconds(1);
        replied = host.IsShown("Canvas/ChatWindow/Body/Reply1") && host.Click("Canvas/ChatWindow/Body/Reply1");
    }
    ASSERT_TRUE(replied);
    host.StepSeconds(4);
    EXPECT_TRUE(Heard("MessageIn")) << "the others answer the reply";
    EXPECT_TRUE(Heard("ReplySent"));
}

}  // namespace
