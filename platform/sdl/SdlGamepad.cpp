/*
 * Turns SDL game controller events into key presses and releases in the engine's input queue. Open
 * starts SDL's controller subsystem; Handle then takes one event at a time, sending buttons
 * through PadKey and the left stick through Stick, and its result tells whether the event was a
 * controller one. The stick raises the same keys as the directional pad, and its state is kept per
 * axis, not per pad, so all connected pads share it.
 */
#include "platform/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

// The stick counts as pushed past half way and as let go below a third, so a
// thumb resting near the edge does not flicker between the two.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 10000;

Key PadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return Key::None;
    }
}

}  // namespace

// The pads are closed while the subsystem still runs; quitting it first would leave their pointers
// stale. SDL counts subsystem starts, so only a successful Open is undone.
SdlGamepad::~SdlGamepad() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A repeated call does nothing, which keeps one start for the destructor's one quit. After a
// failure open_ stays false, so a later call tries again.
void SdlGamepad::Open() {
    if (open_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("No game pad support: {}", SDL_GetError());
        return;
    }
    open_ = true;
}

// Keeps -1, 0 or 1 per axis and queues keys only when that changes. Rising to 17000 presses the
// plus key, falling to 12000 meets none of the three tests and holds it, and 9000 releases it.
void SdlGamepad::Stick(int axis, Sint16 value, InputQueue& queue) {
    const int v = value;
    int& was = stick_[axis];
    int now = was;
    if (v >= kStickPress) now = 1;
    if (v <= -kStickPress) now = -1;
    if (v > -kStickRelease && v < kStickRelease) now = 0;
    if (now == was) return;
    const Key minus = axis == 0 ? Key::PadLeft : Key::PadUp;
    const Key plus = axis == 0 ? Key::PadRight : Key::PadDown;
    // The old direction is released before the new one is pressed, since one event can jump from
    // -20000 to 20000 without passing the centre.
    if (was != 0) queue.KeyUp(was < 0 ? minus : plus);
    if (now != 0) queue.KeyDown(now < 0 ? minus : plus);
    was = now;
}

bool SdlGamepad::Handle(const SDL_Event& e, InputQueue& queue) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Log::Warning("A game pad could not be opened: {}", SDL_GetError());
                return true;
            }
            // SDL returns the same pointer for a controller that is already open, so the list
            // holds it once.
            if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) pads_.push_back(pad);
            Log::Info("Game pad connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
            Input::SetPadCount(Count());
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A removal event carries the joystick's instance id, whereas an added event carries a
            // device index, so the pad is found by asking each open one for its id.
            const auto gone = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which;
            });
            if (gone != pads_.end()) {
                SDL_GameControllerClose(*gone);
                pads_.erase(gone);
                Log::Info("Game pad disconnected");
            }
            // A stick held at the moment of unplugging lets go.
            for (int axis = 0; axis < 2; ++axis) Stick(axis, 0, queue);
            Input::SetPadCount(Count());
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key k = PadKey(e.cbutton.button);
            // Unmapped buttons queue nothing but still count as handled.
            if (k == Key::None) return true;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                queue.KeyDown(k);
            else
                queue.KeyUp(k);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Other axes, such as the right stick and triggers, are consumed without effect.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(0, e.caxis.value, queue);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(1, e.caxis.value, queue);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
