/*
 * Converts screen pixels to canvas units from one screen size shared by all canvases. A nested
 * canvas takes its factor from its root, so size() agrees throughout a tree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace engine {
namespace {
Vector2 g_screen = Canvas::kReferenceResolution;

float AutoFactor(Vector2 reference) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // A 1280x1080 screen with a 1920x1080 reference gives min(0.667, 1) = 0.667. A result of 0 or
    // less becomes 1, since size() divides by it.
    const float f = std::min(g_screen.x / reference.x, g_screen.y / reference.y);
    return f > 0 ? f : 1;
}
}  // namespace

void Canvas::SetScreenSize(Vector2 pixels) {
    g_screen = pixels;
}
Vector2 Canvas::ScreenSize() {
    return g_screen;
}
float Canvas::DefaultScaleFactor() {
    return AutoFactor(kReferenceResolution);
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    if (!node()) return root;
    // Goes on past the first canvas found, so the outermost one wins.
    for (const Node* n = node()->parent(); n; n = n->parent())
        if (const Canvas* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    return explicitScale_ > 0 ? explicitScale_ : AutoFactor(referenceResolution);
}

Vector2 Canvas::size() const {
    const float f = scaleFactor();
    return {g_screen.x / f, g_screen.y / f};
}

}  // namespace engine
