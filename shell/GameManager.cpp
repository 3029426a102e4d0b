/*
 * Tracks the act's state, starts the story and turns running counts into achievements. Awake
 * claims the single instance and fills unset references from components on the same node; Start
 * then fires the GameStart event through the one that offers IEventTrigger. The bound count
 * handlers look up the current instance at each call instead of capturing this object.
 */
#include "shell/GameManager.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "shell/IAchievementUnlocker.h"
#include "shell/IEventTrigger.h"
#include "shell/TimeManager.h"

using engine::Log;

namespace {

// Returns the first live component that also implements the interface, or null. The result is kept
// as a Component, so callers cast it to the interface again when they use it.
template <class Interface>
engine::Component* FindOffering(const engine::Node* node) {
    for (const auto& c : node->components())
        if (!c->IsDestroyed() && dynamic_cast<Interface*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace

void GameManager::Awake() {
    if (!ClaimInstance(true)) return;
    if (!timeManager) timeManager = GetComponent<TimeManager>();
    if (!eventManager) eventManager = FindOffering<IEventTrigger>(node());
    if (!achievementSystem) achievementSystem = FindOffering<IAchievementUnlocker>(node());
    Log::Info("所有管理器初始化完成");
}

void GameManager::Start() {
    currentState_ = GameState::Playing;
    Log::Info("游戏开始！当前时间：22:00");
    if (auto* events = dynamic_cast<IEventTrigger*>(eventManager.get())) events->TriggerEvent("GameStart");
    Log::Info("游戏系统事件绑定准备就绪");
}

void GameManager::ChangeGameState(GameState newState) {
    currentState_ = newState;
    Log::Info("游戏状态切换为：{0}", ToString(newState));
}

void GameManager::BindCorrectAnswerCount(engine::Event<int>* onCorrectAnswer) {
    if (!onCorrectAnswer) return;
    // The manager in charge when the count arrives: a scene's builder may bind before the single
    // instance is settled, and the work log may outlive the manager it was bound on.
    onCorrectAnswer->Add([](int count) {
        Log::Info("日志成就进度：{0}/10", count);
        if (GameManager* game = Instance()) game->UnlockIfReached(count, "log_master");
    });
}

void GameManager::BindSentMessageCount(engine::Event<int>* onMessageSent) {
    if (!onMessageSent) return;
    onMessageSent->Add([](int count) {
        Log::Info("水群成就进度：{0}/10", count);
        if (GameManager* game = Instance()) game->UnlockIfReached(count, "chat_master");
    });
}

// A count of 9 does nothing, while 10 and each higher count pass the request on. With no
// achievement system the cast gives null and the count is ignored.
void GameManager::UnlockIfReached(int count, const char* achievementID) {
    if (count < 10) return;
    if (auto* achievements = dynamic_cast<IAchievementUnlocker*>(achievementSystem.get()))
        achievements->UnlockAchievement(achievementID);
}
