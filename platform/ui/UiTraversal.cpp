#include "platform/ui/UiTraversal.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"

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

// What stays the same for a whole canvas: its factor, and the content nodes
// of the enabled scroll views, whose children are list entries.
struct Walk {
    float k = 1;
    std::vector<const Node*> contents;

    explicit Walk(const Canvas* c) : k(c->scaleFactor()) {
        for (const ScrollView* s : ScrollView::EnabledViews())
            if (const Node* content = s->content.get()) contents.push_back(content);
    }
    bool HoldsEntries(const Node* n) const { return std::find(contents.begin(), contents.end(), n) != contents.end(); }

    // Takes the node's own opacity groups and mask into the state; false when
    // the node and its subtree are not visited at all.
    static bool Enter(Node* n, UiNodeVisit& state) {
        if (n->IsDestroyed() || !n->activeInHierarchy()) return false;
        if (state.depth > 0) {
            if (const Canvas* nested = n->GetComponent<Canvas>(); nested && !nested->enabled()) return false;
        }
        n->ForEachComponent<OpacityGroup>([&](const OpacityGroup* g) {
            if (!g->enabled()) return;
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha;
                state.blocksRaycasts = g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha;
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            }
        });
        if (const RectMask* m = n->GetComponent<RectMask>(); m && m->enabled()) {
            const Rect r = state.screen.Bounds();
            state.clip = state.clip ? state.clip->Intersect(r) : r;
        }
        state.node = n;
        return true;
    }

    // A child's state before it enters: its screen transform below the parent.
    UiNodeVisit Child(const UiNodeVisit& parent, const Node* child) const {
        UiNodeVisit s = parent;
        s.depth = parent.depth + 1;
        // Children resolve in canvas units; the screen transform is that times k.
        const UiTransform canvasSpace{parent.screen.origin / k, parent.screen.scale / k, parent.screen.size};
        const UiTransform xf = UiLayout::ChildTransform(canvasSpace, child);
        s.screen = {xf.origin * k, xf.scale * k, xf.size};
        return s;
    }

    void Draw(Node* n, UiNodeVisit state, bool entry, std::vector<UiNodeVisit>& out) const {
        if (!Enter(n, state)) return;
        out.push_back(state);
        // A list entry is taken to draw inside its own rectangle, so one wholly
        // outside the viewport has nothing to show below it; the entry itself
        // stays in the list (drawn nowhere) so the backend can count what it skipped.
        if (entry && state.clip && Apart(state.screen.Bounds(), *state.clip)) return;
        const bool entries = HoldsEntries(n);
        for (auto& ch : n->children()) Draw(ch.get(), Child(state, ch.get()), entries, out);
    }

    // Front to back: children (last first) before their parent. False once fn says stop.
    bool Hit(Node* n, UiNodeVisit state, bool entry, Vector2 point,
             const std::function<bool(const UiNodeVisit&)>& fn) const {
        if (!Enter(n, state)) return true;
        // Clips only shrink going down, so outside this one nothing below is hit.
        if (state.clip && !state.clip->Contains(point)) return true;
        // A list entry takes hits only inside its own rectangle (see Draw).
        if (entry && !state.screen.Bounds().Contains(point)) return true;
        const bool entries = HoldsEntries(n);
        const auto& children = n->children();
        for (std::size_t i = children.size(); i-- > 0;)
            if (!Hit(children[i].get(), Child(state, children[i].get()), entries, point, fn)) return false;
        return fn(state);
    }

    // Strictly apart: not even an edge or corner shared, so nothing inside a
    // passes the visibility test (which counts a zero-size rectangle on the edge).
    static bool Apart(const Rect& r, const Rect& clip) {
        return r.Right() < clip.x || r.x > clip.Right() || r.Bottom() < clip.y || r.y > clip.Bottom();
    }
};

UiNodeVisit RootVisit(const Canvas* c) {
    UiNodeVisit root;
    root.canvas = c;
    const float k = c->scaleFactor();
    root.screen = {{0, 0}, {k, k}, c->size()};
    return root;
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
    // About as many visits as last time: no regrowing the list every frame.
    static std::size_t lastSize = 0;
    std::vector<UiNodeVisit> out;
    out.reserve(lastSize);
    for (const Canvas* c : Canvases()) {
        const Walk walk(c);
        walk.Draw(c->node(), RootVisit(c), false, out);
    }
    lastSize = out.size();
    return out;
}

void UiTraversal::HitOrder(Vector2 screenPoint, const std::function<bool(const UiNodeVisit&)>& fn) {
    const std::vector<const Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Walk walk(*it);
        if (!walk.Hit((*it)->node(), RootVisit(*it), false, screenPoint, fn)) return;
    }
}

}  // namespace engine
