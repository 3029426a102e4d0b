#include "platform/ui/UiTraversal.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"

namespace engine {
namespace {

void FindCanvases(const Node* n, std::vector<const Canvas*>& out) {
    if (n->IsDestroyed() || !n->activeInHierarchy()) return;
    if (!n->IsRoot()) {
        if (const Canvas* c = n->GetComponent<Canvas>()) {
            if (c->enabled()) out.push_back(c);
            return;
        }
    }
    for (auto& ch : n->children()) FindCanvases(ch.get(), out);
}

void Visit(Node* n, UiNodeVisit state, std::vector<UiNodeVisit>& out) {
    if (n->IsDestroyed() || !n->activeInHierarchy()) return;
    if (state.depth > 0) {
        if (const Canvas* nested = n->GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    for (const OpacityGroup* g : n->GetComponents<OpacityGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocksRaycasts = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    if (const RectMask* m = n->GetComponent<RectMask>(); m && m->enabled()) {
        const Rect r = state.screen.Bounds();
        state.clip = state.clip ? state.clip->Intersect(r) : r;
    }
    state.node = n;
    out.push_back(state);
    const float k = state.canvas->scaleFactor();
    // Children resolve in canvas units; the screen transform is that times k.
    UiTransform canvasSpace{state.screen.origin / k, state.screen.scale / k, state.screen.size};
    for (auto& ch : n->children()) {
        UiNodeVisit child = state;
        child.depth = state.depth + 1;
        UiTransform xf = UiLayout::ChildTransform(canvasSpace, ch.get());
        child.screen = {xf.origin * k, xf.scale * k, xf.size};
        Visit(ch.get(), child, out);
    }
}

}  // namespace

std::vector<const Canvas*> UiTraversal::Canvases() {
    std::vector<const Canvas*> list;
    World* w = World::Current();
    if (!w) return list;
    FindCanvases(w->PersistentRoot(), list);
    FindCanvases(w->SceneRoot(), list);
    std::stable_sort(list.begin(), list.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

std::vector<UiNodeVisit> UiTraversal::DrawOrder() {
    std::vector<UiNodeVisit> out;
    for (const Canvas* c : Canvases()) {
        UiNodeVisit root;
        root.canvas = c;
        const float k = c->scaleFactor();
        root.screen = {{0, 0}, {k, k}, c->size()};
        Visit(c->node(), root, out);
    }
    return out;
}

}  // namespace engine
