/*
 * Writes tiny sound files by hand and checks the clip lengths read from them, then drives sources
 * and a frame-by-frame video through World steps. Playback time moves only with those steps, so
 * the expected positions are plain sums of frame times. The fixture supplies a two second tone, a
 * resource root and an empty clip cache. Length reading is tested on files directly, playback
 * through components on nodes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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
    // Two bytes per sample: 2 seconds at 8000 samples give 32000 bytes of data.
    const std::uint32_t rate = 8000, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    // Bytes per second, the figure that turns a data size into a length.
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    std::vector<char> zeros(bytes, 0);
    o.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// An Ogg page header with `segments` lacing values of 255 and the granule position given.
std::string OggPage(std::uint64_t granule, std::size_t segments) {
    // Returns the header only, 27 bytes plus one for each segment; callers append the page body
    // themselves.
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    // The granule position is stored lowest byte first. On the last page it gives the total sample
    // count.
    for (int b = 0; b < 8; ++b) p += static_cast<char>((granule >> (8 * b)) & 0xFF);
    p += std::string(12, '\0');  // serial, sequence, checksum
    p += static_cast<char>(segments);
    p += std::string(segments, static_cast<char>(0xFF));
    return p;
}

// Enough of an Ogg Vorbis file for its length: the identification header at
// `rate`, `filler` bytes of pages between, a last page counting `samples`, then `junk`.
void WriteOgg(const std::string& file, std::uint32_t rate, std::uint64_t samples, std::size_t filler,
              std::size_t junk = 0) {
    std::string d = OggPage(0, 1);
    d += "\x01vorbis";
    d += std::string(4, '\0');  // version
    d += '\x02';                // channels
    for (int b = 0; b < 4; ++b) d += static_cast<char>((rate >> (8 * b)) & 0xFF);
    d += std::string(40, '\0');
    // Each filler page is exactly 4096 bytes: 27 fixed bytes and 16 lacing values make 43, and the
    // body fills the rest. Its granule is half the total, so a reader that stops at one of these
    // pages reports half the length.
    for (std::size_t done = 0; done < filler; done += 4096) d += OggPage(samples / 2, 16) + std::string(4096 - 43, 'x');
    // The length is this page's granule divided by the rate, for instance 132300 / 44100 = 3
    // seconds.
    d += OggPage(samples, 1) + std::string(200, 'y');
    d += std::string(junk, 'z');
    std::ofstream(file, std::ios::binary).write(d.data(), static_cast<std::streamsize>(d.size()));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWav(folder / "tone.wav", 2.0f);
        Resources::SetRoot(folder.path());
        // Every test loads the same clip name from a new folder, so a clip cached by an earlier
        // test must not be found again.
        AudioClips::ClearCache();
    }
    void TearDown() override {
        AudioClips::ClearCache();
        Resources::SetRoot("");
    }
    // Declared before the world, so it is destroyed after it and the files outlast the sources
    // that play them.
    TempFolder folder;
    World world;
};

TEST_F(AudioSourceTest, ClipLengthComesFromTheFileAndMissingClipsAreNull) {
    auto clip = AudioClips::Load("tone");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_EQ(AudioClips::Load("missing"), nullptr);
    // The path would leave the resource root, and the answer is null just as for a missing clip.
    EXPECT_EQ(AudioClips::Load("../tone"), nullptr);
}

TEST_F(AudioSourceTest, LengthsComeFromHeadersAndTheLastOggPage) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
        float seconds;
    };
    const Case cases[] = {
        {"wav", [](const std::string& f) { WriteWav(f, 1.5f); }, 1.5f},
        {"wav cut short: what the file holds",
         [](const std::string& f) {
             WriteWav(f, 2.0f);
             // Leaves the 44 header bytes and 8000 of the 32000 data bytes. The header still
             // claims 2 seconds, but 8000 / 16000 bytes per second gives 0.5.
             std::filesystem::resize_file(f, 44 + 8000);
         },
         0.5f},
        {"small ogg", [](const std::string& f) { WriteOgg(f, 44100, 44100ULL * 3, 0); }, 3.0f},
        {"long ogg", [](const std::string& f) { WriteOgg(f, 48000, 48000ULL * 200, std::size_t{600} * 1024); }, 200.0f},
        {"ogg with a long tail after its last page",
         [](const std::string& f) {
             // Puts 150 KiB of junk behind the last page, so looking at only a short stretch at
             // the end of the file would miss it.
             WriteOgg(f, 22050, 22050ULL * 7, std::size_t{300} * 1024, std::size_t{150} * 1024);
         },
         7.0f},
        {"ogg with only its first page", [](const std::string& f) { WriteOgg(f, 44100, 0, 0); }, 0.0f},
        {"neither", [](const std::string& f) { std::ofstream(f) << std::string(5000, 'n'); }, 0.0f},
        {"empty", [](const std::string& f) { std::ofstream{f}; }, 0.0f},
    };
    for (const Case& c : cases) {
        // All cases overwrite one file name, so a length remembered by path would make the later
        // cases fail.
        const std::string file = folder / "clip.bin";
        c.write(file);
        EXPECT_FLOAT_EQ(AudioClips::ReadLength(file), c.seconds) << c.what;
    }
    // A file that cannot be opened gives length 0, the same answer as one in an unknown format.
    EXPECT_FLOAT_EQ(AudioClips::ReadLength(folder / "absent.ogg"), 0.0f);
}

TEST_F(AudioSourceTest, PositionAdvancesWithFrameTimeAndStopsAtTheEnd) {
    auto* src = Node::Create("music")->AddComponent<AudioSource>();
    src->SetClip(AudioClips::Load("tone"));
    src->Play();
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(src->time(), 1.0f, 1e-4);
    src->Pause();
    // Half a second passes while paused and must not count.
    world.Step(0.5f);
    EXPECT_NEAR(src->time(), 1.0f, 1e-4);
    src->Play();  // continues where it paused
    // From 1.0 another 1.5 seconds would reach 2.5, past the end of the clip, so the source stops
    // itself and holds at 2.0.
    for (int i = 0; i < 15; ++i) world.Step(0.1f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 2.0f) << "a finished clip stays at its end";
    // Stop rewinds to the start, where Pause kept the position.
    src->Stop();
    EXPECT_EQ(src->time(), 0.0f);

    src->loop = true;
    src->Play();
    // 25 steps make 2.5 seconds; looping takes off the clip's 2.0 and leaves 0.5. The tolerance
    // absorbs the rounding from adding 0.1 so often.
    for (int i = 0; i < 25; ++i) world.Step(0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-3);
}

TEST_F(AudioSourceTest, VolumeMuteSeekAndOneShots) {
    auto* src = Node::Create("sfx")->AddComponent<AudioSource>();
    // Volume is limited to 1, and the seek to 5.0 below is limited to the clip's length in the
    // same way.
    src->SetVolume(1.5f);
    EXPECT_EQ(src->volume(), 1.0f);
    src->SetMute(true);
    EXPECT_EQ(src->EffectiveVolume(), 0.0f);
    src->SetClip(AudioClips::Load("tone"));
    src->SetTime(5.0f);
    EXPECT_FLOAT_EQ(src->time(), 2.0f);
    src->PlayOneShot(AudioClips::Load("tone"));
    src->PlayOneShot(AudioClips::Load("tone"));
    // Both shots count although they share a clip, so a new one does not replace the one before.
    // No frame runs in between that could finish them.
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
    // Nothing else links the image and the player: sharing this node is enough for the frames to
    // appear.
    Node* n = Node::Create("ad");
    auto* img = n->AddComponent<Image>();
    auto* v = n->AddComponent<VideoPlayer>();
    ASSERT_TRUE(v->LoadFrames("Ads/Legend"));
    EXPECT_FALSE(v->LoadFrames("Ads/None"));
    // Loads the good folder again, so the playback below does not depend on what the failed load
    // left behind.
    ASSERT_TRUE(v->LoadFrames("Ads/Legend"));
    // At 10 frames a second each 0.1 step moves on one frame: the first step shows index 1, the
    // second index 2, and the third reaches the end and raises the event once.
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
    // Stop puts the first frame back on the image.
    EXPECT_EQ(img->sprite, v->frames[0]);
}

}  // namespace
