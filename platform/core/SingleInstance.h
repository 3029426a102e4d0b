#pragma once
// Single instance of a manager: the first one claims `Instance`; a later one
// destroys its own object at once. Use as a CRTP base next to Component.
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // Null when there is none (or it has been destroyed).
    static T* Instance() { return instance_.get(); }

protected:
    // Call first thing in Awake. False when another instance exists: this
    // object is then destroyed and the caller must stop.
    bool ClaimInstance(bool keepAcrossScenes) {
        T* self = static_cast<T*>(this);
        T* existing = instance_.get();
        if (existing && existing != self) {
            Destroy(self->node());
            return false;
        }
        instance_ = self;
        if (keepAcrossScenes)
            if (World* w = World::Current()) w->KeepAcrossScenes(self->node());
        return true;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace engine
