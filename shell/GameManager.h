#pragma once
// Holds the act-1 game state and asks the story to start when act 1 begins.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "shell/GameState.h"

class TimeManager;

class GameManager : public engine::Component, public engine::SingleInstance<GameManager> {
public:
    // Configurable; an unset one is taken from the components of this object.
    // The event manager and the achievement system are found by what they offer
    // (IEventTrigger, IAchievementUnlocker), since they live above this folder.
    engine::Ref<TimeManager> timeManager;
    engine::Ref<engine::Component> eventManager;
    engine::Ref<engine::Component> achievementSystem;

    void ChangeGameState(GameState newState);
    GameState GetCurrentState() const { return currentState_; }

    // Any work log / chat exposing `engine::Event<int> OnCorrectAnswer` /
    // `OnMessageSent` (running counts) plugs in here; null is ignored.
    template <class LogSystemT>
    void BindLogSystemEvents(LogSystemT* logSystem) {
        BindCorrectAnswerCount(logSystem ? &logSystem->OnCorrectAnswer : nullptr);
    }
    template <class ChatSystemT>
    void BindChatSystemEvents(ChatSystemT* chatSystem) {
        BindSentMessageCount(chatSystem ? &chatSystem->OnMessageSent : nullptr);
    }
    void BindCorrectAnswerCount(engine::Event<int>* onCorrectAnswer);
    void BindSentMessageCount(engine::Event<int>* onMessageSent);

    void Awake() override;
    void Start() override;

private:
    GameState currentState_ = GameState::Playing;

    void UnlockIfReached(int count, const char* achievementID);
};
