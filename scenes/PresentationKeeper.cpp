/*
 * Writes the presentation queue into a save as text and restores it after a successful load,
 * through two subscriptions to the save manager. Update calls Subscribe every frame, so the hooks
 * follow a manager that appears late or is replaced.
 */
#include "scenes/PresentationKeeper.h"

#include <string>

#include "SaveSystem/SaveManager.h"
#include "platform/core/Log.h"
#include "story/EventManager.h"
#include "story/PresentationQueue.h"

namespace scenes {

void PresentationKeeper::Update() {
    Subscribe();
}

void PresentationKeeper::Subscribe() {
    SaveSystem::SaveManager* saves = SaveSystem::SaveManager::Instance();
    if (saves == saves_.get()) return;
    // OnDestroy doubles as the unsubscribe step: the old manager's hooks must go before saves_ and
    // the tokens are overwritten.
    OnDestroy();
    saves_ = saves;
    if (!saves) return;
    collectToken_ = saves->OnSaveCollected.Add([](SaveSystem::GameSaveData& data) {
        // Without a queue an empty list is written, so the variable does not keep an older one.
        const PresentationQueue* queue = PresentationQueue::Instance();
        const auto items = queue ? queue->Snapshot() : std::vector<PresentationQueue::Item>{};
        data.eventData.SetVariable<std::string>(PresentationQueue::kSaveVariable, PresentationQueue::ToText(items));
    });
    engine::Ref<PresentationKeeper> self(this);
    loadToken_ = saves->OnLoadCompleted.Add([self](int, bool ok) {
        if (ok && self) self->StartSequence(self->RestoreAfterLoad());
    });
}

void PresentationKeeper::OnDestroy() {
    if (SaveSystem::SaveManager* saves = saves_.get()) {
        saves->OnSaveCollected.Remove(collectToken_);
        saves->OnLoadCompleted.Remove(loadToken_);
    }
    saves_.reset();
}

engine::Sequence PresentationKeeper::RestoreAfterLoad() {
    // The load's own clean-up (it closes what the fresh desk opened at start-up) runs first.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Looked up after the waits, so the instances are those alive at the time of the restore.
    const EventManager* story = EventManager::Instance();
    PresentationQueue* queue = PresentationQueue::Instance();
    if (!story || !queue) co_return;
    const auto items =
        PresentationQueue::FromText(story->GetGameVariable<std::string>(PresentationQueue::kSaveVariable, "[]"));
    if (items.empty()) co_return;
    engine::Log::Info("[EventSystem] 恢复存档时屏幕上的 {0} 项剧情提示", items.size());
    queue->Restore(items);
}

}  // namespace scenes
