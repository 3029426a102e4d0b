#include "platform/ui/UiSystem.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"

namespace engine {

namespace {

bool InWorld(const Node* n, const World& world) {
    while (n->parent()) n = n->parent();
    return n == world.PersistentRoot() || n == world.SceneRoot();
}

// The enabled components of a registry that live in this world. A copy, so
// what the passes do cannot disturb the iteration; reused between frames.
template <class T>
const std::vector<T*>& InWorld(const std::vector<T*>& registry, const World& world, std::vector<T*>& out) {
    out.clear();
    for (T* c : registry)
        if (c->node() && InWorld(c->node(), world)) out.push_back(c);
    return out;
}

}  // namespace

void UiSystem::LayoutAll(World& world) {
    // Each slider and scroll view only moves its own parts, so the order they
    // are visited in does not matter.
    static std::vector<Slider*> sliders;
    static std::vector<ScrollView*> scrolls;
    for (Slider* s : InWorld(Slider::EnabledSliders(), world, sliders))
        if (s->IsActiveAndEnabled()) s->UpdateVisuals();
    for (Node* root : {world.PersistentRoot(), world.SceneRoot()})
        for (std::size_t i = 0; i < root->children().size(); ++i) LayoutRebuilder::LayOut(root->children()[i].get());
    for (ScrollView* s : InWorld(ScrollView::EnabledViews(), world, scrolls))
        if (s->IsActiveAndEnabled()) s->ClampContent();
}

std::vector<DrawItem> UiSystem::CollectDrawList() {
    std::vector<DrawItem> items;
    for (const UiNodeVisit& v : UiTraversal::DrawOrder()) {
        if (v.alpha <= 0) continue;
        const Rect r = v.screen.Bounds();
        if (!UiVisibility::Overlaps(r, v.clip)) continue;
        v.node->ForEachComponent<Graphic>([&](const Graphic* g) {
            if (g->IsActiveAndEnabled()) items.push_back({g, v.node, r, v.clip, v.alpha});
        });
    }
    return items;
}

}  // namespace engine
