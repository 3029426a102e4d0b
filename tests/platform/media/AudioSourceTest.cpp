#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

using namespace engine;

namespace {

// A silent mono 16-bit WAV of `seconds` at 8 kHz.
void WriteWav(const std::string& file, float seconds) {
    const std::uint32_t rate = 8000, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    std::vector<char> zeros(bytes, 0);
    o.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWav(folder / "tone.wav", 2.0f);
        Resources::SetRoot(folder.path());
        AudioClips::ClearCache();
    }
    void TearDown() override {
        AudioClips::ClearCache();
        Resources::SetRoot("");
    }
    TempFolder folder;
    World world;
};

TEST_F(AudioSourceTest, ClipLengthComesFromTheFileAndMissingClipsAreNull) {
    auto clip = AudioClips::Load("tone");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_EQ(AudioClips::Load("missing"), nullptr);
    EXPECT_EQ(AudioClips::Load("../tone"), nullptr);
}

TEST_F(AudioSourceTest, PositionAdvancesWithFrameTimeAndStopsAtTheEnd) {
    auto* src = Node::Create("music")->AddComponent<AudioSource>();
    src->SetClip(AudioClips::Load("tone"));
    src->Play();
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(src->time(), 1.0f, 1e-4);
    src->Pause();
    world.Step(0.5f);
    EXPECT_NEAR(src->time(), 1.0f, 1e-4);
    src->Play();  // continues where it paused
    for (int i = 0; i < 15; ++i) world.Step(0.1f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 2.0f) << "a finished clip stays at its end";
    src->Stop();
    EXPECT_EQ(src->time(), 0.0f);

    src->loop = true;
    src->Play();
    for (int i = 0; i < 25; ++i) world.Step(0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-3);
}

TEST_F(AudioSourceTest, VolumeMuteSeekAndOneShots) {
    auto* src = Node::Create("sfx")->AddComponent<AudioSource>();
    src->SetVolume(1.5f);
    EXPECT_EQ(src->volume(), 1.0f);
    src->SetMute(true);
    EXPECT_EQ(src->EffectiveVolume(), 0.0f);
    src->SetClip(AudioClips::Load("tone"));
    src->SetTime(5.0f);
    EXPECT_FLOAT_EQ(src->time(), 2.0f);
    src->PlayOneShot(AudioClips::Load("tone"));
    src->PlayOneShot(AudioClips::Load("tone"));
    EXPECT_EQ(src->oneShotCount(), 2);
}

}  // namespace

#include "platform/media/VideoPlayer.h"
#include "platform/ui/Image.h"

namespace {

TEST_F(AudioSourceTest, VideoPlaysItsFramesOnTheImageAndStopsAtTheEnd) {
    // Three 1x1 frames: only the header matters to the sprite loader.
    std::filesystem::create_directories(folder / "Ads/Legend");
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   0,   1,    0,    0,    0,    1, 8, 6, 0,  0,   0};
    for (const char* n : {"frame_000.png", "frame_001.png", "frame_002.png"})
        std::ofstream(folder / (std::string("Ads/Legend/") + n), std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
    Node* n = Node::Create("ad");
    auto* img = n->AddComponent<Image>();
    auto* v = n->AddComponent<VideoPlayer>();
    ASSERT_TRUE(v->LoadFrames("Ads/Legend"));
    EXPECT_FALSE(v->LoadFrames("Ads/None"));
    ASSERT_TRUE(v->LoadFrames("Ads/Legend"));
    v->frameRate = 10;  // 0.3 s in all
    int ends = 0;
    v->loopPointReached.Add([&] { ++ends; });
    v->Play();
    world.Step(0.1f);
    EXPECT_EQ(v->currentFrame(), 1);
    EXPECT_EQ(img->sprite, v->frames[1]);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(ends, 1);
    v->Stop();
    EXPECT_EQ(img->sprite, v->frames[0]);
}

}  // namespace
