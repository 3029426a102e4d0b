#pragma once
// What the keyboard and pointer did, as of the current frame. The event
// system updates it when it routes the frame's input; "down" and "up" hold
// only during the frame in which the key went down or up.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace engine {

// What the player last played with: the hints on screen follow it.
enum class InputDevice { Pointer, Keyboard, Pad };

class Input {
public:
    static bool GetKeyDown(Key key);  // pressed this frame
    static bool GetKey(Key key);      // held
    static bool GetKeyUp(Key key);    // released this frame
    // A key or a pointer went down this frame.
    static bool anyKeyDown();
    static Vector2 pointerPosition();  // screen pixels, last known
    static bool pointerHeld();

    // A press someone has answered is taken out of this frame, so the screen
    // under a focused button does not also read it.
    static void Consume(Key key);
    static InputDevice lastDevice();
    // Pads plugged in (the window backend counts them).
    static int padCount();
    static void SetPadCount(int count);
    // A pad is plugged in and was the last thing used: show its buttons.
    static bool UsingPad();

    // Event system only.
    static void BeginFrame();
    static void KeyPressed(Key key);
    static void KeyReleased(Key key);
    static void PointerPressed(Vector2 position);
    static void PointerReleased(Vector2 position);
    static void PointerMoved(Vector2 position);
    static void Reset();
};

}  // namespace engine
