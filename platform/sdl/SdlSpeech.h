#pragma once
// The read-aloud voice through espeak-ng and its Mandarin voice, opened at run time like the
// mixer, so the game starts and plays without it. The library runs on a thread of its own (it
// keeps global state and synthesises slower than a frame); finished speech comes back as a WAV
// file image that the main thread plays.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/Speech.h"

namespace engine {

class SdlSpeech : public SpeechBackend {
public:
    using Wav = std::vector<std::uint8_t>;
    // Where finished speech goes, on the main thread, and whether it is still sounding.
    struct Sink {
        std::function<void(const Wav&)> play;
        std::function<bool()> playing;
        std::function<void()> stop;
    };

    // Null (and a log line) when libespeak-ng is not installed. Its data and the voice are
    // loaded on the speaking thread; Available turns false if they cannot be.
    static std::shared_ptr<SdlSpeech> Open(Sink sink);
    ~SdlSpeech() override;
    SdlSpeech(const SdlSpeech&) = delete;
    SdlSpeech& operator=(const SdlSpeech&) = delete;

    bool Available() const override { return !failed_; }
    void Speak(const std::string& text, bool interrupt) override;
    void Stop() override;
    void Update() override;

    // A WAV file image of 16-bit mono samples at `rate`.
    static Wav MakeWav(const std::vector<std::int16_t>& samples, int rate);

private:
    explicit SdlSpeech(Sink sink);
    void Run();

    Sink sink_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> waiting_;  // to synthesise
    std::deque<Wav> ready_;            // synthesised, to play
    bool quit_ = false;
    std::atomic<bool> failed_{false};
    // Raised by an interrupt: speech being synthesised for an older generation is dropped.
    std::atomic<unsigned> generation_{0};
};

}  // namespace engine
