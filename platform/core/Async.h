#pragma once
// A load or request that completes on a later frame; awaitable from a sequence.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Sequence.h"

namespace engine {

namespace detail {
// Runs `fn` on a later frame of the current engine loop; false when there is no loop.
bool PostToLaterFrame(std::function<void()> fn);
void ResumeWaiters(std::vector<std::weak_ptr<SequenceState>>& waiters);
void AddWaiter(std::vector<std::weak_ptr<SequenceState>>& waiters, Sequence::Handle h);
}  // namespace detail

template <class T>
class AsyncOperation {
public:
    // Runs `work` on a later frame of the engine loop (or at once when no engine loop exists).
    static AsyncOperation Run(std::function<T()> work) {
        AsyncOperation op;
        auto shared = op.s_;
        auto complete = [shared, work = std::move(work)]() {
            shared->value.emplace(work());
            shared->done = true;
            detail::ResumeWaiters(shared->waiters);
        };
        if (!detail::PostToLaterFrame(complete)) complete();
        return op;
    }

    bool IsDone() const { return s_->done; }
    const T& Value() const { return *s_->value; }
    float progress() const { return s_->done ? 1.0f : 0.0f; }

    bool await_ready() const { return s_->done; }
    void await_suspend(Sequence::Handle h) const { detail::AddWaiter(s_->waiters, h); }
    T await_resume() const { return *s_->value; }

private:
    struct Shared {
        bool done = false;
        std::optional<T> value;
        std::vector<std::weak_ptr<SequenceState>> waiters;
    };
    AsyncOperation() : s_(std::make_shared<Shared>()) {}
    std::shared_ptr<Shared> s_;
};

}  // namespace engine
