#include "scenes/StoryFacts.h"

#include "apps/BattlefieldQueueSystem.h"
#include "platform/core/Component.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

namespace scenes::story_facts {

void Set(const std::string& name, const std::string& value) {
    EventManager* story = EventManager::Instance();
    // Unchanged values are not written again: every write is logged and raised to listeners.
    if (story && story->GetGameVariable<std::string>(name, std::string()) != value) story->SetGameVariable(name, value);
}

std::string Get(const std::string& name) {
    const EventManager* story = EventManager::Instance();
    return story ? story->GetGameVariable<std::string>(name, std::string()) : std::string();
}

namespace {

class MarkReadOnEnable : public engine::Component {
public:
    std::string variable;
    void OnEnable() override { Set(variable, "是"); }
};

}  // namespace

void MarkReadWhenShown(engine::Node* mailWindow, const std::string& windowName) {
    if (!mailWindow) return;
    // Added while the window is hidden, so building the desk marks nothing.
    const bool shown = mailWindow->activeSelf();
    mailWindow->SetActive(false);
    mailWindow->AddComponent<MarkReadOnEnable>()->variable = kReadPrefix + windowName;
    mailWindow->SetActive(shown);
}

namespace {

// The queue raises nothing when its number drops (only when the units after 0 begin), so it is read each frame.
class QueueWatch : public engine::Component {
public:
    engine::Ref<BattlefieldQueueSystem> queue;
    void Update() override {
        const BattlefieldQueueSystem* q = queue.get();
        if (!q) return;
        const int ahead = q->GetCurrentQueueNumber();
        if (ahead != last_ || Get(kQueueCount).empty()) Set(kQueueCount, std::to_string(ahead));
        if (ahead == 0 && Get(kQueue).empty()) Set(kQueue, "排到了");
        last_ = ahead;
    }

private:
    int last_ = -1;
};

}  // namespace

void WatchQueue(BattlefieldQueueSystem& queue) {
    queue.node()->AddComponent<QueueWatch>()->queue = &queue;
    queue.OnQueueFinished.Add([] { Set(kQueue, "黑屏"); });
}

namespace {

// Read each frame rather than on the answer notification, which comes before the log counts the answer; a
// loaded log's count is taken over the same way.
class WorkLogWatch : public engine::Component {
public:
    engine::Ref<LogSystem_TableBased> log;
    void Update() override {
        const LogSystem_TableBased* l = log.get();
        if (!l) return;
        const std::size_t answered = l->AnsweredQuestions().size();
        if (answered != last_ || Get(kWorkLog).empty()) Set(kWorkLog, std::to_string(answered));
        last_ = answered;
    }

private:
    std::size_t last_ = static_cast<std::size_t>(-1);
};

}  // namespace

void WatchWorkLog(LogSystem_TableBased& log) {
    log.node()->AddComponent<WorkLogWatch>()->log = &log;
}

}  // namespace scenes::story_facts
