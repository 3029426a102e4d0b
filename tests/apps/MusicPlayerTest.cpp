/*
 * Drives a music player through its controls and its own calls, and checks the sound source, the
 * texts and the slider that follow from them. The fixture builds a canvas, a player and its
 * window, wires them together and runs one frame, after which tests click, drag or step time on
 * the host. A current track is a position in the play order, which in turn holds playlist indices,
 * so shuffling leaves the playlist itself alone. Names reported by the track event gather in a
 * shared list, which tests clear when they care only about later loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "apps/MusicManager.h"
#include "apps/MusicPlayerUI.h"
#include "apps/SliderController.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"

using engine::Node;
using engine::Vector2;

namespace {

// The clip has a length and no samples, which is enough here because the tests look at times and
// states and listen to nothing.
std::shared_ptr<const engine::AudioClip> Clip(float seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->length = seconds;
    return c;
}

// A player with three tracks of 200, 100 and 50 s, every control, and its
// progress slider 1000 px wide at (100, 100) so that drags land where meant.
class MusicTest : public ::testing::Test {
protected:
    // The default player loops and does not shuffle; a test that needs something else calls Build
    // again.
    void SetUp() override { Build(3); }

    // Replaces the player of an earlier Build.
    void Build(int tracks, bool loop = true, bool shuffle = false) {
        // Both pointers are null on the first call. On a later one the old canvas and player go
        // before the new ones are made, and every pointer of the fixture is set anew, so a test
        // must not keep copies across a Build.
        for (Node* old : {canvasNode, playerNode})
            if (old) engine::Destroy(old);
        loaded.clear();
        {
            // The batch spans both the creation of the components and the wiring of their fields,
            // and it closes before the listener is added and the first frame runs.
            engine::BuildBatch batch;
            Node* canvas = canvasNode = Node::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            auto label = [&](const char* node) { return Node::Create(node, canvas)->AddComponent<engine::Text>(); };
            // The buttons stand side by side at x 100, 250 and 400, each 100 wide, and below the
            // progress slider, so a click on one cannot land on another.
            float buttonX = 100;
            auto button = [&](const char* node) {
                Node* n = Node::Create(node, canvas);
                n->rect = engine::RectTransform::TopLeft(buttonX, 200, 100, 50);
                buttonX += 150;
                n->AddComponent<engine::Image>();
                return n->AddComponent<engine::Button>();
            };
            Node* progressNode = Node::Create("Progress", canvas);
            progressNode->rect = engine::RectTransform::TopLeft(100, 100, 1000, 20);
            progressNode->AddComponent<engine::Image>();
            progressNode->AddComponent<SliderController>();
            progress = progressNode->AddComponent<engine::Slider>();
            volumeSlider = Node::Create("Volume", canvas)->AddComponent<engine::Slider>();

            playerNode = Node::Create("Player");
            player = playerNode->AddComponent<MusicManager>();
            const float lengths[] = {200, 100, 50};
            const char* names[] = {"A", "B", "C"};
            // Only the first track has an artist, which lets the tests see both forms of the
            // title: "A - Band" and plain "C".
            for (int i = 0; i < tracks; ++i)
                player->musicPlaylist.emplace_back(names[i], Clip(lengths[i]), i == 0 ? "Band" : "");
            player->loopPlaylist = loop;
            player->shufflePlaylist = shuffle;
            player->musicNameText = name = label("Name");
            player->currentTimeText = position = label("Position");
            player->totalTimeText = length = label("Length");
            player->progressSlider = progress;
            player->playPauseButton = button("PlayPause");
            player->nextButton = button("Next");
            player->previousButton = button("Previous");
            playIcon = Node::Create("PlayIcon", canvas);
            pauseIcon = Node::Create("PauseIcon", canvas);
            player->playIcon = playIcon->AddComponent<engine::Image>();
            player->pauseIcon = pauseIcon->AddComponent<engine::Image>();

            ui = Node::Create("Window", canvas)->AddComponent<MusicPlayerUI>();
            ui->musicPlayerPanel = ui->node();
            ui->volumeSlider = volumeSlider;
            ui->playlistCountText = count = label("Count");
            ui->musicManager = player;
        }
        // Added before the first frame, so the load of the first track at start is recorded too;
        // TrackWithoutSoundKeepsThePreviousSound relies on finding that "A".
        player->OnTrackChanged.Add([this](const MusicTrack& t) { loaded.push_back(t.trackName); });
        host.Step();
        // Fetched only after the frame, because no source is set above and the player makes its
        // own.
        source = player->musicAudioSource.get();
    }

    // The slider covers x from 100 to 1100 and y from 100 to 120, so a fraction of 0.25 gives
    // (350, 110), on its middle line.
    Vector2 At(float fraction) const { return {100 + 1000 * fraction, 110}; }
    // Goes through the play order: with an order of 2, 0, 1 and a current index of 0 the name is
    // that of playlist entry 2. The list must not be empty, since nothing here checks the bounds.
    std::string Current() const {
        return player
            ->musicPlaylist[static_cast<std::size_t>(
                player->GetPlayOrder()[static_cast<std::size_t>(player->GetCurrentTrackIndex())])]
            .trackName;
    }

    // Declared first and so destroyed last, after the other members. The raw pointers below own
    // nothing.
    engine::TestHost host;
    Node* canvasNode = nullptr;
    Node* playerNode = nullptr;
    MusicManager* player = nullptr;
    MusicPlayerUI* ui = nullptr;
    engine::AudioSource* source = nullptr;
    engine::Slider* progress = nullptr;
    engine::Slider* volumeSlider = nullptr;
    engine::Text* name = nullptr;
    engine::Text* position = nullptr;
    engine::Text* length = nullptr;
    engine::Text* count = nullptr;
    Node* playIcon = nullptr;
    Node* pauseIcon = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(MusicTest, StartLoadsTheFirstTrackWithoutPlayingIt) {
    ASSERT_NE(source, nullptr) << "an audio player is created when none is set";
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->clip, player->musicPlaylist[0].audioClip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(name->text(), "A - Band");
    EXPECT_EQ(position->text(), "00:00");
    // 200 s are 3 minutes and 20 seconds.
    EXPECT_EQ(length->text(), "03:20");
    EXPECT_EQ(count->text(), "1/3");
    EXPECT_TRUE(playIcon->activeSelf());
    EXPECT_FALSE(pauseIcon->activeSelf());
    EXPECT_TRUE(host.log().Contains("音乐系统初始化完成，共 3 首音乐"));
    EXPECT_EQ(MusicManager::Instance(), player);
}

TEST_F(MusicTest, PlayPauseButtonSwitchesFacesAndContinuesWherePaused) {
    std::vector<bool> states;
    // Added after the start, so the list holds just the changes this test causes.
    player->OnPlayStateChanged.Add([&](bool on) { states.push_back(on); });
    ASSERT_TRUE(host.Click("Canvas/PlayPause"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(pauseIcon->activeSelf());
    EXPECT_FALSE(playIcon->activeSelf());
    host.StepSeconds(65.5f);
    // The text drops the half second, while the slider keeps it as a fraction of the 200 s.
    EXPECT_EQ(position->text(), "01:05");
    EXPECT_NEAR(progress->value(), 65.5f / 200.0f, 1e-3f);
    ASSERT_TRUE(host.Click("Canvas/PlayPause"));
    host.StepSeconds(10);
    // One frame of playback beyond the 65.5 s stepped. The ten seconds after the pause add
    // nothing.
    EXPECT_NEAR(source->time(), 65.6f, 1e-3f);
    player->PlayMusic();
    EXPECT_NEAR(source->time(), 65.6f, 1e-3f) << "a paused track continues";
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(MusicTest, NextAndPreviousWrapAroundWithLoop) {
    player->SetTrackByIndex(2);
    // Forgets the loads made on the way to the last track, so that only the two wraps are counted.
    loaded.clear();
    ASSERT_TRUE(host.Click("Canvas/Next"));
    EXPECT_EQ(player->GetCurrentTrackIndex(), 0);
    ASSERT_TRUE(host.Click("Canvas/Previous"));
    EXPECT_EQ(player->GetCurrentTrackIndex(), 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(name->text(), "C");
    EXPECT_EQ(count->text(), "3/3");
    EXPECT_TRUE(host.log().Contains("切换到下一首: A"));
    EXPECT_TRUE(host.log().Contains("切换到上一首: C"));
}

TEST_F(MusicTest, WithoutLoopTheEndsStop) {
    Build(3, /*loop=*/false);
    player->SetTrackByIndex(2);
    player->PlayMusic();
    // Lets the position leave zero; otherwise the check for zero below would pass without any
    // rewind.
    host.StepSeconds(10);
    loaded.clear();
    player->PlayNextTrack();
    EXPECT_EQ(player->GetCurrentTrackIndex(), 2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->clip, player->musicPlaylist[2].audioClip) << "the last track stays";

    player->SetTrackByIndex(0);
    loaded.clear();
    // At the first track there is nothing before it, so the index stays and no load is reported.
    player->PlayPreviousTrack();
    EXPECT_EQ(player->GetCurrentTrackIndex(), 0);
    EXPECT_TRUE(loaded.empty()) << "nothing is reloaded";
}

TEST_F(MusicTest, AFinishedTrackMovesToTheNextAndTheListEndStopsWithoutLoop) {
    Build(3, /*loop=*/false);
    player->SetTrackByIndex(1);
    player->PlayMusic();
    // B lasts 100 s, so it ends and C is already sounding. The 51 s that follow outlast C's 50 s,
    // and with no loop the player stops there instead of going back to A.
    host.StepSeconds(100.5f);
    EXPECT_EQ(Current(), "C");
    EXPECT_TRUE(source->isPlaying());
    host.StepSeconds(51);
    EXPECT_EQ(Current(), "C");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MusicTest, ShuffleBuildsANewOrderOnlyWhenTheListWraps) {
    Build(3, /*loop=*/true, /*shuffle=*/true);
    // The order is random, so it is sorted before the comparison: each track must occur exactly
    // once.
    std::vector<int> sorted = player->GetPlayOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));

    const auto order = player->GetPlayOrder();
    // The generator's state tells whether a shuffle took place. Comparing orders could not,
    // because three tracks have only six orders and a new shuffle may give the old one again.
    const auto state = engine::Random::GetState();
    // These two calls go from position 0 to 1 and 2 without wrapping; the third one below wraps to
    // 0.
    player->PlayNextTrack();
    player->PlayNextTrack();
    EXPECT_EQ(player->GetPlayOrder(), order);
    EXPECT_EQ(engine::Random::GetState(), state) << "no new order within the list";
    player->PlayNextTrack();
    EXPECT_EQ(player->GetCurrentTrackIndex(), 0);
    EXPECT_NE(engine::Random::GetState(), state) << "wrapping shuffles again";
    sorted = player->GetPlayOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
}

TEST_F(MusicTest, DraggingTheProgressSliderSeeksAndTheFrameUpdateLeavesItAlone) {
    player->PlayMusic();
    auto& q = host.events().Queue();
    q.PointerMove(At(0.25f));
    // A quarter of A's 200 s is 50 s, and the frame adds 0.1 s, hence 50.1.
    q.PointerDown(At(0.25f));
    host.Step();  // input comes first in a frame, then playback moves on by one frame
    EXPECT_NEAR(source->time(), 50.1f, 0.01f) << "the press itself seeks";
    q.PointerMove(At(0.5f));
    host.Step();
    EXPECT_NEAR(source->time(), 100.1f, 0.01f);
    // Five frames carry the sound from 100.1 to 100.6 s while the held slider keeps exactly 0.5.
    host.Step(5);
    EXPECT_FLOAT_EQ(progress->value(), 0.5f) << "held: not moved by playback";
    EXPECT_NEAR(source->time(), 100.6f, 0.01f);
    q.PointerUp(At(0.5f));
    host.Step(2);
    EXPECT_NEAR(source->time(), 100.8f, 0.01f) << "letting go does not seek";
    EXPECT_NEAR(progress->value(), source->time() / 200.0f, 1e-3f) << "no longer held: follows playback";

    // A seek would have gone to 180 s. The slider's value changing is not enough; the pointer has
    // to be on it.
    progress->SetValue(0.9f);  // not the player's hand: no seek
    EXPECT_NEAR(source->time(), 100.8f, 0.01f);
}

TEST_F(MusicTest, VolumeIsClampedAndStaysWithItsTrack) {
    // Values outside 0 to 1 are brought to the nearer end.
    player->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(player->GetVolume(), 1.0f);
    player->SetVolume(-1);
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.0f);
    player->SetVolume(0.3f);
    player->PlayNextTrack();
    EXPECT_FLOAT_EQ(player->GetVolume(), 1.0f) << "the next track has its own volume";
    EXPECT_FLOAT_EQ(volumeSlider->value(), 1.0f) << "and the window's slider shows it";
    player->PlayPreviousTrack();
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(volumeSlider->value(), 0.3f);

    // Unlike the progress slider, this one acts on a value set by code as well.
    volumeSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.6f) << "the window's slider sets the volume";
    // Muting silences what is heard, whatever volume was set.
    player->SetMuted(true);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
}

TEST_F(MusicTest, AHushHoldsTheTrackAndKeepsWhatThePlayerChose) {
    player->PlayMusic();
    player->SetHushed(true);
    // Two states part here: the source is silent, while the player still reports the choice to
    // play, which decides what happens when the hush ends.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(player->IsPlaying());
    player->PlayNextTrack();
    EXPECT_EQ(Current(), "B");
    EXPECT_FALSE(source->isPlaying()) << "a track change does not break the hush";
    // Longer than B's 100 s: if the silent source were taken for a finished one, the player would
    // have moved on to C.
    host.StepSeconds(150);
    EXPECT_EQ(Current(), "B") << "a hushed track does not run out";
    player->SetHushed(false);
    EXPECT_TRUE(source->isPlaying());

    // Paused while hushed, it stays paused when the hush ends.
    player->SetHushed(true);
    player->PauseMusic();
    player->SetHushed(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(MusicTime, TextsRoundDownToWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 125.7 s are 2 minutes and 5.7 seconds, shown as 02:05. Minutes run past 59 with no hours
    // field, and a negative time reads as zero.
    for (const Case& c :
         {Case{0, "00:00"}, Case{59.99f, "00:59"}, Case{125.7f, "02:05"}, Case{3600, "60:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(MusicManager::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MusicTest, TrackWithoutSoundKeepsThePreviousSound) {
    player->musicPlaylist[1].audioClip = nullptr;
    // The index moves to B, but a missing clip is logged and the source keeps A's. No track event
    // is sent, so the list still holds only the "A" from the start.
    player->PlayNextTrack();
    EXPECT_TRUE(host.log().Contains("音乐文件为空: B"));
    EXPECT_EQ(source->clip, player->musicPlaylist[0].audioClip);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A"}));
}

TEST_F(MusicTest, AnEmptyPlaylistShowsNoMusicAndIgnoresTheControls) {
    // With no tracks the index stays 0, so Current() cannot be used in this test.
    Build(0);
    EXPECT_EQ(MusicManager::Instance(), player) << "the destroyed first player left the place free";
    EXPECT_EQ(name->text(), "无音乐");
    EXPECT_EQ(count->text(), "0/0");
    player->PlayNextTrack();
    player->PlayPreviousTrack();
    player->TogglePlayPause();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentTrackIndex(), 0);
}

TEST_F(MusicTest, AddingAndRemovingTracksKeepsThePositionInTheList) {
    player->SetTrackByIndex(2);
    // The removed track is both the current and the last one, so the index falls back from 2 to 1
    // and the order is left with the indices that still exist.
    player->RemoveTrack(2);
    EXPECT_EQ(player->GetCurrentTrackIndex(), 1);
    EXPECT_EQ(player->GetPlayOrder(), (std::vector<int>{0, 1}));
    // An index past the end changes nothing.
    player->RemoveTrack(5);
    EXPECT_EQ(player->GetPlaylistLength(), 2);
    // The volume of 2 is cut to 1, and the new track goes to the end of the order.
    player->AddTrack(MusicTrack("D", Clip(30), "", 2.0f));
    EXPECT_EQ(player->GetPlayOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(player->musicPlaylist[2].volume, 1.0f);
    EXPECT_TRUE(host.log().Contains("移除音乐: C"));
    EXPECT_TRUE(host.log().Contains("添加音乐: D"));
}

TEST_F(MusicTest, WindowOpensClosesAndTogglesAndAnotherPlayerIsNotTheInstance) {
    ui->CloseMusicPlayer();
    EXPECT_FALSE(ui->node()->activeSelf());
    ui->ToggleMusicPlayer();
    EXPECT_TRUE(ui->node()->activeSelf());
    ui->ToggleMusicPlayer();
    EXPECT_FALSE(ui->node()->activeSelf());

    // The first player keeps its place as the instance, and the second is left alive beside it.
    auto* second = Node::Create("Second")->AddComponent<MusicManager>();
    host.Step();
    EXPECT_EQ(MusicManager::Instance(), player);
    EXPECT_FALSE(second->IsDestroyed());
}

}  // namespace
