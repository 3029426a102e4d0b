#pragma once
// What the keys and the pad's buttons mean to the interface, in one table:
// moving the focus, activating, going back, the pause menu, windows and tabs,
// and picking the nth choice. Screens ask for actions, not for keys, so a key
// and its pad button always do the same thing.
#include <span>

#include "platform/input/Key.h"

namespace engine {

enum class UiAction {
    None,
    Next,      // the next focusable element in reading order
    Previous,  // the one before
    Up,
    Down,
    Left,
    Right,
    Activate,        // what a click on the focused element does
    Pick,            // picks up the focused card to move it by keys (or drops it)
    Cancel,          // close the top dialog or window; then the pause menu
    Menu,            // the pause menu straight away
    NextWindow,      // the desktop's next window
    PreviousWindow,  // and the one before
    NextPage,        // the next tab where the top window has tabs, else the next window
    PreviousPage,
    Choice1,  // the nth reply or answer; Choice1 + n - 1
    Choice2,
    Choice3,
    Choice4,
    Choice5,
    Choice6,
    Choice7,
    Choice8,
    Choice9,
};

// Which modifier keys must be held for a binding.
enum class Modifiers { Any, None, Shift, Ctrl, CtrlShift };

struct ActionBinding {
    Key key = Key::None;
    Modifiers modifiers = Modifiers::Any;
    UiAction action = UiAction::None;
};

std::span<const ActionBinding> ActionBindings();

class InputActions {
public:
    // One of the action's keys or buttons went down this frame, with its modifiers held.
    static bool Down(UiAction action);
    // Takes the presses behind the action out of this frame (see Input::Consume).
    static void Consume(UiAction action);
    // The key or button that did the action this frame (None when it was not done).
    static Key DownKey(UiAction action);
    // The choice number 1..9 of a choice action; 0 for any other.
    static int ChoiceNumber(UiAction action);
};

}  // namespace engine
