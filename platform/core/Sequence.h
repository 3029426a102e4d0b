#pragma once
// Timed sequences: C++20 coroutines resumed by the engine loop. Starting one
// runs it synchronously up to its first wait.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct SequenceState;

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;  // set when the sequence is started
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // co_await Other(): runs the other sequence as a nested part of this one
    // (stopping the outer one stops it too) and continues when it is done.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// Refers to a started sequence; co_await on it waits until it has finished or stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : s_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<SequenceState> State() const { return s_.lock(); }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Sequence::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<SequenceState> s_;
};

// co_await WaitSeconds(2): resumes on the first frame on which 2 s of frame time
// have passed since the wait began (never on the frame it began).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame, after the Update pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Other, Async };

struct SequenceState : std::enable_shared_from_this<SequenceState> {
    Sequence::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<void> ownerToken;  // the owner's ObjectToken, to know it still exists
    WaitKind wait = WaitKind::None;
    std::int64_t resumeAtMicros = 0;
    int waitFrame = 0;
    int running = 0;
    bool stopped = false;
    bool finished = false;
    std::shared_ptr<SequenceState> nested;              // child run by co_await Sequence
    std::vector<std::weak_ptr<SequenceState>> waiters;  // resumed when this one ends
};

// Drives every started sequence. One exists per engine loop (World).
class Scheduler {
public:
    ~Scheduler();
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(const std::shared_ptr<SequenceState>& s);
    void StopAll(const Component* owner);
    int CountFor(const Component* owner) const;

    // Engine loop phases.
    void ResumeTimedAndNextFrame();
    void ResumeEndOfFrame();

    // Resumes a suspended sequence now (async completion, a finished sequence's waiters).
    void Resume(const std::shared_ptr<SequenceState>& s);
    std::shared_ptr<SequenceState> StateOf(Sequence::Handle h) const;

private:
    std::shared_ptr<SequenceState> Launch(Component* owner, Sequence::Handle h);
    void Finish(const std::shared_ptr<SequenceState>& s);
    void DestroyFrame(SequenceState& s);
    void Compact();
    std::vector<std::shared_ptr<SequenceState>> all_;
    // How many entries of all_ each owner has: most components never start a
    // sequence, and destroying thousands of them must not walk all_ each time.
    std::unordered_map<const Component*, std::size_t> owned_;
    friend class Sequence;
};

}  // namespace engine
