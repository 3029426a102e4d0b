/*
 * Moves a keyboard and pad focus over the UI and lets it click, slide and drag without a pointer.
 * Route drives a frame: it checks the focus, handles moves, then activation, picking, cancel and
 * number keys, and draws the ring last. Moving, choosing and picking up work on a fresh Scan from
 * Collect, which lists what can be focused now and the groups it falls into, front to back; a null
 * group is the screen outside any FocusScope. While picked_ is set, focus_ stands on a drop area
 * instead of a clickable node, and scans gather drop areas.
 */
#include "platform/input/FocusManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTraversal.h"

namespace engine {
namespace {

// Frames between two looks for a window that came to the front.
constexpr int kScanFrames = 6;

using pointer_dispatch::FindHandler;
using pointer_dispatch::Send;

using pointer_dispatch::HasHandler;

// Focus and pick are held from one frame to the next, so the node may have been destroyed or
// hidden since. Null gives false, so a Ref's get() can be passed straight in.
bool Usable(const Node* n) {
    return n && !n->IsDestroyed() && n->activeInHierarchy();
}

// What the pointer could do with the node: click it, slide it, or (by keys) drag it.
bool Clickable(const Node* n) {
    // An enabled Focusable that is not focusable takes the node out before its other components
    // are looked at.
    if (const Focusable* f = n->GetComponent<Focusable>(); f && f->enabled() && !f->focusable) return false;
    bool any = false;
    bool refused = false;
    n->ForEachComponent<Selectable>([&](const Selectable* s) {
        if (!s->IsActiveAndEnabled()) return;
        // Refusal outweighs the rest: one active Selectable that is not interactable rejects the
        // node even if it also has a KeyboardDrag or a click handler. Inactive ones were skipped
        // above and count neither way.
        if (!s->IsInteractable()) refused = true;
        if (dynamic_cast<const Slider*>(s)) any = true;
    });
    if (refused) return false;
    if (any) return true;
    if (const KeyboardDrag* d = n->GetComponent<KeyboardDrag>(); d && d->enabled()) return true;
    return HasHandler(n, kPointerClick);
}

// The nearest active scope wins, so a scope nested in another keeps its nodes to itself. Null puts
// the node in the screen's own group.
FocusScope* ScopeOf(const Node* n) {
    for (const Node* p = n; p && !p->IsRoot(); p = p->parent())
        if (FocusScope* s = p->GetComponent<FocusScope>(); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

Vector2 Center(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Rows first, then left to right; centres within a few pixels share a row.
bool ReadingOrder(const Rect& a, const Rect& b) {
    // Fixed bands of 12 pixels, rather than the distance between the two, keep the order
    // transitive, as sorting requires. Centres at y 25 and 35 both fall in band 2 and compare by
    // x; 36 begins band 3.
    const float ay = std::floor(Center(a).y / 12), by = std::floor(Center(b).y / 12);
    if (ay != by) return ay < by;
    return Center(a).x < Center(b).x;
}

// Starts at the parent, so a scroll view is not its own container. The node must lie under the
// content: one beside it, inside the same view, would not move with the scrolling, and the search
// goes on outwards.
ScrollView* ScrollViewAbove(const Node* n) {
    for (const Node* p = n ? n->parent() : nullptr; p && !p->IsRoot(); p = p->parent())
        if (ScrollView* s = p->GetComponent<ScrollView>(); s && s->IsActiveAndEnabled() && s->content)
            if (n->IsDescendantOf(s->content.get())) return s;
    return nullptr;
}

// The list of choices the node is numbered in; null when none.
const NumberedChoices* ListOf(const Node* n) {
    // The nearest enabled list decides alone. With no choices named it takes in every node below
    // it; with names, a node not among them gets null and lists further out are not asked.
    for (const Node* p = n; p && !p->IsRoot(); p = p->parent()) {
        const NumberedChoices* list = p->GetComponent<NumberedChoices>();
        if (!list || !list->enabled()) continue;
        if (list->choices.empty()) return list;
        const bool named =
            std::any_of(list->choices.begin(), list->choices.end(), [&](const Ref<Node>& c) { return c.get() == n; });
        return named ? list : nullptr;
    }
    return nullptr;
}

// Press position and position are the same point, so the event reads as a press without movement.
PointerEventData DataAt(Node* node, Vector2 at) {
    PointerEventData d;
    d.pointerId = -1;  // not a real pointer
    d.position = d.pressPosition = at;
    d.pressed = node;
    d.hovered = node;
    return d;
}

}  // namespace

// ---- what can be focused ----

FocusManager::Scan FocusManager::Collect(bool dropAreas) const {
    Scan scan;
    const std::vector<UiNodeVisit> visits = UiTraversal::DrawOrder();
    const Vector2 screen = Canvas::ScreenSize();
    const Rect screenRect{0, 0, screen.x, screen.y};
    std::vector<std::pair<FocusScope*, int>> scopes;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const UiNodeVisit& v = visits[i];
        Node* n = v.node;
        // Noted before the tests below, since a scope whose own node is transparent or not
        // clickable can still hold candidates. The index in draw order serves as its depth: higher
        // is nearer the front.
        if (FocusScope* s = n->GetComponent<FocusScope>(); s && s->IsActiveAndEnabled())
            scopes.emplace_back(s, static_cast<int>(i));
        if (v.alpha <= 0.02f) continue;
        const bool wanted = dropAreas ? (n->GetComponent<DropArea>() != nullptr) : Clickable(n);
        if (!wanted) continue;
        // What counts is the part that shows. A node from y 90 to 130 clipped at 110 becomes 90 to
        // 110 and is hit-tested at 100, not at its full centre 110, which is the clip's edge.
        Rect r = v.screen.Bounds().Intersect(screenRect);
        if (v.clip) r = r.Intersect(*v.clip);
        if (r.width < 2 || r.height < 2) continue;
        // A drop area lies under the cards dropped on it; anything else must be where the pointer would land.
        if (!dropAreas) {
            if (!v.blocksRaycasts) continue;
            // The hit may be a child such as a label on a button, so descendants count as the node
            // itself. Any other hit means something covers it; this keeps buttons behind a window
            // out of the scan.
            const Node* top = EventSystem::TopElementAt(Center(r));
            if (!top || (top != n && !top->IsDescendantOf(n))) continue;
        }
        Candidate c;
        c.node = n;
        c.scope = ScopeOf(n);
        c.rect = r;
        if (const Focusable* f = n->GetComponent<Focusable>(); f && f->enabled()) c.order = f->order;
        scan.items.push_back(c);
    }
    // Groups front to back: scopes by how late their node is drawn, the screen's own group last.
    std::sort(scopes.begin(), scopes.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Scopes without a candidate are left out, so a group in the scan has at least one item and
    // FirstIn finds a node for it.
    for (const auto& s : scopes)
        if (std::any_of(scan.items.begin(), scan.items.end(), [&](const Candidate& c) { return c.scope == s.first; }))
            scan.groups.push_back(s);
    if (std::any_of(scan.items.begin(), scan.items.end(), [](const Candidate& c) { return c.scope == nullptr; }))
        scan.groups.emplace_back(nullptr, -1);
    // An explicit order goes before position on screen; within equal orders the reading order
    // decides, and remaining ties keep the draw order.
    std::stable_sort(scan.items.begin(), scan.items.end(), [](const Candidate& a, const Candidate& b) {
        if (a.order != b.order) return a.order < b.order;
        return ReadingOrder(a.rect, b.rect);
    });
    return scan;
}

// The result points into scan.items, so it is good only as long as that scan lives unchanged. A
// node that is covered, clipped away or no longer clickable is not found, even if it still exists.
const FocusManager::Candidate* FocusManager::Find(const Scan& scan, const Node* node) const {
    for (const Candidate& c : scan.items)
        if (c.node == node) return &c;
    return nullptr;
}

// A modal front group wins wherever the focus is; otherwise the focus's own group stays current
// even behind another window. Null means either the screen's group or an empty scan, so callers
// that care check the groups or items.
FocusScope* FocusManager::CurrentGroup(const Scan& scan) const {
    if (scan.groups.empty()) return nullptr;
    FocusScope* front = scan.groups.front().first;
    if (front && front->modal) return front;
    if (const Candidate* c = Find(scan, focus_.get())) return c->scope;
    return front;
}

// Keeps the scan's sorted order, which Next and Previous walk through. The pointers are into the
// scan, which has to outlive them.
std::vector<const FocusManager::Candidate*> FocusManager::InGroup(const Scan& scan, FocusScope* group) {
    std::vector<const Candidate*> out;
    for (const Candidate& c : scan.items)
        if (c.scope == group) out.push_back(&c);
    return out;
}

Node* FocusManager::Remembered(const Scan& scan, FocusScope* group) const {
    const Node* n = nullptr;
    if (!group)
        n = screenMemory_.get();
    else
        for (const auto& [scope, node] : memory_)
            if (scope.get() == group) n = node.get();
    // The memory is a hint: the node must be a candidate now and still belong to this group, or
    // the caller falls back to FirstIn.
    const Candidate* c = Find(scan, n);
    return c && c->scope == group ? c->node : nullptr;
}

// The scope's firstFocus is taken only if it can be focused now and belongs to this very scope,
// not to one nested inside it. Otherwise the first item in sorted order serves.
Node* FocusManager::FirstIn(const Scan& scan, FocusScope* group) const {
    if (group)
        if (const Candidate* c = Find(scan, group->firstFocus.get()); c && c->scope == group) return c->node;
    for (const Candidate& c : scan.items)
        if (c.scope == group) return c.node;
    return nullptr;
}

void FocusManager::Remember(FocusScope* group, Node* node) {
    if (!group) {
        screenMemory_ = node;
        return;
    }
    // Clears out entries whose scope reference has gone empty, so the list does not grow as
    // windows come and go.
    std::erase_if(memory_, [](const auto& m) { return !m.first; });
    for (auto& [scope, remembered] : memory_)
        if (scope.get() == group) {
            remembered = node;
            return;
        }
    memory_.emplace_back(group, node);
}

// ---- moving ----

void FocusManager::MoveTo(Node* node) {
    // Staying on the same node does nothing, so a list the user has scrolled away is not pulled
    // back. A null node clears the focus but leaves the groups' memories alone.
    if (node == focus_.get()) return;
    focus_ = node;
    if (node) {
        Remember(ScopeOf(node), node);
        ScrollIntoView(node);
    }
}

// Turns the ring on even when the node already has the focus, for instance after a click has
// hidden it. With null the focus is cleared and ShowRing hides the ring.
void FocusManager::Focus(Node* node) {
    visible_ = true;
    if (node != focus_.get()) MoveTo(node);
    ShowRing();
}

std::vector<Node*> FocusManager::FrontCandidates() {
    const Scan scan = Collect(picked_ != nullptr);
    std::vector<Node*> out;
    for (const Candidate* c : InGroup(scan, CurrentGroup(scan))) out.push_back(c->node);
    return out;
}

void FocusManager::PointerPressed(Node* node) {
    // A pointer press gives up a keyboard pick. The card has had no drag events by then, so there
    // is nothing to end.
    picked_ = nullptr;
    visible_ = false;
    if (FocusRing* ring = ring_.get()) ring->Hide();
    // Tab goes on from what was clicked.
    for (Node* n = node; n && !n->IsRoot(); n = n->parent())
        if (Clickable(n)) {
            // Set directly rather than through MoveTo, so a click does not scroll the list under
            // the pointer. If nothing up the chain is clickable, the old focus stays.
            focus_ = n;
            Remember(ScopeOf(n), n);
            return;
        }
}

bool FocusManager::Step(UiAction direction) {
    const Scan scan = Collect(picked_ != nullptr);
    // When the focus was lost or a new window took it, that move uses up the step; stepping on
    // from there would skip the element the user has yet to see focused.
    if (FollowFront(scan)) return true;
    FocusScope* group = CurrentGroup(scan);
    const std::vector<const Candidate*> items = InGroup(scan, group);
    if (items.empty()) return false;
    const Candidate* current = Find(scan, focus_.get());
    // Reached when a modal front group overrides the group the focus is in: the step brings the
    // focus into the modal one.
    if (!current || current->scope != group) {
        Node* first = Remembered(scan, group);
        if (!first) first = FirstIn(scan, group);
        MoveTo(first);
        return true;
    }
    if (direction == UiAction::Next || direction == UiAction::Previous) {
        const auto it = std::find(items.begin(), items.end(), current);
        const auto count = static_cast<std::ptrdiff_t>(items.size());
        std::ptrdiff_t i = it - items.begin();
        // Going back adds count - 1 instead of subtracting 1, because % of a negative number is
        // negative in C++. With four items, Previous from index 0 gives (0 + 3) % 4 = 3.
        i = (i + (direction == UiAction::Next ? 1 : count - 1)) % count;
        MoveTo(items[static_cast<std::size_t>(i)]->node);
        return true;
    }
    // The nearest element that way; one well off the line counts as further.
    const Vector2 from = Center(current->rect);
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate* c : items) {
        if (c == current) continue;
        const Vector2 to = Center(c->rect);
        float along = 0, across = 0;
        switch (direction) {
            case UiAction::Up:
                along = from.y - to.y;
                across = to.x - from.x;
                break;
            case UiAction::Down:
                along = to.y - from.y;
                across = to.x - from.x;
                break;
            case UiAction::Left:
                along = from.x - to.x;
                across = to.y - from.y;
                break;
            default:
                along = to.x - from.x;
                across = to.y - from.y;
                break;
        }
        // Must lie at least a pixel that way, which rules out neighbours in the same row or column
        // and everything behind.
        if (along < 1) continue;
        // Going down, an element 40 below and 30 aside scores 40 + 60 = 100 and loses to one 90
        // straight below. On equal scores the earlier in focus order is kept.
        const float score = along + 2 * std::fabs(across);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) {
        MoveTo(best->node);
        return true;
    }
    // At the edge of what shows of a list: the list moves instead.
    if (direction == UiAction::Up) return ScrollAlong(+1);
    if (direction == UiAction::Down) return ScrollAlong(-1);
    return false;
}

// The focus stays on its node while the content moves under it. The result tells whether the
// position changed, so at the end of the list the step reports false.
bool FocusManager::ScrollAlong(int direction) {
    ScrollView* view = ScrollViewAbove(focus_.get());
    if (!view || !view->vertical) return false;
    const float before = view->verticalNormalizedPosition();
    const Rect port = UiLayout::ScreenRect(view->Viewport());
    const float k = UiLayout::ScaleFactor(view->node());
    // Half a viewport a press, so the next entries come into sight with some context.
    const float steps = port.height / 2 / std::max(1.0f, k * view->scrollSensitivity);
    view->OnScroll(DataAt(view->node(), Center(port)), static_cast<float>(direction) * steps);
    return view->verticalNormalizedPosition() != before;
}

void FocusManager::ScrollIntoView(Node* node) {
    ScrollView* view = ScrollViewAbove(node);
    if (!view || !view->vertical) return;
    const Rect port = UiLayout::ScreenRect(view->Viewport());
    const Rect r = UiLayout::ScreenRect(node);
    float shift = 0;  // screen pixels the content moves down
    // A node taller than the viewport is aligned by its top, as it cannot fit. With a viewport
    // from 100 to 300, a node at 80 to 120 gives a shift of 20, and one at 290 to 330 gives -30.
    if (r.height >= port.height || r.y < port.y)
        shift = port.y - r.y;
    else if (r.Bottom() > port.Bottom())
        shift = port.Bottom() - r.Bottom();
    if (shift == 0) return;
    const float k = UiLayout::ScaleFactor(view->node());
    view->OnScroll(DataAt(view->node(), Center(port)), shift / std::max(1e-3f, k * view->scrollSensitivity));
}

bool FocusManager::CycleGroups(int direction, bool pages) {
    const Scan scan = Collect(false);
    FocusScope* group = CurrentGroup(scan);
    // Page keys turn the tabs of the current window, even a modal one. In a group without tabs
    // they fall through and change windows like the window keys.
    if (pages && group && group->cycleTabs) {
        group->cycleTabs(direction);
        return true;
    }
    // A modal window keeps the focus until it is gone.
    if (group && group->modal) return false;
    // A fixed round (the screen's group, then the scopes as they opened), so raising a window
    // does not change which comes next.
    std::vector<FocusScope*> round;
    if (std::any_of(scan.groups.begin(), scan.groups.end(), [](const auto& g) { return g.first == nullptr; }))
        round.push_back(nullptr);
    for (FocusScope* s : FocusScope::Enabled())
        if (std::any_of(scan.groups.begin(), scan.groups.end(), [&](const auto& g) { return g.first == s; }))
            round.push_back(s);
    if (round.size() < 2) return false;
    const auto it = std::find(round.begin(), round.end(), group);
    const auto count = static_cast<std::ptrdiff_t>(round.size());
    std::ptrdiff_t i = it == round.end() ? 0 : it - round.begin();
    i = (i + (direction > 0 ? 1 : count - 1)) % count;
    FocusScope* next = round[static_cast<std::size_t>(i)];
    // The target is taken from the scan made before raise changes anything. With the focus moved
    // in as well, FollowFront later finds it already inside the new front group and leaves it
    // there.
    Node* target = Remembered(scan, next);
    if (!target) target = FirstIn(scan, next);
    if (next && next->raise) next->raise();
    MoveTo(target);
    return true;
}

// ---- doing ----

bool FocusManager::Cancel() {
    if (picked_) {
        // The drag events are sent only in DropPicked, so giving up a pick needs no undoing:
        // forget the card and return the focus to it.
        Node* card = picked_.get();
        picked_ = nullptr;
        MoveTo(card);
        return true;
    }
    // The front window's own close; a front window without one lets the key through.
    const Scan scan = Collect(false);
    if (scan.groups.empty()) return false;
    FocusScope* front = scan.groups.front().first;
    if (!front) return false;
    Button* close = front->cancel.get();
    if (!close || !close->IsInteractable()) return false;
    Node* n = close->node();
    const PointerEventData d = DataAt(n, Center(UiLayout::ScreenRect(n)));
    // Calls the button directly, with no press or release and without moving the focus.
    close->OnPointerClick(d);
    return true;
}

bool FocusManager::Choose(int number) {
    const Scan scan = Collect(false);
    // The front-most list of choices; the focused window's first.
    FocusScope* group = CurrentGroup(scan);
    // The current group is asked first, then the others from front to back.
    std::vector<FocusScope*> order{group};
    for (const auto& g : scan.groups)
        if (g.first != group) order.push_back(g.first);
    for (FocusScope* g : order) {
        std::vector<std::pair<const Node*, std::vector<Node*>>> lists;
        for (const Candidate* c : InGroup(scan, g)) {
            const NumberedChoices* list = ListOf(c->node);
            if (!list) continue;
            // Candidates are gathered by the node that owns their list. Numbers therefore count
            // what can be focused now, in focus order, not positions in the choices array.
            auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == list->node(); });
            if (it == lists.end()) it = lists.insert(lists.end(), {list->node(), {}});
            it->second.push_back(c->node);
        }
        for (const auto& [list, nodes] : lists)
            if (static_cast<int>(nodes.size()) >= number) {
                Node* chosen = nodes[static_cast<std::size_t>(number - 1)];
                // With the ring showing, the choice is also remembered and scrolled into view.
                // Without it, focus_ is set just so that Activate has its node.
                if (visible_) MoveTo(chosen);
                focus_ = chosen;
                Activate();
                return true;
            }
    }
    return false;
}

void FocusManager::Activate() {
    Node* n = focus_.get();
    if (!Usable(n)) return;
    // While a card is picked the focus is on a drop area, so activating means dropping there. This
    // has to come before the tests for clicking and dragging.
    if (picked_) {
        DropPicked(n);
        return;
    }
    // A card that only drags is picked up by Enter too; one that also clicks needs the pick key.
    if (Draggable(n) && !HasHandler(n, kPointerClick)) {
        PickUp(n);
        return;
    }
    const PointerEventData d = DataAt(n, Center(UiLayout::ScreenRect(n)));
    // Both targets are found before any event is sent and held as Refs, because a handler may
    // close the window or destroy nodes. Each send reads its Ref again.
    Ref<Node> down(FindHandler(n, kPointerDown));
    Ref<Node> click(FindHandler(n, kPointerClick));
    Send(down.get(), kPointerDown, [&](Component& c) { c.OnPointerDown(d); });
    Send(down.get(), kPointerUp, [&](Component& c) { c.OnPointerUp(d); });
    Send(click.get(), kPointerClick, [&](Component& c) { c.OnPointerClick(d); });
}

bool FocusManager::Draggable(const Node* n) {
    const KeyboardDrag* d = Usable(n) ? n->GetComponent<KeyboardDrag>() : nullptr;
    return d && d->enabled();
}

void FocusManager::PickUp(Node* card) {
    // On to the area it is in (else the nearest), so one more press puts it back.
    const Scan areas = Collect(true);
    const Vector2 at = Center(UiLayout::ScreenRect(card));
    const Candidate* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (const Candidate& c : areas.items) {
        const Vector2 to = Center(c.rect);
        // An area containing the card's centre scores -1, below any squared distance, so it beats
        // every nearer centre. Squares are enough, as the distances are only compared.
        const float dist = c.rect.Contains(at) ? -1 : (to.x - at.x) * (to.x - at.x) + (to.y - at.y) * (to.y - at.y);
        if (dist < bestDist) {
            bestDist = dist;
            best = &c;
        }
    }
    if (!best) return;
    // Picking up changes only the manager's state; the card learns of it in DropPicked. The focus
    // is set without MoveTo, so this jump neither scrolls nor replaces the node remembered for the
    // group.
    picked_ = card;
    focus_ = best->node;
}

void FocusManager::DropPicked(Node* area) {
    Ref<Node> card = picked_;
    // Cleared before the handlers run, so a callback into the manager no longer sees a pick. The
    // local Ref keeps track of the card.
    picked_ = nullptr;
    Node* c = card.get();
    if (!Usable(c)) return;
    const Vector2 from = Center(UiLayout::ScreenRect(c));
    const Vector2 to = Center(UiLayout::ScreenRect(area));
    // Replays a whole drag in one go: begin at the card's centre, one move, end at the area's
    // centre. From (100, 200) to (340, 260) the single drag event carries a delta of (240, 60),
    // and the end event carries none.
    PointerEventData d = DataAt(c, from);
    d.dragging = true;
    Send(c, kPointerBeginDrag, [&](Component& x) { x.OnBeginDrag(d); });
    d.position = to;
    d.delta = to - from;
    d.hovered = area;
    // Read from the Ref again, since the begin handler may have destroyed the card.
    Send(card.get(), kPointerDrag, [&](Component& x) { x.OnDrag(d); });
    d.delta = {};
    d.dragging = false;
    Send(card.get(), kPointerEndDrag, [&](Component& x) { x.OnEndDrag(d); });
    focus_ = card;
}

bool FocusManager::AdjustSlider(int direction) {
    Node* n = focus_.get();
    Slider* s = Usable(n) ? n->GetComponent<Slider>() : nullptr;
    if (!s || !s->IsInteractable()) return false;
    const float range = s->maxValue - s->minValue;
    // A press moves a tenth of the range. For whole numbers that is rounded and at least 1: a
    // range of 25 steps by 3, and a range of 4 by 1, where rounding alone would give 0 and the
    // slider would stick.
    const float step = s->wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
    s->SetValue(s->value() + static_cast<float>(direction) * step);
    // True even if the value was already at its end, so the key stays with the slider and does not
    // move the focus off it.
    return true;
}

// ---- the frame ----

void FocusManager::ShowRing() {
    Node* n = focus_.get();
    if (!visible_ || !Usable(n)) {
        if (FocusRing* ring = ring_.get()) ring->Hide();
        return;
    }
    FocusRing* ring = ring_.get();
    if (!ring) {
        World* world = World::Current();
        if (!world) return;
        ring = FocusRing::Create();
        // The ring is created on first need and kept across scenes, so one ring serves them all.
        // Should it be gone, the next call makes another.
        world->KeepAcrossScenes(ring->node());
        ring_ = ring;
    }
    // The rectangle is taken anew on each call, so the ring follows a node that moves or scrolls.
    ring->Show(UiLayout::ScreenRect(n), picked_ != nullptr);
}

void FocusManager::KeepValid() {
    // Comes first, because whether a card is picked decides if the focus must be a drop area or a
    // clickable node.
    if (picked_ && !Usable(picked_.get())) picked_ = nullptr;
    Node* n = focus_.get();
    const bool alive = Usable(n) && (picked_ ? n->GetComponent<DropArea>() != nullptr : Clickable(n));
    // Looking for a window come to the front costs a walk over the screen: a few times a second is enough.
    if (alive && ++framesSinceScan_ < kScanFrames) return;
    framesSinceScan_ = 0;
    const Scan scan = Collect(picked_ != nullptr);
    if (scan.groups.empty() && !alive) focus_ = nullptr;
    FollowFront(scan);
}

bool FocusManager::FollowFront(const Scan& scan) {
    if (scan.groups.empty()) {
        front_ = nullptr;
        return false;
    }
    FocusScope* front = scan.groups.front().first;
    const bool newFront = front != front_.get();
    // Stored even when the focus stays, so a window counts as new only once. After that the user
    // can move to a window behind it without being pulled back.
    front_ = front;
    const Candidate* current = Find(scan, focus_.get());
    // A window or dialog that has come to the front takes the focus; what was covered gives it up.
    if (current && !(newFront && front && current->scope != front)) return false;
    Node* target = Remembered(scan, front);
    MoveTo(target ? target : FirstIn(scan, front));
    return true;
}

void FocusManager::Navigate(UiAction action) {
    switch (action) {
        case UiAction::Next:
        case UiAction::Previous:
        case UiAction::Up:
        case UiAction::Down:
        case UiAction::Left:
        case UiAction::Right:
            Step(action);
            break;
        case UiAction::NextWindow:
            CycleGroups(+1, false);
            break;
        case UiAction::PreviousWindow:
            CycleGroups(-1, false);
            break;
        case UiAction::NextPage:
            CycleGroups(+1, true);
            break;
        case UiAction::PreviousPage:
            CycleGroups(-1, true);
            break;
        default:
            break;
    }
}

void FocusManager::Route() {
    static constexpr UiAction kMoves[] = {UiAction::Next,        UiAction::Previous,       UiAction::Up,
                                          UiAction::Down,        UiAction::Left,           UiAction::Right,
                                          UiAction::NextWindow,  UiAction::PreviousWindow, UiAction::NextPage,
                                          UiAction::PreviousPage};
    // With the ring hidden no scan is made here, so a player using only the pointer does not pay
    // for one each frame.
    if (visible_) KeepValid();
    for (UiAction a : kMoves) {
        if (!InputActions::Down(a)) continue;
        // A slider takes left and right for its value.
        if ((a == UiAction::Left || a == UiAction::Right) && visible_ && AdjustSlider(a == UiAction::Left ? -1 : 1)) {
            InputActions::Consume(a);
            continue;
        }
        const bool wasVisible = visible_;
        // Read before KeepValid, which may find a fresh focus and hide the fact that there was
        // none.
        const bool hadFocus = Usable(focus_.get());
        visible_ = true;
        if (!wasVisible) {
            // The first press shows where the focus is; it moves from the second on.
            KeepValid();
            // Without a usable focus before, the press only shows the one just found. With one,
            // such as that left by PointerPressed, it goes on to Navigate below and moves at once.
            // Window keys change windows on the first press either way.
            if (!hadFocus || a == UiAction::NextWindow || a == UiAction::PreviousWindow) {
                if (a == UiAction::NextWindow || a == UiAction::PreviousWindow) Navigate(a);
                InputActions::Consume(a);
                continue;
            }
        }
        Navigate(a);
        InputActions::Consume(a);
    }
    if (InputActions::Down(UiAction::Activate)) {
        if (visible_ && Usable(focus_.get())) {
            // Consumed before Activate, whose handlers may themselves look at the actions.
            InputActions::Consume(UiAction::Activate);
            Activate();
        } else if (!visible_) {
            // Enter with no ring on screen shows it; the key stays the screen's (a typing text's skip).
            visible_ = true;
            KeepValid();
            // Nothing on screen can take the focus, so the ring goes back to hidden and later
            // frames skip KeepValid.
            if (!Usable(focus_.get())) visible_ = false;
        }
    }
    // One key does both halves: the first press picks the card up, the next drops it on the
    // focused area through Activate. It also works with the ring hidden, on the node last clicked.
    if (InputActions::Down(UiAction::Pick) && (picked_ || Draggable(focus_.get()))) {
        InputActions::Consume(UiAction::Pick);
        visible_ = true;
        if (picked_)
            Activate();
        else
            PickUp(focus_.get());
    }
    // Consumed only if something was cancelled or closed; otherwise the key is left for whoever
    // reads it next.
    if (InputActions::Down(UiAction::Cancel) && Cancel()) InputActions::Consume(UiAction::Cancel);
    for (int n = 1; n <= 9; ++n) {
        // Relies on the nine choice actions being consecutive in the enum: n = 3 gives Choice1 +
        // 2.
        const auto a = static_cast<UiAction>(static_cast<int>(UiAction::Choice1) + n - 1);
        if (InputActions::Down(a) && Choose(n)) InputActions::Consume(a);
    }
    // Last, so the ring shows the focus as this frame's keys and their handlers have left it.
    ShowRing();
}

}  // namespace engine
