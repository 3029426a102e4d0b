#pragma once
// What a pointer event tells the component that receives it.
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Node;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;         // screen position, pixels
    Vector2 delta;            // movement since the last event, screen pixels
    Vector2 pressPosition;    // where the press began
    Node* pressed = nullptr;  // node that received the down event, if any
    Node* hovered = nullptr;  // topmost node under the pointer that takes hits
    bool dragging = false;
};

// Which pointer hooks a component wants to receive (a bit set).
enum PointerEvents : std::uint32_t {
    kPointerNone = 0,
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kPointerBeginDrag = 1u << 5,
    kPointerDrag = 1u << 6,
    kPointerEndDrag = 1u << 7,
    kPointerScroll = 1u << 8,
};

}  // namespace engine
