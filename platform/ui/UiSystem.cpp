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

void UiSystem::LayoutAll(World& world) {
    std::vector<Slider*> sliders;
    std::vector<ScrollView*> scrolls;
    for (Node* root : {world.PersistentRoot(), world.SceneRoot()}) {
        root->GetComponentsInChildren(sliders);
        root->GetComponentsInChildren(scrolls);
    }
    for (Slider* s : sliders)
        if (s->IsActiveAndEnabled()) s->UpdateVisuals();
    for (Node* root : {world.PersistentRoot(), world.SceneRoot()})
        for (std::size_t i = 0; i < root->children().size(); ++i) LayoutRebuilder::RebuildNow(root->children()[i].get());
    for (ScrollView* s : scrolls)
        if (s->IsActiveAndEnabled()) s->ClampContent();
}

std::vector<DrawItem> UiSystem::CollectDrawList() {
    std::vector<DrawItem> items;
    for (const UiNodeVisit& v : UiTraversal::DrawOrder()) {
        if (v.alpha <= 0) continue;
        const Rect r = v.screen.Bounds();
        if (!UiVisibility::Overlaps(r, v.clip)) continue;
        for (const Graphic* g : v.node->GetComponents<Graphic>())
            if (g->IsActiveAndEnabled()) items.push_back({g, v.node, r, v.clip, v.alpha});
    }
    return items;
}

}  // namespace engine
