#pragma once
// What a screen tells the keyboard and pad focus where the default is wrong.
// By default everything clickable that the pointer could reach is focusable,
// all in one group; these marks make windows, skip or order elements, number
// a list of choices and give dragging a keyboard form.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Button;
class Node;

// A window or a dialog: the focus moves inside the front one, Ctrl+Tab or
// the shoulder buttons move it to the next one, and one that opens in front
// takes the focus (it goes back where it was when the window closes).
class FocusScope : public Component {
public:
    // What Esc or the pad's B press in this window; none: the key goes on to the screen.
    Ref<Button> cancel;
    // Where the focus starts; the first element in reading order when unset.
    Ref<Node> firstFocus;
    // Brings the window to the front when the focus moves into it by a window key.
    std::function<void()> raise;
    // Shows the next (+1) or previous (-1) tab; unset where the window has no tabs.
    std::function<void(int)> cycleTabs;
    // Ctrl+Tab and the shoulder buttons do not leave a modal scope.
    bool modal = false;

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled scope, in the order they were enabled.
    static const std::vector<FocusScope*>& Enabled();
};

// An element's place in the focus order, or no place at all.
class Focusable : public Component {
public:
    bool focusable = true;
    // Tab visits lower numbers first; equal numbers go by reading order.
    int order = 0;
};

// A list of replies or answers: the number keys pick its nth element shown,
// in reading order. The elements are the clickable ones below it, or only
// those named in `choices` when it names any.
class NumberedChoices : public Component {
public:
    std::vector<Ref<Node>> choices;
};

// Dragged by keys: Enter picks it up, the arrows move over the drop areas,
// Enter drops it there (as a pointer drag from its centre to the area's).
class KeyboardDrag : public Component {};
class DropArea : public Component {};

}  // namespace engine
