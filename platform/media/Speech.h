#pragma once
// Reading the game's text aloud, for players who cannot read it easily. The game
// announces what appears (a chat line, a dialog, a question, a tip); the backend
// speaks it. Off until the player turns it on. Nothing here ever waits for the
// voice: a backend synthesises on its own thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Whether a voice can be heard at all (the speech library and its Chinese voice are installed).
    virtual bool Available() const { return false; }
    // Queues text; interrupt cuts what is being said and drops what waits.
    virtual void Speak(const std::string& /*text*/, bool /*interrupt*/) {}
    virtual void Stop() {}
    // Once a frame on the main thread: plays what has been synthesised.
    virtual void Update() {}
};

class Speech {
public:
    // Installs a backend (null: none, nothing is heard).
    static void Install(std::shared_ptr<SpeechBackend> backend);
    static bool Available();
    static void SetEnabled(bool on);
    static bool Enabled();
    // New text on screen: spoken when the voice is on, after what is being said.
    static void Announce(const std::string& text);
    // The player asked for it (a key): spoken at once, cutting what was being said, even
    // with the voice off, as long as one is available.
    static void Read(const std::string& text);
    // Reads the last announced or read text again (a key, when nothing has focus).
    static void ReadAgain();
    static void Update();

    // The text as it is spoken: markup tags dropped, runs of spaces and line breaks made one.
    static std::string Spoken(const std::string& text);
    // What was announced or read since the last call, in order, whether or not a backend spoke it
    // (tests and the headless game).
    static std::vector<std::string> TakeHeard();
};

}  // namespace engine
