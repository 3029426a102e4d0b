#pragma once
// Raw input waiting for the next frame, in arrival order. The window backend
// and the tests fill the same queue; the event system empties it at the start
// of a frame. Positions are screen pixels, y downwards.
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, PointerLeave, Scroll, KeyDown, KeyUp };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;
    Vector2 position;
    float amount = 0;  // scroll steps, positive = away from the player (shows what is above)
    Key key = Key::None;
};

class InputQueue {
public:
    void PointerDown(Vector2 position, int pointerId = 0) { Push({InputEventType::PointerDown, pointerId, position}); }
    void PointerMove(Vector2 position, int pointerId = 0) { Push({InputEventType::PointerMove, pointerId, position}); }
    void PointerUp(Vector2 position, int pointerId = 0) { Push({InputEventType::PointerUp, pointerId, position}); }
    // The pointer left the window, or a finger was lifted: hover ends.
    void PointerLeave(int pointerId = 0) { Push({InputEventType::PointerLeave, pointerId, {}}); }
    void Scroll(Vector2 position, float amount, int pointerId = 0) {
        Push({InputEventType::Scroll, pointerId, position, amount});
    }
    void KeyDown(Key key) { Push({InputEventType::KeyDown, 0, {}, 0, key}); }
    void KeyUp(Key key) { Push({InputEventType::KeyUp, 0, {}, 0, key}); }

    void Push(const InputEvent& e) { events_.push_back(e); }
    std::vector<InputEvent> TakeAll() {
        std::vector<InputEvent> out;
        out.swap(events_);
        return out;
    }
    bool Empty() const { return events_.empty(); }
    void Clear() { events_.clear(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
