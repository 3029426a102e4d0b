/*
 * Swaps a text between its keyboard and pad wording as the device in use changes; an empty pad
 * wording keeps the keyboard's.
 */
#include "platform/input/InputHint.h"

#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace engine {

void InputHint::Show() {
    const int want = Input::UsingPad() && !pad.empty() ? 1 : 0;
    if (want == shown_) return;
    Text* t = text ? text.get() : GetComponent<Text>();
    if (!t) return;
    // Recorded only once a text was found, so the next Update tries again.
    shown_ = want;
    t->SetText(want == 1 ? pad : keyboard);
}

}  // namespace engine
