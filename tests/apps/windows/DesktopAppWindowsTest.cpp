/*
 * Checks the queue window and the music window as the scene builders make them, together with the
 * managers behind them, and then the media files they play. The fixture builds the managers before
 * the windows and runs one frame; the tests then open windows, click by node path and step time,
 * reading results from labels, the clock, the video and the sound source. The paths are part of
 * what is tested, so renaming a node in a builder breaks these tests. The media test needs no
 * world and reads the files straight from the content folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/BattlefieldQueueSystem.h"
#include "apps/MusicManager.h"
#include "apps/MusicPlayerUI.h"
#include "platform/core/World.h"
#include "platform/media/AudioClip.h"
#include "platform/media/VideoPlayer.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "scenes/BattlefieldQueueWindow.h"
#include "scenes/MusicPlayerWindow.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/AchievementSystem.h"

using engine::Node;

namespace {

// The two windows built as the desktop builds them, next to the managers they call.
class AppWindowsTest : public ::testing::Test {
protected:
    // Managers and windows are made in one batch, and the first frame runs only after the queue
    // window has been handed to the UI manager, which opens and closes it by name.
    void SetUp() override {
        {
            engine::BuildBatch batch;
            Node* managers = Node::Create("GameManager");
            clock = managers->AddComponent<TimeManager>();
            managers->AddComponent<AchievementSystem>();
            managers->AddComponent<GameManager>();
            ui = Node::Create("Services")->AddComponent<UIManager>();
            Node* canvas = Node::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            ui->battlefieldQueue = scenes::BuildBattlefieldQueueWindow(canvas);
            // The music window is not given to the UI manager; its test reaches it through this
            // node.
            music = scenes::BuildMusicPlayerWindow(canvas);
        }
        host.Step();
    }

    engine::TestHost host;
    TimeManager* clock = nullptr;
    UIManager* ui = nullptr;
    Node* music = nullptr;
};

TEST_F(AppWindowsTest, TheStoryOpensTheQueueWindowAndAnAdvertisementPlaysItsFrames) {
    const char* kWindow = "Canvas/BattlefieldQueueWindow";
    EXPECT_FALSE(host.IsShown(kWindow));
    ui->OpenWindow("battlefieldqueue");
    ASSERT_TRUE(host.IsShown(kWindow));
    EXPECT_EQ(host.Label("Canvas/BattlefieldQueueWindow/Body/QueueNumber"), "排队人数：10086");

    Node* videoNode = host.Find("Canvas/BattlefieldQueueWindow/Body/AdScreen/AdVideo");
    ASSERT_NE(videoNode, nullptr);
    auto* video = videoNode->GetComponent<engine::VideoPlayer>();
    ASSERT_NE(video, nullptr);
    // Asserted rather than expected, because the last frame's index is computed from this size
    // further down.
    ASSERT_GE(video->frames.size(), 60u);
    // The test steps 5, 10 and 5 s through one advertisement, 20 s in all, so a longer trailer
    // would be cut off.
    EXPECT_LE(video->length(), 20.0f) << "the trailer ends within the advertisement";

    ASSERT_TRUE(host.Click("Canvas/BattlefieldQueueWindow/Body/WatchAd"));
    EXPECT_TRUE(video->isPlaying());
    // Read before any time is stepped, so the click itself sets the clock and not the end of the
    // advertisement.
    EXPECT_EQ(clock->GetFormattedTime(), "1Day  22:05");
    host.StepSeconds(5);
    EXPECT_GT(video->currentFrame(), 30);
    host.StepSeconds(10);
    // At 15 s the trailer has run out but the advertisement has not, so the picture must rest on
    // the last frame.
    EXPECT_EQ(video->currentFrame(), static_cast<int>(video->frames.size()) - 1) << "the end card stays up";
    host.StepSeconds(5);
    EXPECT_FALSE(host.IsShown("Canvas/BattlefieldQueueWindow/Body/AdScreen/AdVideo"));
    // The first advertisement takes the queue from 10086 to 86. The second, below, ends at 0 and
    // not at a negative number.
    EXPECT_EQ(host.Label("Canvas/BattlefieldQueueWindow/Body/QueueNumber"), "排队人数：86");

    // Closing the window during an advertisement does not lose it.
    ASSERT_TRUE(host.Click("Canvas/BattlefieldQueueWindow/Body/WatchAd"));
    ui->CloseWindow("battlefieldqueue");
    // The whole advertisement passes while the window is closed. The label is read right after
    // reopening, with no frame in between, so opening must already show the result.
    host.StepSeconds(20);
    ui->OpenWindow("battlefieldqueue");
    EXPECT_EQ(host.Label("Canvas/BattlefieldQueueWindow/Body/QueueNumber"), "排队人数：0");
    Node* buttonNode = host.Find("Canvas/BattlefieldQueueWindow/Body/WatchAd");
    ASSERT_NE(buttonNode, nullptr);
    auto* button = buttonNode->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The button has to be usable again too, or the interrupted advertisement would block the next
    // one.
    EXPECT_TRUE(button->interactable);
}

TEST_F(AppWindowsTest, TheMusicPlayerPlaysItsTracksAndKeepsPlayingWhenClosed) {
    MusicManager* player = MusicManager::Instance();
    ASSERT_NE(player, nullptr);
    engine::AudioSource* source = player->musicAudioSource.get();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(player->GetPlaylistLength(), 3);
    for (const MusicTrack& t : player->musicPlaylist) {
        const engine::AudioClip* clip = t.audioClip.get();
        ASSERT_NE(clip, nullptr) << t.trackName;
        EXPECT_GE(clip->length, 60.0f) << t.trackName;
    }
    auto* window = music->GetComponent<MusicPlayerUI>();
    // The window starts hidden, so the toggle opens it; the frame after it comes before the labels
    // are read.
    window->ToggleMusicPlayer();
    host.Step();
    EXPECT_EQ(host.Label("Canvas/MusicPlayerWindow/Body/TrackName"), "加班夜曲 - 夜鹰乐队");
    EXPECT_EQ(host.Label("Canvas/MusicPlayerWindow/Body/Count"), "1/3");
    EXPECT_EQ(host.Label("Canvas/MusicPlayerWindow/Body/TotalTime"), "02:36");
    // The evening's playlist started by itself with the desktop.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(host.IsShown("Canvas/MusicPlayerWindow/Body/PlayPause/PauseIcon"));

    // Playback is already on, so the first click pauses and the second resumes, and the icon shown
    // has to change with each.
    ASSERT_TRUE(host.Click("Canvas/MusicPlayerWindow/Body/PlayPause"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(host.IsShown("Canvas/MusicPlayerWindow/Body/PlayPause/PlayIcon"));
    ASSERT_TRUE(host.Click("Canvas/MusicPlayerWindow/Body/PlayPause"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(host.IsShown("Canvas/MusicPlayerWindow/Body/PlayPause/PauseIcon"));
    ASSERT_TRUE(host.Click("Canvas/MusicPlayerWindow/Body/Next"));
    EXPECT_EQ(host.Label("Canvas/MusicPlayerWindow/Body/TrackName"), "摸鱼小调");
    EXPECT_EQ(host.Label("Canvas/MusicPlayerWindow/Body/Count"), "2/3");

    // A press on the progress bar seeks at once.
    const float length = source->length();
    // The click lands in the middle of the bar, so the position becomes half the track's length.
    // The tolerance leaves room for the playback of the frames around the click.
    ASSERT_TRUE(host.Click("Canvas/MusicPlayerWindow/Body/Progress"));
    EXPECT_NEAR(source->time(), length / 2, 0.2f);

    ASSERT_TRUE(host.Click("Canvas/MusicPlayerWindow/TitleBar/Close"));
    EXPECT_FALSE(host.IsShown("Canvas/MusicPlayerWindow"));
    // Closing only hides the window. One stepped second must move the sound on by one second, so
    // playback may not depend on the window being shown.
    const float before = source->time();
    host.StepSeconds(1);
    EXPECT_NEAR(source->time(), before + 1, 1e-3f);
}

// The generated media stay small and in the formats the player expects.
TEST(DesktopMedia, FramesAndTracksHaveTheirFormats) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(NIGHTJAM_SOURCE_DIR) / "content";
    std::uintmax_t total = 0;
    // The buffer starts as zeros, so a file that is too short or cannot be opened leaves zeros
    // behind and fails the checks on its content, with no read past the end.
    auto readBytes = [](const fs::path& p, std::size_t n) {
        std::vector<unsigned char> b(n);
        std::ifstream in(p, std::ios::binary);
        in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
        return b;
    };
    // Puts four bytes together with the highest first: 0, 0, 1, 224 give 256 + 224 = 480. Each
    // byte is widened before the shift, so the top one cannot overflow a signed int.
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    int frames = 0;
    for (const auto& e : fs::directory_iterator(content / "Images/Ads/Trailer")) {
        // A PNG has 16 bytes of signature, chunk length and chunk type before its width, and the
        // height follows at byte 20, so 24 bytes are enough and no image needs decoding.
        const auto b = readBytes(e.path(), 24);
        EXPECT_EQ(be32(&b[16]), 480u) << e.path();
        EXPECT_EQ(be32(&b[20]), 270u) << e.path();
        total += fs::file_size(e.path());
        ++frames;
    }
    EXPECT_GE(frames, 60) << "a trailer, not a slide show";
    int tracks = 0;
    for (const char* folder : {"Audio/Music", "Audio/Ambience"}) {
        for (const auto& e : fs::directory_iterator(content / folder)) {
            // Each Ogg page begins with these four letters, so the check goes by the content and
            // not by the file's extension.
            const auto b = readBytes(e.path(), 4);
            EXPECT_EQ(std::string(b.begin(), b.end()), "OggS") << e.path();
            EXPECT_GE(engine::AudioClips::ReadLength(e.path().string()), 60.0f)
                << e.path() << ": a track or a loop lasts a minute or more";
            total += fs::file_size(e.path());
            ++tracks;
        }
    }
    // The count is exact over both folders, so adding or removing a track means changing it here.
    EXPECT_EQ(tracks, 5) << "the playlist's three tracks, the title theme and the office ambience";
    // Frames and tracks share this one limit of 10 MiB.
    EXPECT_LT(total, 10u * 1024 * 1024);
}

}  // namespace
