// The sound device opens after the first frame: what was asked to play before
// it is open starts once it is, and what was stopped meanwhile does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL_mixer.h>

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
    SdlAudio::BeginOpen();
    ASSERT_TRUE(SdlAudio::Wait()) << "the dummy device should open";
    EXPECT_FALSE(SdlAudio::MusicPlaying()) << "the waiting music starts on the frame's update";
    audio->Update();
    EXPECT_TRUE(SdlAudio::MusicPlaying());
    EXPECT_TRUE(music->isPlaying());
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
    EXPECT_EQ(SdlAudio::ChannelsPlaying(), 1) << "the ambience loops on a channel of its own";
    EXPECT_EQ(SdlAudio::MusicMixVolume(), 0) << "muted from the first note";
    AudioSource::SetBusVolumes(0.5f, 1.0f, false);
    EXPECT_EQ(SdlAudio::MusicMixVolume(), MIX_MAX_VOLUME / 2);
    AudioSource::SetBusVolumes(1.0f, 1.0f, false);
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
