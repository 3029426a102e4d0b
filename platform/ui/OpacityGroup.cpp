/*
 * Answers opacity and input queries for a node by climbing from it towards the root, which is not
 * visited itself, and combining the enabled groups met on the way. The three queries share one
 * walk and keep no state between calls.
 */
#include "platform/ui/OpacityGroup.h"

#include "platform/core/Node.h"

namespace engine {
namespace {
// Calls fn(group) for each enabled group from the node upwards; fn returns false to stop.
template <class F>
void Walk(const Node* node, F&& fn) {
    for (const Node* n = node; n && !n->IsRoot(); n = n->parent()) {
        // done skips the node's remaining groups; stop still lets them count and ends the climb
        // afterwards.
        bool done = false, stop = false;
        n->ForEachComponent<OpacityGroup>([&](const OpacityGroup* g) {
            if (done || !g->enabled()) return;
            if (!fn(*g))
                done = true;
            else
                stop = stop || g->ignoreParentGroups;
        });
        if (done || stop) return;
    }
}
}  // namespace

float OpacityGroup::EffectiveAlpha(const Node* node) {
    float a = 1;
    Walk(node, [&](const OpacityGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool OpacityGroup::AllowsInteraction(const Node* node) {
    bool ok = true;
    Walk(node, [&](const OpacityGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool OpacityGroup::BlocksRaycasts(const Node* node) {
    bool ok = true;
    Walk(node, [&](const OpacityGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
