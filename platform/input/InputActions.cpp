/*
 * Turns key state into interface actions by scanning one table of bindings for each question.
 * DownKey looks for a binding whose key went down this frame and whose modifiers match, and Down
 * is the same search reduced to yes or no. Consume walks the same table and clears those presses
 * in Input, so whoever asks for the action later in the frame gets no.
 */
#include "platform/input/InputActions.h"

#include <array>

#include "platform/input/Input.h"

namespace engine {
namespace {

// Tab's four rows cover the four states of Shift and Ctrl, so a Tab press means exactly one
// action. Rows with Any fire whatever is held, while a digit with Ctrl or Shift held chooses
// nothing. The order of rows matters only where several keys share an action: DownKey returns the
// earliest.
constexpr std::array kBindings{
    ActionBinding{Key::Tab, Modifiers::None, UiAction::Next},
    ActionBinding{Key::Tab, Modifiers::Shift, UiAction::Previous},
    ActionBinding{Key::Tab, Modifiers::Ctrl, UiAction::NextWindow},
    ActionBinding{Key::Tab, Modifiers::CtrlShift, UiAction::PreviousWindow},
    ActionBinding{Key::Up, Modifiers::Any, UiAction::Up},
    ActionBinding{Key::Down, Modifiers::Any, UiAction::Down},
    ActionBinding{Key::Left, Modifiers::Any, UiAction::Left},
    ActionBinding{Key::Right, Modifiers::Any, UiAction::Right},
    ActionBinding{Key::Return, Modifiers::Any, UiAction::Activate},
    ActionBinding{Key::Space, Modifiers::Any, UiAction::Activate},
    ActionBinding{Key::Escape, Modifiers::Any, UiAction::Cancel},
    ActionBinding{Key::M, Modifiers::None, UiAction::Pick},
    ActionBinding{Key::PageDown, Modifiers::Ctrl, UiAction::NextPage},
    ActionBinding{Key::PageUp, Modifiers::Ctrl, UiAction::PreviousPage},
    ActionBinding{Key::Digit1, Modifiers::None, UiAction::Choice1},
    ActionBinding{Key::Digit2, Modifiers::None, UiAction::Choice2},
    ActionBinding{Key::Digit3, Modifiers::None, UiAction::Choice3},
    ActionBinding{Key::Digit4, Modifiers::None, UiAction::Choice4},
    ActionBinding{Key::Digit5, Modifiers::None, UiAction::Choice5},
    ActionBinding{Key::Digit6, Modifiers::None, UiAction::Choice6},
    ActionBinding{Key::Digit7, Modifiers::None, UiAction::Choice7},
    ActionBinding{Key::Digit8, Modifiers::None, UiAction::Choice8},
    ActionBinding{Key::Digit9, Modifiers::None, UiAction::Choice9},
    // The pad: the stick comes in as the d-pad.
    ActionBinding{Key::PadUp, Modifiers::Any, UiAction::Up},
    ActionBinding{Key::PadDown, Modifiers::Any, UiAction::Down},
    ActionBinding{Key::PadLeft, Modifiers::Any, UiAction::Left},
    ActionBinding{Key::PadRight, Modifiers::Any, UiAction::Right},
    ActionBinding{Key::PadA, Modifiers::Any, UiAction::Activate},
    ActionBinding{Key::PadB, Modifiers::Any, UiAction::Cancel},
    ActionBinding{Key::PadX, Modifiers::Any, UiAction::Pick},
    ActionBinding{Key::PadStart, Modifiers::Any, UiAction::Menu},
    ActionBinding{Key::PadBack, Modifiers::Any, UiAction::Menu},
    ActionBinding{Key::PadRightShoulder, Modifiers::Any, UiAction::NextPage},
    ActionBinding{Key::PadLeftShoulder, Modifiers::Any, UiAction::PreviousPage},
};

bool Held(Key a, Key b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

// Looks at what is held when asked, not at the moment the key went down: a Shift already released
// by then does not count for a Tab pressed in the same frame.
bool ModifiersMatch(Modifiers m) {
    const bool shift = Held(Key::LeftShift, Key::RightShift);
    const bool ctrl = Held(Key::LeftControl, Key::RightControl);
    switch (m) {
        case Modifiers::Any:
            return true;
        case Modifiers::None:
            return !shift && !ctrl;
        case Modifiers::Shift:
            // Each single modifier also requires the other to be up, otherwise Ctrl+Shift+Tab
            // would match the Ctrl row as well as its own.
            return shift && !ctrl;
        case Modifiers::Ctrl:
            return ctrl && !shift;
        case Modifiers::CtrlShift:
            return ctrl && shift;
    }
    return false;
}

}  // namespace

std::span<const ActionBinding> ActionBindings() {
    return kBindings;
}

Key InputActions::DownKey(UiAction action) {
    for (const ActionBinding& b : kBindings)
        if (b.action == action && Input::GetKeyDown(b.key) && ModifiersMatch(b.modifiers)) return b.key;
    return Key::None;
}

bool InputActions::Down(UiAction action) {
    return DownKey(action) != Key::None;
}

void InputActions::Consume(UiAction action) {
    // Does not stop at the first match: if Return and Space both went down this frame, one left
    // behind would still trigger Activate.
    for (const ActionBinding& b : kBindings)
        if (b.action == action && ModifiersMatch(b.modifiers)) Input::Consume(b.key);
}

int InputActions::ChoiceNumber(UiAction action) {
    // Relies on Choice1 to Choice9 being consecutive and last in UiAction. Choice3 gives 2 + 1 =
    // 3; PreviousPage, just before Choice1, gives -1 + 1 = 0, and earlier actions give negative
    // numbers that become 0.
    const int n = static_cast<int>(action) - static_cast<int>(UiAction::Choice1) + 1;
    return n >= 1 && n <= 9 ? n : 0;
}

}  // namespace engine
