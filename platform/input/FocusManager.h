#pragma once
// Keyboard and pad focus over what is clickable on the top window.
//
// Candidates are the elements the pointer could click right now: a node with
// a click handler (an interactable one, for a control), a slider or a
// keyboard-draggable card, drawn, not clipped away and not covered at its
// centre. They fall into groups by the nearest enabled FocusScope above them
// (none: the screen's own group, behind every scope). The focus moves inside
// the group it is in: Tab and Shift+Tab in reading order (Focusable::order
// first), the arrows and the d-pad to the nearest element that way. A scope
// that comes to the front takes the focus; when the focused element goes away the
// focus returns to where it was in the front group before.
//
// Activating sends the focused element the pointer's own down, up and click,
// so a screen needs no code of its own for keys. Presses the focus answers are
// consumed, so the screen does not also read them. The ring shows from the
// first key that moves the focus until the pointer is pressed.
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/InputActions.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/FocusRing.h"

namespace engine {

class Node;

class FocusManager {
public:
    // After the frame's input has reached Input: answers the focus actions.
    void Route();
    // The pointer pressed (on `node`, null for none): the ring hides, and Tab goes on from there.
    void PointerPressed(Node* node);

    Node* Focused() const { return focus_.get(); }
    // The card picked up by keys, waiting for its area; null when none.
    Node* Picked() const { return picked_.get(); }
    bool RingShown() const { return visible_; }
    // Moves the focus there and shows the ring (tests, screens that choose the focus).
    void Focus(Node* node);
    // The focusable elements of the front group, in reading order (tests, the random player).
    std::vector<Node*> FrontCandidates();

private:
    struct Candidate {
        Node* node = nullptr;
        FocusScope* scope = nullptr;
        Rect rect;  // the visible part, screen pixels
        int order = 0;
    };
    struct Scan {
        std::vector<Candidate> items;
        // Groups front to back: a scope and how far in front its node is drawn (the screen's group: -1).
        std::vector<std::pair<FocusScope*, int>> groups;
    };

    Scan Collect(bool dropAreas) const;
    // The group to move in: the focused element's, or the front one (a modal scope in front wins).
    FocusScope* CurrentGroup(const Scan& scan) const;
    static std::vector<const Candidate*> InGroup(const Scan& scan, FocusScope* group);
    const Candidate* Find(const Scan& scan, const Node* node) const;
    void MoveTo(Node* node);
    Node* Remembered(const Scan& scan, FocusScope* group) const;
    Node* FirstIn(const Scan& scan, FocusScope* group) const;
    void Remember(FocusScope* group, Node* node);

    void Navigate(UiAction action);
    bool Step(UiAction direction);
    bool CycleGroups(int direction, bool pages);
    bool Cancel();
    bool Choose(int number);
    void Activate();
    bool AdjustSlider(int direction);
    static bool Draggable(const Node* n);
    void PickUp(Node* card);
    void DropPicked(Node* area);
    bool ScrollAlong(int direction);
    void ScrollIntoView(Node* node);
    void KeepValid();
    // Moves the focus into a window that has come to the front, or off what went away; true when it moved.
    bool FollowFront(const Scan& scan);
    void ShowRing();

    Ref<Node> focus_;
    Ref<Node> picked_;
    bool visible_ = false;
    Ref<FocusRing> ring_;
    std::vector<std::pair<Ref<FocusScope>, Ref<Node>>> memory_;
    Ref<Node> screenMemory_;  // the screen's own group
    Ref<FocusScope> front_;   // the front group at the last look (null: the screen's own)
    int framesSinceScan_ = 0;
};

}  // namespace engine
