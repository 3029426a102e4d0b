#pragma once
// The application as a whole: ending it, its data folder, and the platform's
// pause and quit notifications.
#include <string>

namespace engine {

class Application {
public:
    // Asks the engine loop to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    static const std::string& persistentDataPath();

    // Called by the backend (minimised / restored, window closed); passed on
    // to every component of the current world, if there is one.
    static void NotifyPause(bool paused);
    static void NotifyQuit();

private:
    static inline bool quitRequested_ = false;
};

}  // namespace engine
