#include "platform/media/Speech.h"

#include <cstddef>
#include <utility>

namespace engine {

namespace {

struct State {
    std::shared_ptr<SpeechBackend> backend;
    bool enabled = false;
    std::vector<std::string> heard;
    std::string last;
};

State& S() {
    static State s;
    return s;
}

// A test that never takes what it heard must not grow it without end.
constexpr std::size_t kHeardKept = 64;

void Keep(std::string text) {
    S().last = text;
    auto& heard = S().heard;
    if (heard.size() >= kHeardKept) heard.erase(heard.begin());
    heard.push_back(std::move(text));
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the tag opening at `at` ends ('>'), or npos when it is no tag: a tag is '<', maybe '/', a
// letter, then ASCII without spaces up to '>'.
std::size_t TagEnd(const std::string& text, std::size_t at) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size() || !IsLetter(static_cast<unsigned char>(text[i]))) return std::string::npos;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '>') return i;
        if (c >= 0x80 || IsSpace(c) || c == '<') return std::string::npos;
    }
    return std::string::npos;
}

}  // namespace

void Speech::Install(std::shared_ptr<SpeechBackend> backend) {
    if (S().backend) S().backend->Stop();
    S().backend = std::move(backend);
}

bool Speech::Available() {
    return S().backend && S().backend->Available();
}

void Speech::SetEnabled(bool on) {
    S().enabled = on;
    if (!on && S().backend) S().backend->Stop();
}

bool Speech::Enabled() {
    return S().enabled;
}

void Speech::Announce(const std::string& text) {
    if (!S().enabled) return;
    std::string spoken = Spoken(text);
    if (spoken.empty()) return;
    Keep(spoken);
    if (S().backend) S().backend->Speak(spoken, false);
}

void Speech::Read(const std::string& text) {
    std::string spoken = Spoken(text);
    if (spoken.empty()) return;
    Keep(spoken);
    if (S().backend) S().backend->Speak(spoken, true);
}

void Speech::ReadAgain() {
    if (!S().last.empty()) Read(S().last);
}

void Speech::Update() {
    if (S().backend) S().backend->Update();
}

std::string Speech::Spoken(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '<') {
            // Rich-text tags (<color=#...>, </b>) are for the eye; a '<' that starts none is read as written.
            const std::size_t close = TagEnd(text, i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> Speech::TakeHeard() {
    return std::exchange(S().heard, {});
}

}  // namespace engine
