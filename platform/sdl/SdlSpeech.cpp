#include "platform/sdl/SdlSpeech.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The few parts of espeak-ng's interface the voice uses, as its header declares them; the
// header is not needed to build, only the library to speak.
struct EspeakEvent {
    int type;
    unsigned int uniqueIdentifier;
    int textPosition;
    int length;
    int audioPosition;
    int sample;
    void* userData;
    union {
        int number;
        const char* name;
        char string[8];
    } id;
};
using SynthCallback = int(short*, int, EspeakEvent*);
constexpr int kOutputSynchronous = 2;
constexpr int kInitialiseDontExit = 0x8000;  // a missing data folder must not end the game
constexpr unsigned kCharsUtf8 = 1;
constexpr int kPosCharacter = 1;
constexpr int kParameterRate = 1;
constexpr int kRate = 185;  // words a minute: a little quicker than its default, as players of the voice prefer

struct Espeak {
    int (*Initialize)(int output, int bufferMs, const char* path, int options) = nullptr;
    void (*SetSynthCallback)(SynthCallback* callback) = nullptr;
    int (*SetVoiceByName)(const char* name) = nullptr;
    int (*SetParameter)(int parameter, int value, int relative) = nullptr;
    int (*Synth)(const void* text, std::size_t size, unsigned position, int positionType, unsigned endPosition,
                 unsigned flags, unsigned* uniqueIdentifier, void* userData) = nullptr;
};

Espeak es;
void* g_library = nullptr;  // never unloaded: its thread-local state outlives a closed voice

template <typename F>
bool Bind(void* lib, const char* name, F& slot) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return slot != nullptr;
}

bool LoadEspeak() {
    if (g_library) return true;
    const char* const names[] = {"libespeak-ng.so.1", "libespeak-ng.so"};
    void* lib = nullptr;
    for (const char* name : names)
        if ((lib = SDL_LoadObject(name))) break;
    if (!lib) return false;
    Espeak e;
    bool ok = Bind(lib, "espeak_Initialize", e.Initialize);
    ok = Bind(lib, "espeak_SetSynthCallback", e.SetSynthCallback) && ok;
    ok = Bind(lib, "espeak_SetVoiceByName", e.SetVoiceByName) && ok;
    ok = Bind(lib, "espeak_SetParameter", e.SetParameter) && ok;
    ok = Bind(lib, "espeak_Synth", e.Synth) && ok;
    if (!ok) {
        SDL_UnloadObject(lib);
        return false;
    }
    es = e;
    g_library = lib;
    return true;
}

// What the synthesis callback fills; it runs on the speaking thread only.
struct Synthesis {
    std::vector<std::int16_t> samples;
    const std::atomic<unsigned>* generation = nullptr;
    unsigned started = 0;
};
thread_local Synthesis* t_synthesis = nullptr;

int OnSamples(short* wav, int count, EspeakEvent* /*events*/) {
    Synthesis* s = t_synthesis;
    if (!s) return 1;
    if (s->generation->load() != s->started) return 1;  // interrupted: stop synthesising
    if (wav && count > 0) s->samples.insert(s->samples.end(), wav, wav + count);
    return 0;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Chat and the work log can add lines faster than they are read: beyond this many, the oldest
// waiting line is dropped, so the voice stays with what is on screen.
constexpr std::size_t kWaitingKept = 4;

}  // namespace

SdlSpeech::Wav SdlSpeech::MakeWav(const std::vector<std::int16_t>& samples, int rate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    Wav out;
    out.reserve(44 + bytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, bytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::shared_ptr<SdlSpeech> SdlSpeech::Open(Sink sink) {
    if (!LoadEspeak()) {
        Log::Info("No read-aloud voice: libespeak-ng is not installed (package espeak-ng)");
        return nullptr;
    }
    std::shared_ptr<SdlSpeech> speech(new SdlSpeech(std::move(sink)));
    speech->thread_ = std::thread([s = speech.get()] { s->Run(); });
    return speech;
}

SdlSpeech::SdlSpeech(Sink sink) : sink_(std::move(sink)) {}

SdlSpeech::~SdlSpeech() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.clear();
    }
    ++generation_;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (sink_.stop) sink_.stop();
}

void SdlSpeech::Speak(const std::string& text, bool interrupt) {
    if (failed_ || text.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (interrupt) {
            waiting_.clear();
            ready_.clear();
            ++generation_;
        }
        waiting_.push_back(text);
        while (waiting_.size() > kWaitingKept) waiting_.pop_front();
    }
    if (interrupt && sink_.stop) sink_.stop();
    wake_.notify_one();
}

void SdlSpeech::Stop() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        ready_.clear();
        ++generation_;
    }
    if (sink_.stop) sink_.stop();
}

void SdlSpeech::Update() {
    if (sink_.playing && sink_.playing()) return;
    Wav next;
    {
        std::lock_guard lock(mutex_);
        if (ready_.empty()) return;
        next = std::move(ready_.front());
        ready_.pop_front();
    }
    if (sink_.play) sink_.play(next);
}

namespace {

// The library is started once for the process and never terminated: espeak_Terminate waits for a
// thread of its own that synchronous mode never starts, and would hang the game's exit. Only one
// voice speaks at a time, so its state is used from one thread at a time.
int StartEspeak() {
    static std::mutex once;
    static int rate = 0;
    static bool tried = false;
    std::lock_guard lock(once);
    if (tried) return rate;
    tried = true;
    rate = es.Initialize(kOutputSynchronous, 0, nullptr, kInitialiseDontExit);
    if (rate > 0 && es.SetVoiceByName("cmn") != 0) rate = 0;
    if (rate <= 0) return rate = 0;
    es.SetParameter(kParameterRate, kRate, 0);
    es.SetSynthCallback(&OnSamples);
    return rate;
}

}  // namespace

void SdlSpeech::Run() {
    const int rate = StartEspeak();
    if (rate <= 0) {
        Log::Warning("The read-aloud voice cannot start: espeak-ng's data or its Mandarin voice (cmn) is missing");
        failed_ = true;
        return;
    }
    for (;;) {
        std::string text;
        unsigned started = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
            if (quit_) break;
            text = std::move(waiting_.front());
            waiting_.pop_front();
            started = generation_.load();
        }
        Synthesis s;
        s.generation = &generation_;
        s.started = started;
        t_synthesis = &s;
        es.Synth(text.c_str(), text.size() + 1, 0, kPosCharacter, 0, kCharsUtf8, nullptr, nullptr);
        t_synthesis = nullptr;
        if (s.samples.empty()) continue;
        std::lock_guard lock(mutex_);
        if (generation_.load() == started && !quit_) ready_.push_back(MakeWav(s.samples, rate));
    }
}

}  // namespace engine
