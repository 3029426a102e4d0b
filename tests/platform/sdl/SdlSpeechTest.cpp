// The read-aloud voice: espeak-ng's Mandarin voice turns a chat line into sound on its own thread,
// the main thread plays it when it is ready, and a key press cuts what was being said.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/io/TempFolder.h"
#include "platform/sdl/SdlSpeech.h"

using namespace engine;

namespace {

// What the fake sink received: the sounds handed over for playing, in order, and how often it was
// told to stop.
struct Played {
    std::vector<SdlSpeech::Wav> wavs;
    int stops = 0;
};

// The callbacks hold a reference to `p`, so it must outlive the speech object that owns the sink.
// `playing` answers false every time, so a recorded sound counts as finished at once.
SdlSpeech::Sink Recorder(Played& p) {
    SdlSpeech::Sink sink;
    sink.play = [&p](const SdlSpeech::Wav& w) { p.wavs.push_back(w); };
    sink.playing = [] { return false; };
    sink.stop = [&p] { ++p.stops; };
    return sink;
}

// Updates as the main thread does until `n` pieces of speech were played or ten seconds passed.
void PlayUntil(SdlSpeech& s, const Played& p, std::size_t n) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running out of time is not reported here, so callers check the number of sounds themselves.
    while (p.wavs.size() < n && std::chrono::steady_clock::now() < end) {
        s.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, or 22050. The top byte is
// widened to unsigned before the shift, since 0x80 or more shifted by 24 would not fit an int. The
// caller makes sure that `at + 3` is inside the sound.
std::uint32_t Le32(const SdlSpeech::Wav& w, std::size_t at) {
    return w[at] | (w[at + 1] << 8) | (w[at + 2] << 16) | (static_cast<std::uint32_t>(w[at + 3]) << 24);
}

}  // namespace

TEST(SdlSpeechTest, AChatLineIsSpokenInMandarinAsAPlayableWav) {
    Played played;
    auto speech = SdlSpeech::Open(Recorder(played));
    if (!speech) GTEST_SKIP() << "espeak-ng is not installed";
    speech->Speak("小美：今晚谁点夜宵？我请客。", false);
    PlayUntil(*speech, played, 1);
    ASSERT_TRUE(speech->Available()) << "espeak-ng's Mandarin voice (cmn) must load";
    ASSERT_EQ(played.wavs.size(), 1u);
    const SdlSpeech::Wav& wav = played.wavs[0];
    // The fixed offsets below rely on a 44-byte header, with the sample rate at 24 and the data
    // size at 40.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    const std::uint32_t rate = Le32(wav, 24);
    const std::uint32_t bytes = Le32(wav, 40);
    EXPECT_EQ(bytes, wav.size() - 44);
    // Mono 16-bit sound takes two bytes a sample, so 88200 bytes at 22050 Hz last 2 seconds.
    const double seconds = static_cast<double>(bytes) / 2.0 / rate;
    EXPECT_GT(seconds, 1.0) << "a dozen syllables take more than a second";
    EXPECT_LT(seconds, 8.0);
    double sum = 0;
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
        // The cast brings back the sign: FF FF is 65535 as an int and -1 as a sample.
        const auto s = static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8));
        sum += static_cast<double>(s) * s;
    }
    // Root mean square: the sum of squares over the number of samples, which is half the bytes.
    EXPECT_GT(std::sqrt(sum / (bytes / 2.0)), 500.0) << "the voice is heard, not silence";

    // The same file as a player would record it: SDL reads it back as the mixer will.
    TempFolder dir;
    const std::string file = dir.path() + "/line.wav";
    // The unnamed stream closes at the end of this statement, so the file is complete before SDL
    // opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &format, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(len, bytes);
    SDL_FreeWAV(buf);
}

TEST(SdlSpeechTest, ReadingOnRequestCutsWhatWasSaidAndWhatWaited) {
    Played played;
    auto speech = SdlSpeech::Open(Recorder(played));
    if (!speech) GTEST_SKIP() << "espeak-ng is not installed";
    for (int i = 0; i < 6; ++i) speech->Speak("第" + std::to_string(i + 1) + "条消息，很长很长的一条消息。", false);
    speech->Speak("继续游戏", true);
    // No Update has run yet, so the stop must have come by the time Speak returned.
    EXPECT_GE(played.stops, 1) << "what was sounding stops at once";
    PlayUntil(*speech, played, 1);
    // PlayUntil returns at the first sound; the wait and one more Update give a leftover line the
    // chance to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    speech->Update();
    ASSERT_EQ(played.wavs.size(), 1u) << "only the line asked for is spoken, the waiting ones are dropped";
    const double seconds = static_cast<double>(played.wavs[0].size() - 44) / 2.0 / Le32(played.wavs[0], 24);
    EXPECT_LT(seconds, 2.0) << "it is the four syllables of 继续游戏";
}
