// The sound device opens after the first frame: what was asked to play before
// it is open starts once it is, and what was stopped meanwhile does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/sdl/SdlAudio.h"

using namespace engine;

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A device every machine has: the mixer plays into nothing.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Resources::SetRoot(std::string(NIGHTJAM_SOURCE_DIR) + "/content");
        AudioClips::ClearCache();
        AudioBackend::Install(audio);
    }
    void TearDown() override {
        AudioBackend::Install(nullptr);
        SdlAudio::Close();
        AudioClips::ClearCache();
        Resources::SetRoot("");
    }
    AudioSource* Music(const char* name) {
        AudioSource* s = Node::Create(name)->AddComponent<AudioSource>();
        s->music = true;
        s->loop = true;
        s->clip = AudioClips::Load("Audio/Music/keyboard_rain");
        EXPECT_TRUE(s->clip);
        return s;
    }
    World world;
    std::shared_ptr<SdlAudio> audio = std::make_shared<SdlAudio>();
};

TEST_F(SdlAudioTest, MusicAskedForBeforeTheDeviceOpensStartsOnceItIs) {
    AudioSource* music = Music("Title");
    music->Play();
    audio->Update();
    EXPECT_FALSE(SdlAudio::MusicPlaying()) << "nothing can play before the device is open";
    world.Step(0.5f);
    SdlAudio::BeginOpen();
    ASSERT_TRUE(SdlAudio::Wait()) << "the dummy device should open";
    EXPECT_FALSE(SdlAudio::MusicPlaying()) << "the waiting music starts on the frame's update";
    audio->Update();
    EXPECT_TRUE(SdlAudio::MusicPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.0f) << "the silent wait did not count: the theme starts with its first note";
}

// The title theme and the office ambience are asked for on the first frame, before the
// device is open; they start with it, at the volume in force (muted stays silent).
TEST_F(SdlAudioTest, WhatWaitsForTheDeviceStartsAtTheVolumeInForce) {
    AudioSource::SetBusVolumes(0.5f, 1.0f, true);
    AudioSource* music = Music("Title");
    music->Play();
    AudioSource* office = Node::Create("Ambience")->AddComponent<AudioSource>();
    office->ambience = true;
    office->loop = true;
    office->clip = AudioClips::Load("Audio/Ambience/office");
    ASSERT_TRUE(office->clip);
    office->Play();
    SdlAudio::BeginOpen();
    ASSERT_TRUE(SdlAudio::Wait());
    audio->Update();
    EXPECT_TRUE(SdlAudio::MusicPlaying());
    // The ambience is long: it is decoded on a thread, and starts on an Update once it is.
    for (int i = 0; i < 500 && SdlAudio::ChannelsPlaying() == 0; ++i) {
        SDL_Delay(10);
        audio->Update();
    }
    EXPECT_EQ(SdlAudio::ChannelsPlaying(), 1) << "the ambience loops on a channel of its own";
    EXPECT_TRUE(office->isPlaying());
    EXPECT_EQ(SdlAudio::MusicMixVolume(), 0) << "muted from the first note";
    // The ambience rises in; the unmute made meanwhile holds once it has risen (the mixer
    // would go back to the volume from before the rise).
    AudioSource::SetBusVolumes(0.5f, 1.0f, false);
    for (int i = 0; i < 100; ++i) {
        SDL_Delay(10);
        audio->Update();
    }
    EXPECT_EQ(audio->ChannelMixVolume(*office), MIX_MAX_VOLUME);
    EXPECT_EQ(SdlAudio::MusicMixVolume(), MIX_MAX_VOLUME / 2);
    AudioSource::SetBusVolumes(1.0f, 1.0f, false);
}

// A loop that starts in the middle (it waited for the device while its time ran on) goes
// round from there through its start, with no skip and no jump, as the mixer really plays it.
TEST_F(SdlAudioTest, ALoopStartedInTheMiddleGoesRoundWholeWithoutAJump) {
    // A ramp: each frame one step higher than the one before, so any jump shows.
    constexpr int kFrames = 11025, kStart = 4410;  // a quarter of a second, started at 0.1 s
    const auto value = [](int frame) { return static_cast<Sint16>(frame * 2 - kFrames); };
    const std::string dir = ::testing::TempDir();
    // Names of this process's own: test runs side by side share the folder.
    const std::string tag = std::to_string(getpid());
    const std::string wav = dir + "/ramp-" + tag + ".wav", out = dir + "/mixed-" + tag + ".raw";
    {
        std::vector<Sint16> samples;
        for (int i = 0; i < kFrames; ++i) samples.insert(samples.end(), {value(i), value(i)});
        const auto bytes = static_cast<Uint32>(samples.size() * sizeof(Sint16));
        SDL_RWops* f = SDL_RWFromFile(wav.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const Uint32 header[] = {0x46464952u, 36 + bytes, 0x45564157u, 0x20746D66u, 16,   0x00020001u,
                                 44100,       44100 * 4,  0x00100004u, 0x61746164u, bytes};
        SDL_RWwrite(f, header, sizeof header, 1);
        SDL_RWwrite(f, samples.data(), bytes, 1);
        SDL_RWclose(f);
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto clip = std::make_shared<AudioClip>();
    clip->path = clip->file = wav;
    clip->length = static_cast<float>(kFrames) / 44100.0f;
    ASSERT_TRUE(audio->Decode(*clip));
    AudioSource* loop = Node::Create("Loop")->AddComponent<AudioSource>();
    loop->loop = true;
    loop->clip = clip;
    loop->SetTime(static_cast<float>(kStart) / 44100.0f);
    loop->Play();
    SdlAudio::BeginOpen();
    ASSERT_TRUE(SdlAudio::Wait());
    audio->Update();
    ASSERT_EQ(SdlAudio::ChannelsPlaying(), 1);
    SDL_Delay(1300);  // the disk device writes in real time: five times round
    SdlAudio::Close();
    unsetenv("SDL_DISKAUDIOFILE");

    SDL_RWops* f = SDL_RWFromFile(out.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<Sint16> mixed(static_cast<std::size_t>(SDL_RWsize(f)) / sizeof(Sint16));
    SDL_RWread(f, mixed.data(), sizeof(Sint16), mixed.size());
    SDL_RWclose(f);
    std::remove(wav.c_str());
    std::remove(out.c_str());
    std::size_t i = 0;
    while (i < mixed.size() && mixed[i] == 0) i += 2;
    ASSERT_LT(i + std::size_t{4} * kFrames, mixed.size()) << "the loop was heard";
    // It rises in over a fraction of a second (no click; its first mixer buffer may be silent).
    // After that the ramp tells which frame plays: counted back, it began where it was asked to.
    const std::size_t firstHeard = i;
    i += std::size_t{2} * 22050;  // half a second of frames
    const int frame = (mixed[i] + kFrames) / 2;
    const int sinceHeard = static_cast<int>((i - firstHeard) / 2);
    const int silentFrames = ((frame - kStart - sinceHeard) % kFrames + kFrames) % kFrames;
    EXPECT_LE(silentFrames, 2100) << "it starts where it was asked to";
    int wraps = 0;
    for (std::size_t k = i + 2; k + 1 < mixed.size() && mixed[k] != 0; k += 2) {
        const int step = mixed[k] - mixed[k - 2];
        if (step == 2) continue;
        ASSERT_EQ(mixed[k - 2], value(kFrames - 1)) << "a jump inside the loop, at frame " << (k - i) / 2;
        ASSERT_EQ(mixed[k], value(0)) << "round from the end to the very start";
        ++wraps;
    }
    EXPECT_GE(wraps, 2);
}

TEST_F(SdlAudioTest, MusicStoppedOrGoneBeforeTheDeviceOpensStaysSilent) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        AudioSource* music = Music("Gone");
        music->Play();
        if (destroy)
            engine::Destroy(music->node());
        else
            music->Stop();
        world.Step(0.0f);  // a destroyed node goes at the end of the frame
        SdlAudio::BeginOpen();
        ASSERT_TRUE(SdlAudio::Wait());
        audio->Update();
        EXPECT_FALSE(SdlAudio::MusicPlaying());
        SdlAudio::Close();
    }
}

}  // namespace
