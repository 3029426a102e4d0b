#pragma once
// State of the act-1 game; the clock only spends time while it is Playing.
#include <string_view>

enum class GameState { MainMenu = 0, Playing = 1, Paused = 2, GameOver = 3 };

constexpr std::string_view ToString(GameState s) {
    switch (s) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::GameOver:
            return "GameOver";
    }
    return "Unknown";
}
