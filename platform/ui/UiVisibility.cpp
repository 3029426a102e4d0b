/*
 * Decides whether a single node shows by climbing its parents. IsDrawn checks activity, canvases
 * and opacity, then compares the node's screen rectangle with the masks ClipRect has intersected.
 * Overlaps makes that comparison from plain rectangles, so it also serves callers that computed
 * theirs elsewhere.
 */
#include "platform/ui/UiVisibility.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiLayout.h"

namespace engine {

std::optional<Rect> UiVisibility::ClipRect(const Node* node) {
    std::optional<Rect> clip;
    // The climb starts at the node itself, so a node's own enabled mask clips it too.
    for (const Node* n = node; n && !n->IsRoot(); n = n->parent()) {
        const RectMask* m = n->GetComponent<RectMask>();
        if (!m || !m->enabled()) continue;
        const Rect r = UiLayout::ScreenRect(n);
        clip = clip ? clip->Intersect(r) : r;
    }
    return clip;
}

bool UiVisibility::Overlaps(const Rect& r, const std::optional<Rect>& clip) {
    if (!clip) return true;
    const Rect& c = *clip;
    if (c.width <= 0 || c.height <= 0) return false;
    // Edges count here, unlike below: with a clip spanning x 0 to 100, an empty rectangle at x =
    // 100 passes, while one 10 wide at x = 100 fails.
    if (r.width <= 0 || r.height <= 0) return r.x >= c.x && r.x <= c.Right() && r.y >= c.y && r.y <= c.Bottom();
    return r.x < c.Right() && r.Right() > c.x && r.y < c.Bottom() && r.Bottom() > c.y;
}

bool UiVisibility::IsDrawn(const Node* node) {
    if (!node || node->IsDestroyed() || !node->activeInHierarchy()) return false;
    bool onCanvas = false;
    for (const Node* n = node; n && !n->IsRoot(); n = n->parent()) {
        if (const Canvas* c = n->GetComponent<Canvas>()) {
            // One disabled canvas anywhere on the path hides the node, even when a nearer one is
            // enabled.
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    }
    if (!onCanvas) return false;
    if (OpacityGroup::EffectiveAlpha(node) <= 0) return false;
    return Overlaps(UiLayout::ScreenRect(node), ClipRect(node));
}

}  // namespace engine
