#pragma once
// Base of everything that lives in the scene tree, and the weak handle to it.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it. `destroyed` turns true as
// soon as the object is destroyed (even though its memory lives until the end
// of the frame); `alive` turns false when the memory is gone.
struct ObjectToken {
    bool destroyed = false;
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<ObjectToken>()) {}
    virtual ~Object() {
        token_->destroyed = true;
        token_->alive = false;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return token_->destroyed; }
    const std::shared_ptr<ObjectToken>& Token() const { return token_; }

    // Engine only: the object reads as null from now on.
    void MarkDestroyed() { token_->destroyed = true; }

private:
    std::shared_ptr<ObjectToken> token_;
};

// Weak handle: reads as null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    // Implicit on purpose: a handle is assigned, compared and passed where a
    // pointer would be (`Ref<Button> b = node->GetComponent<Button>()`, `ref = nullptr`).
    Ref(std::nullptr_t) {}                                    // NOLINT(google-explicit-constructor): see above
    Ref(T* p) : token_(p ? p->Token() : nullptr), ptr_(p) {}  // NOLINT(google-explicit-constructor): see above
    // A handle to a derived class converts to one to its base, as the pointers do.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)  // NOLINT(google-explicit-constructor): see above
        : Ref(o.get()) {}

    T* get() const { return token_ && !token_->destroyed ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

private:
    std::shared_ptr<ObjectToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
