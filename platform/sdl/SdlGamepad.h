#pragma once
// Game pads through SDL's game controller API: pads plugged in before or
// while playing are opened, unplugged ones closed; their buttons and the left
// stick arrive in the input queue as the pad's keys (the stick as the d-pad).
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <vector>

#include "platform/input/InputQueue.h"

namespace engine {

class SdlGamepad {
public:
    SdlGamepad() = default;
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Starts SDL's controller support; the pads already plugged in arrive as events.
    void Open();
    // Turns a controller event into pad keys; false for any other event.
    bool Handle(const SDL_Event& e, InputQueue& queue);
    int Count() const { return static_cast<int>(pads_.size()); }

private:
    void Stick(int axis, Sint16 value, InputQueue& queue);

    std::vector<SDL_GameController*> pads_;
    bool open_ = false;
    int stick_[2] = {0, 0};  // -1, 0 or +1 on x and y
};

}  // namespace engine
