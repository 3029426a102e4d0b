#pragma once
// Keeps the story's presentations across a save: what was on screen (the dialog
// being read, the main-god popup) and what waited behind it go into the save as
// a story variable, and come back, in order, once that save is loaded, so a
// lead-in read before saving still leads to its popup after the load.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace SaveSystem {
class SaveManager;
}

namespace scenes {

class PresentationKeeper : public engine::Component {
public:
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    engine::Sequence RestoreAfterLoad();

    engine::Ref<SaveSystem::SaveManager> saves_;
    engine::EventToken collectToken_, loadToken_;
};

}  // namespace scenes
