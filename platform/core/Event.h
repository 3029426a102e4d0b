#pragma once
// Listener list: listeners run synchronously in subscription order. Adding or
// removing while the list is being raised is safe: a removed listener is not
// called any more, an added one waits for the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    EventToken Add(Listener fn) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->fn = std::move(fn);
        entries_.push_back(e);
        return EventToken{e->id};
    }

    // Returns false when the token is unknown (already removed or foreign).
    bool Remove(EventToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == token.id && !(*it)->removed) {
                (*it)->removed = true;
                if (invoking_ == 0) entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) e->removed = true;
        if (invoking_ == 0) entries_.clear();
    }

    void Invoke(Args... args) {
        ++invoking_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            std::shared_ptr<Entry> e = entries_[i];  // keeps the callable alive while it runs
            if (!e->removed && e->fn) e->fn(args...);
        }
        if (--invoking_ == 0) {
            std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        }
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        std::uint64_t id = 0;
        Listener fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
