/*
 * Turns queued input events into pointer hooks on UI components, and passes key and pointer state
 * on to Input. RouteInput drains the queue and keeps one Pointer record per pointer id; apart from
 * a leave, a pointer event first moves the pointer and refreshes its hover, and then press, drag,
 * release or scroll work from the element found there. Hooks receive a PointerEventData snapshot
 * made by Data. Nodes are remembered as Ref between events because a hook may destroy them. Focus
 * hears of each press as it happens and is routed once at the end.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatch.h"
#include "platform/ui/UiTraversal.h"

namespace engine {
namespace {

using pointer_dispatch::FindHandler;
using pointer_dispatch::Send;

EventSystem* g_current = nullptr;

// One lookup with this mask picks a single node for the whole drag, so begin, drag and end go to
// the same place.
constexpr std::uint32_t kAnyDrag = kPointerBeginDrag | kPointerDrag | kPointerEndDrag;

bool Contains(const std::vector<Ref<Node>>& list, const Node* n) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.get() == n; });
}

}  // namespace

EventSystem::EventSystem() : previous_(g_current) {
    g_current = this;
    Input::Reset();
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

namespace {
// Calls hit(RaycastHit) for every element under the point, front to back,
// until it returns false.
template <class F>
void Raycast(Vector2 point, F&& hit) {
    // In this callback, returning true means continue with the element behind. The first live
    // component that takes hits stands for its node, so a node yields at most one hit.
    UiTraversal::HitOrder(point, [&](const UiNodeVisit& v) {
        if (!v.blocksRaycasts) return true;
        if (v.clip && !v.clip->Contains(point)) return true;
        if (!v.screen.Bounds().Contains(point)) return true;
        for (auto& c : v.node->components()) {
            if (c->IsDestroyed() || !c->TakesPointerHits()) continue;
            return hit(RaycastHit{v.node, c.get(), v.canvas});
        }
        return true;
    });
}

// The topmost element under the point; null when none.
Node* TopHit(Vector2 point) {
    Node* top = nullptr;
    Raycast(point, [&](const RaycastHit& h) {
        top = h.node;
        return false;
    });
    return top;
}
}  // namespace

Node* EventSystem::TopElementAt(Vector2 point) {
    return TopHit(point);
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 point) {
    std::vector<RaycastHit> hits;
    Raycast(point, [&](const RaycastHit& h) {
        hits.push_back(h);
        return true;
    });
    return hits;
}

bool EventSystem::IsPointerOverElement(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Tests afresh at the last known position, so it reflects elements moved since input was
    // routed; HoveredElement returns what the last routing found. A pointer that has left is over
    // nothing.
    return it != pointers_.end() && it->second.known && TopHit(it->second.position) != nullptr;
}

Node* EventSystem::HoveredElement(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.top.get();
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.dragging;
}

PointerEventData EventSystem::Data(const Pointer& p) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = p.delta;
    d.pressPosition = p.pressPosition;
    // Falls back to the click node when no node took the press, or when a drag has already sent
    // the press node its up.
    d.pressed = p.pressNode ? p.pressNode.get() : p.clickNode.get();
    d.hovered = p.top.get();
    d.dragging = p.dragging;
    return d;
}

void EventSystem::MoveTo(Pointer& p, Vector2 position) {
    // A pointer seen for the first time has no movement: first at (400, 300) gives a zero delta,
    // then (410, 300) gives (10, 0). A held pointer that left and came back is still measured from
    // its last position, so its drag loses no distance.
    p.delta = p.known || p.down ? position - p.position : Vector2{};
    p.position = position;
    p.known = true;
    Input::PointerMoved(position);
    UpdateHover(p);
}

// Compares the chain from the top element up to the root with the previous one and notifies only
// the difference. Moving from A to B inside panel P changes [A, P] to [B, P]: A gets exit, B gets
// enter and P hears nothing. Exits come before enters.
void EventSystem::UpdateHover(Pointer& p) {
    Node* top = TopHit(p.position);
    p.top = top;
    std::vector<Ref<Node>> chain;
    for (Node* n = top; n && !n->IsRoot(); n = n->parent()) chain.emplace_back(n);
    const PointerEventData d = Data(p);
    const std::vector<Ref<Node>> old = std::move(p.hovered);
    // Stored before any hook runs, so a hook that asks already sees the new hover; the exit data
    // too names the new top element.
    p.hovered = chain;
    for (const Ref<Node>& r : old)
        if (Node* n = r.get(); n && !Contains(chain, n))
            Send(n, kPointerExit, [&](Component& c) { c.OnPointerExit(d); });
    for (const Ref<Node>& r : chain)
        if (Node* n = r.get(); n && !Contains(old, n))
            Send(n, kPointerEnter, [&](Component& c) { c.OnPointerEnter(d); });
}

// Relies on MoveTo having just refreshed p.top. The three handlers are chosen here and kept for
// the whole gesture, wherever the pointer goes, and they may be different nodes.
void EventSystem::Press(Pointer& p) {
    p.down = true;
    p.pressPosition = p.lastDragPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    Node* hit = p.top.get();
    p.pressNode = FindHandler(hit, kPointerDown);
    p.clickNode = FindHandler(hit, kPointerClick);
    p.dragNode = FindHandler(hit, kAnyDrag);
    Input::PointerPressed(p.position);
    focus_.PointerPressed(hit);
    const PointerEventData d = Data(p);
    Send(p.pressNode.get(), kPointerDown, [&](Component& c) { c.OnPointerDown(d); });
}

void EventSystem::Drag(Pointer& p) {
    if (!p.down || !p.dragNode) return;
    if (!p.dragging) {
        const Vector2 moved = p.position - p.pressPosition;
        const float dist2 = moved.x * moved.x + moved.y * moved.y;
        // A press that could become a click must travel dragThreshold first; without a click node
        // any movement starts the drag. The squares are compared to avoid a root: with a threshold
        // of 10, a move of (6, 8) gives 100 >= 100 and starts.
        const bool start = p.clickNode ? dist2 >= dragThreshold * dragThreshold : dist2 > 0;
        if (!start) return;
        p.dragging = true;
        // Once a drag begins, this press can no longer end as a click.
        p.eligibleForClick = false;
        PointerEventData begin = Data(p);
        // Measured from the press, so distance covered below the threshold is not lost. With a
        // threshold of 10 and moves from x = 0 to 4 to 12, both the begin and the first drag
        // report 12, not 8.
        begin.delta = p.position - p.lastDragPosition;
        Send(p.dragNode.get(), kPointerBeginDrag, [&](Component& c) { c.OnBeginDrag(begin); });
        if (Node* press = p.pressNode.get(); press && press != p.dragNode.get()) {
            const PointerEventData up = Data(p);
            // The press handler gets its up now so that it does not stay pressed during another
            // node's drag; clearing the field keeps Release from sending a second one.
            p.pressNode = nullptr;
            Send(press, kPointerUp, [&](Component& c) { c.OnPointerUp(up); });
        }
    }
    PointerEventData d = Data(p);
    d.delta = p.position - p.lastDragPosition;
    p.lastDragPosition = p.position;
    Send(p.dragNode.get(), kPointerDrag, [&](Component& c) { c.OnDrag(d); });
}

void EventSystem::Release(Pointer& p) {
    if (!p.down) return;
    Input::PointerReleased(p.position);
    const PointerEventData d = Data(p);
    Node* press = p.pressNode.get();
    Node* click = p.clickNode.get();
    Node* drag = p.dragging ? p.dragNode.get() : nullptr;
    // A click needs that no drag began and that the release finds the same click handler as the
    // press did. Sliding off and back still clicks if no drag started.
    const bool clickOk = p.eligibleForClick && click && FindHandler(p.top.get(), kPointerClick) == click;
    // The gesture's state is cleared before the hooks, which therefore find the pointer already
    // up; they work from the copies taken above.
    p.down = p.dragging = p.eligibleForClick = false;
    p.pressNode = p.clickNode = p.dragNode = nullptr;
    PointerEventData after = d;
    after.dragging = false;
    Send(press, kPointerUp, [&](Component& c) { c.OnPointerUp(after); });
    if (clickOk) Send(click, kPointerClick, [&](Component& c) { c.OnPointerClick(after); });
    if (drag) Send(drag, kPointerEndDrag, [&](Component& c) { c.OnEndDrag(after); });
}

// Ends the hover but not the press: down and the chosen handlers stay, so a release arriving later
// still reaches the pressed node. The data is taken before top is cleared, so the exit still names
// the last hovered element.
void EventSystem::Leave(Pointer& p) {
    const PointerEventData d = Data(p);
    const std::vector<Ref<Node>> old = std::move(p.hovered);
    p.hovered.clear();
    p.top = nullptr;
    p.known = false;
    for (const Ref<Node>& r : old)
        if (Node* n = r.get()) Send(n, kPointerExit, [&](Component& c) { c.OnPointerExit(d); });
}

void EventSystem::RouteInput() {
    Input::BeginFrame();
    // Events queued by hooks during this pass are not in this list and wait for the next call.
    const std::vector<InputEvent> events = queue_.TakeAll();
    for (std::size_t k = 0; k < events.size(); ++k) {
        const InputEvent& e = events[k];
        // Only the last of a run of moves matters: hover and drag deltas come
        // out the same, and each move costs a hit test.
        if (e.type == InputEventType::PointerMove && k + 1 < events.size() &&
            events[k + 1].type == InputEventType::PointerMove && events[k + 1].pointerId == e.pointerId)
            continue;
        switch (e.type) {
            case InputEventType::KeyDown:
                Input::KeyPressed(e.key);
                continue;
            case InputEventType::KeyUp:
                Input::KeyReleased(e.key);
                continue;
            default:
                break;
        }
        // Key events have already continued the loop, so they create no pointer record.
        Pointer& p = pointers_[e.pointerId];
        p.id = e.pointerId;
        switch (e.type) {
            case InputEventType::PointerMove:
                MoveTo(p, e.position);
                // A move that goes nowhere sends no OnDrag.
                if (p.delta != Vector2{}) Drag(p);
                break;
            case InputEventType::PointerDown:
                // The old press ends at the last position seen, before the new one moves the
                // pointer.
                if (p.down) Release(p);  // a lost release: finish the old press first
                MoveTo(p, e.position);
                Press(p);
                break;
            case InputEventType::PointerUp:
                MoveTo(p, e.position);
                // The release may lie beyond the last move; that final stretch is delivered as a
                // drag first, and it can still start a drag and so cancel the click.
                if (p.delta != Vector2{}) Drag(p);
                Release(p);
                break;
            case InputEventType::PointerLeave:
                Leave(p);
                break;
            case InputEventType::Scroll: {
                // Moves first, so the scroll goes to what lies under the event's own position.
                MoveTo(p, e.position);
                Node* target = FindHandler(p.top.get(), kPointerScroll);
                const PointerEventData d = Data(p);
                const float amount = e.amount;
                Send(target, kPointerScroll, [&](Component& c) { c.OnScroll(d, amount); });
                break;
            }
            default:
                break;
        }
    }
    // Things move and appear under a resting pointer too.
    for (auto& [id, p] : pointers_)
        if (p.known) {
            // Enter and exit sent from here come from elements moving, so they must not repeat the
            // last event's movement.
            p.delta = {};
            UpdateHover(p);
        }
    focus_.Route();
}

}  // namespace engine
