#include "shell/WindowFrame.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"

bool WindowFrame::IsFocused() const {
    const engine::Node* parent = node()->parent();
    if (!parent) return true;
    // Siblings draw in order, so the last shown window with a frame is the one in front.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        const engine::Node* n = parent->child(i);
        if (n->activeSelf() && !n->IsDestroyed() && n->GetComponent<WindowFrame>()) return n == node();
    }
    return false;
}

void WindowFrame::Update() {
    engine::Image* bar = titleBar.get();
    if (!bar) return;
    const engine::Color c = IsFocused() ? focusedColor : unfocusedColor;
    if (bar->color != c) bar->color = c;
}
