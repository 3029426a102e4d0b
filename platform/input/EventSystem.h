#pragma once
// Routes the frame's queued input: keys into Input, pointer events to the
// components under the pointer. Each pointer event goes to the nearest node,
// from the topmost element hit upwards, that has a component asking for it
// (PointerMask); every such component on that node receives it.
//
// - Enter and exit follow the chain of nodes under the pointer: moving onto a
//   child keeps its ancestors entered, so a panel with buttons inside stays
//   hovered while the pointer is on its buttons.
// - Click: the release lands on the same click handler as the press and no
//   drag happened in between.
// - Drag: starts once the pointer has moved dragThreshold pixels from the
//   press, or on the first movement when the press has no click handler (so a
//   window or a slider follows the pointer at once). The first drag event
//   carries the whole movement since the press, so the drag deltas add up to
//   the pointer's movement. A press handler other than the drag handler gets
//   its pointer-up when the drag starts.
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/FocusManager.h"
#include "platform/input/InputQueue.h"

namespace engine {

class Canvas;
class Component;
class Node;
struct PointerEventData;

struct RaycastHit {
    Node* node = nullptr;
    Component* element = nullptr;  // the component that took the hit (a graphic)
    const Canvas* canvas = nullptr;
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The last one created that still exists.
    static EventSystem* Current();

    InputQueue& Queue() { return queue_; }
    float dragThreshold = 5;  // screen pixels

    // Consumes the queue; install as World::routeInput. The keyboard and pad
    // focus answers its keys after the queue has been read.
    void RouteInput();
    FocusManager& Focus() { return focus_; }

    // Every element under the point that takes pointer hits, front to back.
    // A scroll view's list entry is taken to lie inside its own rectangle:
    // nothing below an entry is hit where the entry is not.
    static std::vector<RaycastHit> RaycastAll(Vector2 screenPoint);
    // The topmost element under the point that takes pointer hits; null when none.
    static Node* TopElementAt(Vector2 screenPoint);
    bool IsPointerOverElement(int pointerId = 0) const;
    // Topmost element under the pointer as of the last routing; null when none.
    Node* HoveredElement(int pointerId = 0) const;
    bool IsDragging(int pointerId = 0) const;

private:
    struct Pointer {
        int id = 0;
        bool known = false;  // position known and hovering
        Vector2 position;
        Vector2 delta;
        Ref<Node> top;
        std::vector<Ref<Node>> hovered;  // top element and its ancestors
        bool down = false;
        Vector2 pressPosition;
        Vector2 lastDragPosition;
        Ref<Node> pressNode, clickNode, dragNode;
        bool eligibleForClick = false;
        bool dragging = false;
    };

    void MoveTo(Pointer& p, Vector2 position);
    void UpdateHover(Pointer& p);
    void Press(Pointer& p);
    void Release(Pointer& p);
    void Drag(Pointer& p);
    void Leave(Pointer& p);
    PointerEventData Data(const Pointer& p) const;

    InputQueue queue_;
    FocusManager focus_;
    std::map<int, Pointer> pointers_;
    EventSystem* previous_ = nullptr;
};

}  // namespace engine
