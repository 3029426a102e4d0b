/*
 * Runs coroutines in steps, each tracked by a shared SequenceState. Launch ties a coroutine to its
 * state, and Resume runs it until it suspends again; the awaited object has by then noted in the
 * state what it waits for. The two frame phases resume those whose wait is over, while sequences
 * waiting for another one are resumed by its Finish. Finished entries stay in all_ until Compact
 * removes them at the end of a phase.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Async.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {
namespace {

SequenceState* StateOfHandle(Sequence::Handle h) {
    return h ? h.promise().state : nullptr;
}

Scheduler* CurrentScheduler() {
    World* w = World::Current();
    return w ? &w->Sequences() : nullptr;
}

}  // namespace

// Returning normally sends the coroutine to its final suspend point, so Resume sees it as done and
// its waiters go on. They are not told of the exception.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("[Sequence] a timed sequence ended with an exception: {}", e.what());
    } catch (...) {
        Log::Error("[Sequence] a timed sequence ended with an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();  // never started
}

// Returning false lets the outer sequence go on at once, as when the child ends without waiting.
// The child gets the same owner, so StopAll reaches both.
bool Sequence::await_suspend(Handle outer) {
    Scheduler* sched = CurrentScheduler();
    SequenceState* outerState = StateOfHandle(outer);
    if (!sched || !outerState) return false;
    std::shared_ptr<SequenceState> o = sched->StateOf(outer);
    std::shared_ptr<SequenceState> child = sched->Launch(outerState->owner, Release());
    // Set before the child first runs, so that stopping the outer sequence during that run stops
    // the child too.
    o->nested = child;
    sched->Resume(child);
    if (child->finished) {
        o->nested.reset();
        return o->stopped;  // a stopped outer suspends so the driver can release it
    }
    child->waiters.push_back(o);
    o->wait = WaitKind::Other;
    return true;
}

bool SequenceHandle::IsRunning() const {
    auto s = s_.lock();
    return s && !s->finished;
}

void SequenceHandle::await_suspend(Sequence::Handle waiter) const {
    Scheduler* sched = CurrentScheduler();
    auto target = s_.lock();
    auto w = sched ? sched->StateOf(waiter) : nullptr;
    if (!target || !w) return;
    target->waiters.push_back(w);
    w->wait = WaitKind::Other;
}

// A wait of 0.25 s begun at 1000000 is due at 1250000 microseconds. waitFrame holds back even a
// zero or negative wait until a later frame, and a non-finite length counts as zero.
void WaitSeconds::await_suspend(Sequence::Handle h) const {
    SequenceState* s = StateOfHandle(h);
    if (!s) return;
    s->wait = WaitKind::Seconds;
    const double secs = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
    s->resumeAtMicros = Time::timeMicros() + std::llround(secs * 1e6);
    s->waitFrame = Time::frameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    SequenceState* s = StateOfHandle(h);
    if (!s) return;
    s->wait = WaitKind::NextFrame;
    s->waitFrame = Time::frameCount();
}

void EndOfFrame::await_suspend(Sequence::Handle h) const {
    SequenceState* s = StateOfHandle(h);
    if (!s) return;
    s->wait = WaitKind::EndOfFrame;
    s->waitFrame = Time::frameCount();
}

Scheduler::~Scheduler() {
    for (auto& s : all_) DestroyFrame(*s);
}

// Only registers the coroutine; the caller must Resume it. The promise holds a raw pointer to the
// state, while all_ keeps the state alive.
std::shared_ptr<SequenceState> Scheduler::Launch(Component* owner, Sequence::Handle h) {
    auto s = std::make_shared<SequenceState>();
    s->handle = h;
    s->owner = owner;
    if (owner) s->ownerToken = owner->Token();
    h.promise().state = s.get();
    all_.push_back(s);
    ++owned_[owner];
    return s;
}

SequenceHandle Scheduler::Start(Component* owner, Sequence seq) {
    if (!seq.Valid()) return {};
    auto s = Launch(owner, seq.Release());
    Resume(s);
    return SequenceHandle(s);
}

std::shared_ptr<SequenceState> Scheduler::StateOf(Sequence::Handle h) const {
    SequenceState* raw = StateOfHandle(h);
    return raw ? raw->shared_from_this() : nullptr;
}

// Resuming a coroutine that is already running is undefined, hence the running test. The old wait
// is cleared first, because the coroutine records its next one before resume() returns.
void Scheduler::Resume(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->stopped || s->finished || s->running > 0 || !s->handle) return;
    s->wait = WaitKind::None;
    s->nested.reset();
    ++s->running;
    s->handle.resume();
    --s->running;
    if (s->handle.done() || s->stopped) Finish(s);
}

void Scheduler::Finish(const std::shared_ptr<SequenceState>& s) {
    if (s->finished) return;
    // Set before the frame is destroyed, so that destructors of the coroutine's locals that call
    // Stop or Resume on it find nothing to do.
    s->finished = true;
    DestroyFrame(*s);
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& w : waiters)
        if (auto ws = w.lock()) Resume(ws);
}

void Scheduler::Stop(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->finished || s->stopped) return;
    // Must precede stopping the nested child: the child's Finish resumes its waiters, and this
    // flag keeps the outer sequence from running on.
    s->stopped = true;
    if (s->nested) Stop(s->nested);
    if (s->running > 0) return;  // released by Resume once it suspends
    Finish(s);
}

void Scheduler::StopAll(const Component* owner) {
    if (!owned_.count(owner)) return;
    // Collected first, because Stop can resume waiters that start new sequences and so grow all_
    // during the walk.
    std::vector<std::shared_ptr<SequenceState>> mine;
    for (auto& s : all_)
        if (s->owner == owner && !s->finished) mine.push_back(s);
    for (auto& s : mine) Stop(s);
}

int Scheduler::CountFor(const Component* owner) const {
    if (!owned_.count(owner)) return 0;
    return static_cast<int>(std::count_if(all_.begin(), all_.end(), [&](const std::shared_ptr<SequenceState>& s) {
        return s->owner == owner && !s->finished;
    }));
}

void Scheduler::DestroyFrame(SequenceState& s) {
    if (!s.handle) return;
    Sequence::Handle h = s.handle;
    s.handle = {};
    h.destroy();
}

void Scheduler::ResumeTimedAndNextFrame() {
    // Resumed sequences may launch others into all_, so the loop walks a copy. A NextFrame wait
    // begun in frame 10 is skipped in frame 10 and resumed in 11.
    const auto snapshot = all_;
    const std::int64_t now = Time::timeMicros();
    const int frame = Time::frameCount();
    for (auto& s : snapshot) {
        if (s->finished || s->stopped || frame <= s->waitFrame) continue;
        if ((s->wait == WaitKind::Seconds && now >= s->resumeAtMicros) || s->wait == WaitKind::NextFrame) Resume(s);
    }
    Compact();
}

// A sequence that awaits EndOfFrame again while being resumed here is not visited twice, so it
// waits for the next frame's end.
void Scheduler::ResumeEndOfFrame() {
    std::vector<std::shared_ptr<SequenceState>> due;
    for (auto& s : all_)
        if (!s->finished && s->wait == WaitKind::EndOfFrame) due.push_back(s);
    for (auto& s : due)
        if (s->wait == WaitKind::EndOfFrame) Resume(s);
    Compact();
}

// Entries leave all_ and the owner counts drop together, or StopAll could skip an owner that still
// has sequences. The owner pointer serves only as a key, as the component may be gone.
void Scheduler::Compact() {
    std::erase_if(all_, [this](const std::shared_ptr<SequenceState>& s) {
        if (!s->finished) return false;
        if (auto it = owned_.find(s->owner); it != owned_.end() && --it->second == 0) owned_.erase(it);
        return true;
    });
}

namespace detail {

bool PostToLaterFrame(std::function<void()> fn) {
    World* w = World::Current();
    if (!w) return false;
    w->PostToLaterFrame(std::move(fn));
    return true;
}

void ResumeWaiters(std::vector<std::weak_ptr<SequenceState>>& waiters) {
    // Moved out first, so a sequence that waits again on the same list joins a fresh one.
    auto list = std::move(waiters);
    waiters.clear();
    Scheduler* sched = CurrentScheduler();
    if (!sched) return;
    for (auto& w : list)
        if (auto s = w.lock()) sched->Resume(s);
}

void AddWaiter(std::vector<std::weak_ptr<SequenceState>>& waiters, Sequence::Handle h) {
    Scheduler* sched = CurrentScheduler();
    auto s = sched ? sched->StateOf(h) : nullptr;
    if (!s) return;
    s->wait = WaitKind::Async;
    waiters.push_back(s);
}

}  // namespace detail
}  // namespace engine
