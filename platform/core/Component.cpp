/*
 * Links a component to the current World: switching it on or off activates or deactivates it
 * there, and its sequences run in the World's scheduler with the component as owner. Each path
 * copes with having no World.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() {
    if (World* w = World::Current()) w->Sequences().StopAll(this);
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (node_) node_->MarkLayoutDirty();
    World* w = World::Current();
    // Before Awake only the flag is stored.
    if (!w || !node_ || !awoken_) return;
    // Under an inactive node the component stays inactive, with the flag kept.
    if (e && node_->activeInHierarchy()) w->Activate(this);
    if (!e) w->Deactivate(this);
}

SequenceHandle Component::StartSequence(Sequence seq) {
    World* w = World::Current();
    if (!w) {
        Log::Error("[Sequence] no engine loop is running; the sequence was not started");
        return {};
    }
    if (IsDestroyed() || !node_ || !node_->activeInHierarchy()) {
        Log::Warning("[Sequence] '{}' is inactive; the sequence was not started", node_ ? node_->name : "?");
        return {};
    }
    return w->Sequences().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& h) {
    auto s = h.State();
    // A handle owned by another component is ignored.
    if (!s || s->owner != this) return;
    if (World* w = World::Current()) w->Sequences().Stop(s);
}

void Component::StopAllSequences() {
    if (World* w = World::Current()) w->Sequences().StopAll(this);
}

}  // namespace engine
