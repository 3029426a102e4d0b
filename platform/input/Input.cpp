/*
 * Keeps one process-wide snapshot of the keys and the pointer, which the event calls write and the
 * getters read. BeginFrame has to come before the frame's events, because it clears the down and
 * up flags that those events then set. Held keys, the pointer's position and the last device carry
 * over from frame to frame.
 */
#include "platform/input/Input.h"

#include <bitset>

namespace engine {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

struct State {
    std::bitset<kKeys> held, down, up;
    bool pointerDown = false;  // this frame
    bool pointerHeld = false;
    Vector2 pointer;
    InputDevice device = InputDevice::Pointer;
    int pads = 0;
};
State g_state;

// A value outside the enum falls to slot 0, which KeyPressed and KeyReleased refuse to set, so it
// reads as not pressed instead of indexing past the bitsets.
std::size_t Index(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeys ? i : 0;
}
}  // namespace

bool Input::GetKeyDown(Key key) {
    return key != Key::None && g_state.down[Index(key)];
}
bool Input::GetKey(Key key) {
    return key != Key::None && g_state.held[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return key != Key::None && g_state.up[Index(key)];
}
bool Input::anyKeyDown() {
    return g_state.down.any() || g_state.pointerDown;
}
Vector2 Input::pointerPosition() {
    return g_state.pointer;
}
bool Input::pointerHeld() {
    return g_state.pointerHeld;
}

void Input::Consume(Key key) {
    // The held flag stays, so GetKey still answers true and a system repeat cannot bring the press
    // back.
    if (key != Key::None) g_state.down[Index(key)] = false;
}
InputDevice Input::lastDevice() {
    return g_state.device;
}
int Input::padCount() {
    return g_state.pads;
}
void Input::SetPadCount(int count) {
    g_state.pads = count < 0 ? 0 : count;
    // Without this the last device would stay Pad after the last pad is unplugged.
    if (g_state.pads == 0 && g_state.device == InputDevice::Pad) g_state.device = InputDevice::Keyboard;
}
bool Input::UsingPad() {
    return g_state.pads > 0 && g_state.device == InputDevice::Pad;
}

void Input::BeginFrame() {
    g_state.down.reset();
    g_state.up.reset();
    g_state.pointerDown = false;
}

void Input::KeyPressed(Key key) {
    const std::size_t i = Index(key);
    if (i == 0) return;
    // Key repeat from the system is not a new press.
    if (!g_state.held[i]) g_state.down[i] = true;
    g_state.device = IsPadKey(key) ? InputDevice::Pad : InputDevice::Keyboard;
    g_state.held[i] = true;
}

void Input::KeyReleased(Key key) {
    const std::size_t i = Index(key);
    if (i == 0) return;
    g_state.held[i] = false;
    // The down flag is left alone: a tap that starts and ends within one frame shows as both down
    // and up.
    g_state.up[i] = true;
}

void Input::PointerPressed(Vector2 position) {
    g_state.pointer = position;
    g_state.device = InputDevice::Pointer;
    g_state.pointerDown = true;
    g_state.pointerHeld = true;
}

void Input::PointerReleased(Vector2 position) {
    g_state.pointer = position;
    g_state.pointerHeld = false;
}

void Input::PointerMoved(Vector2 position) {
    g_state.pointer = position;
}

void Input::Reset() {
    g_state = State{};
}

}  // namespace engine
