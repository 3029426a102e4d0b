#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

std::uint64_t g_entered = 0;

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

template <class T>
[[gnu::noinline]] T* LaterEnabled(const Node* n) {
    T* found = nullptr;
    n->ForEachComponent<T>([&](T* c) {
        if (!found && c->enabled()) found = c;
    });
    return found;
}

// The first enabled component of the type; nearly always the only one, so
// the search past a disabled first one stays out of line.
template <class T>
T* Enabled(const Node* n) {
    T* first = n->GetComponent<T>();
    if (!first || first->enabled()) return first;
    return LaterEnabled<T>(n);
}

bool TakesPart(const Node* child) {
    if (child->IsDestroyed() || !child->activeInHierarchy()) return false;
    const LayoutElement* le = Enabled<LayoutElement>(child);
    return !(le && le->ignoreLayout);
}

// A laid-out child and its sizes, as a group's pass read them.
struct ChildEntry {
    Node* node;
    LayoutSizes sizes;
};

// What a pass works in; handed from pass to pass, so a frame's passes allocate nothing.
struct PassStore {
    std::vector<ChildEntry> children;
    std::vector<Node*> resized;
};

std::vector<std::unique_ptr<PassStore>>& SpareStores() {
    static auto* spare = new std::vector<std::unique_ptr<PassStore>>();
    return *spare;
}

class Pass {
public:
    Pass() {
        auto& spare = SpareStores();
        if (spare.empty()) {
            store_ = std::make_unique<PassStore>();
        } else {
            store_ = std::move(spare.back());
            spare.pop_back();
        }
        store_->resized.clear();
    }
    ~Pass() { SpareStores().push_back(std::move(store_)); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // Sizes are kept on the node until something below it changes (see
    // Node::MarkLayoutDirty) or its own rectangle does.
    LayoutSizes Get(const Node* n, int axis) {
        Node::LayoutCache& cache = n->layoutCache();
        float* kept = cache.sizes[axis];
        if (cache.known[axis]) return {kept[0], kept[1], kept[2]};
        LayoutSizes s;
        if (const LayoutGroup* g = Enabled<LayoutGroup>(n)) s = GroupSizes(*g, axis);
        n->ForEachComponent<Graphic>([&](const Graphic* gr) {
            if (!gr->enabled()) return;
            const float p = gr->LayoutPreferred(axis);
            if (p >= 0) s.preferred = std::max(s.preferred, p);
        });
        if (const LayoutElement* le = Enabled<LayoutElement>(n)) {
            if (le->Min(axis) >= 0) s.min = le->Min(axis);
            if (le->Preferred(axis) >= 0) s.preferred = le->Preferred(axis);
            if (le->Flexible(axis) >= 0) s.flexible = le->Flexible(axis);
        }
        s.preferred = std::max(s.preferred, s.min);
        kept[0] = s.min;
        kept[1] = s.preferred;
        kept[2] = s.flexible;
        cache.known[axis] = true;
        return s;
    }

    // Widths for the whole subtree, then heights. A subtree is entered only
    // where something was marked, where the pass has not been before, or where
    // the node's size along the axis is not what the last pass gave it: a
    // clean subtree of the same size would come out the same.
    void SetAxis(Node* n, int axis, Vector2 parentSize) {
        if (!n->activeInHierarchy() || n->IsDestroyed()) return;
        if (const SizeFitter* f = Enabled<SizeFitter>(n); f && f->Fit(axis) != FitMode::Unconstrained) {
            const RectTransform& rt = n->rect;
            const float span = (Axis(rt.anchorMax, axis) - Axis(rt.anchorMin, axis)) * Axis(parentSize, axis);
            Axis(n->rect.sizeDelta, axis) = FittedSize(n, *f, axis) - span;
        }
        Node::LayoutCache& cache = n->layoutCache();
        const Rect own = UiLayout::ResolveIn(n, parentSize);
        const Vector2 size{own.width, own.height};
        const bool moved = !cache.laid || Axis(size, axis) != Axis(cache.size, axis);
        if (!cache.dirty && !moved) return;
        ++g_entered;
        if (axis == 0) {
            // A wrapped text's height follows its width; and what is entered
            // for widths is entered for heights too.
            if (moved) cache.known[0] = cache.known[1] = false;
            cache.dirty = true;
        } else if (cache.laid && (size.x != cache.size.x || size.y != cache.size.y)) {
            store_->resized.push_back(n);
        }
        if (!n->children().empty()) {
            if (const LayoutGroup* g = Enabled<LayoutGroup>(n)) Place(*g, n, axis, size);
            for (std::size_t i = 0; i < n->children().size(); ++i) SetAxis(n->children()[i].get(), axis, size);
        }
        if (axis == 1) {
            cache.laid = true;
            cache.size = size;
            cache.dirty = false;
        }
    }

    // A node that changed size since the last pass may have been read at its
    // old size by an ancestor in this one: the next pass looks again, as a
    // pass over everything would have.
    void MarkResized() {
        for (Node* n : store_->resized)
            if (!n->IsDestroyed()) n->MarkLayoutDirty();
    }

private:
    float FittedSize(const Node* n, const SizeFitter& f, int axis) {
        const LayoutSizes s = Get(n, axis);
        return f.Fit(axis) == FitMode::MinSize ? s.min : s.preferred;
    }

    // A child whose size the group leaves alone keeps its own size; one with a
    // size fitter on that axis is counted at the size the fitter will give it
    // later in this pass, so a rebuild is right the first time.
    float OwnSize(const Node* child, int axis) {
        if (const SizeFitter* f = Enabled<SizeFitter>(child); f && f->Fit(axis) != FitMode::Unconstrained)
            return FittedSize(child, *f, axis);
        return Axis(UiLayout::LocalSize(child), axis);
    }

    LayoutSizes ChildSizes(const LayoutGroup& g, const Node* child, int axis) {
        LayoutSizes s;
        if (g.ControlsSize(axis)) {
            s = Get(child, axis);
        } else {
            s.min = s.preferred = OwnSize(child, axis);
        }
        if (g.ForcesExpand(axis)) s.flexible = std::max(s.flexible, 1.0f);
        return s;
    }

    // With `record`, also lists the laid-out children and their sizes.
    LayoutSizes GroupSizes(const LayoutGroup& g, int axis, std::vector<ChildEntry>* record = nullptr) {
        const bool main = axis == g.MainAxis();
        LayoutSizes total;
        std::size_t count = 0;
        for (const auto& child : g.node()->children()) {
            const Node* c = child.get();
            if (!TakesPart(c)) continue;
            ++count;
            const LayoutSizes s = ChildSizes(g, c, axis);
            if (record) record->push_back({child.get(), s});
            if (main) {
                total.min += s.min;
                total.preferred += s.preferred;
                total.flexible += s.flexible;
            } else {
                total.min = std::max(total.min, s.min);
                total.preferred = std::max(total.preferred, s.preferred);
                total.flexible = std::max(total.flexible, s.flexible);
            }
        }
        if (main && count > 0) {
            const float gaps = g.spacing * static_cast<float>(count - 1);
            total.min += gaps;
            total.preferred += gaps;
        }
        const float pad = g.padding.Total(axis);
        total.min += pad;
        total.preferred += pad;
        return total;
    }

    static void SetChild(Node* child, int axis, float pos, float size) {
        RectTransform& rt = child->rect;
        Axis(rt.anchorMin, axis) = 0;
        Axis(rt.anchorMax, axis) = 0;
        Axis(rt.sizeDelta, axis) = size;
        Axis(rt.anchoredPosition, axis) = pos + size * Axis(rt.pivot, axis);
    }

    static float StartOffset(const LayoutGroup& g, int axis, float contentSize, float available) {
        const float surplus = available - (contentSize + g.padding.Total(axis));
        return g.padding.Start(axis) + surplus * AlignmentFraction(g.childAlignment, axis);
    }

    void Place(const LayoutGroup& g, Node* n, int axis, Vector2 size) {
        const float available = Axis(size, axis);
        const float align = AlignmentFraction(g.childAlignment, axis);
        const bool control = g.ControlsSize(axis);
        if (axis != g.MainAxis()) {
            const float inner = available - g.padding.Total(axis);
            for (const auto& child : n->children()) {
                Node* c = child.get();
                if (!TakesPart(c)) continue;
                const LayoutSizes s = ChildSizes(g, c, axis);
                const float cell = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? available : s.preferred));
                const float start = StartOffset(g, axis, cell, available);
                if (control) {
                    SetChild(c, axis, start, cell);
                } else {
                    const float own = OwnSize(c, axis);
                    SetChild(c, axis, start + (cell - own) * align, own);
                }
            }
            return;
        }
        // The children's sizes stay what they were a moment ago: placing a
        // child changes nothing another child's sizes are read from.
        std::vector<ChildEntry>& children = store_->children;
        children.clear();
        const LayoutSizes total = GroupSizes(g, axis, &children);
        float pos = g.padding.Start(axis);
        float perFlexible = 0;
        const float surplus = available - total.preferred;
        if (surplus > 0) {
            if (total.flexible <= 0)
                pos = StartOffset(g, axis, total.preferred - g.padding.Total(axis), available);
            else
                perFlexible = surplus / total.flexible;
        }
        float t = 0;
        if (total.min != total.preferred)
            t = std::clamp((available - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
        for (const ChildEntry& e : children) {
            Node* c = e.node;
            const LayoutSizes& s = e.sizes;
            const float cell = s.min + (s.preferred - s.min) * t + s.flexible * perFlexible;
            if (control) {
                SetChild(c, axis, pos, cell);
            } else {
                const float own = OwnSize(c, axis);
                SetChild(c, axis, pos + (cell - own) * align, own);
            }
            pos += cell + g.spacing;
        }
    }

    std::unique_ptr<PassStore> store_;
};

Vector2 ParentSize(const Node* n) {
    const Node* p = n->parent();
    if (!p || p->IsRoot()) return UiLayout::DefaultSpace().size;
    return UiLayout::LocalSize(p);
}

}  // namespace

void LayoutRebuilder::RebuildNow(Node* node) {
    if (!node || node->IsRoot() || node->IsDestroyed() || !node->activeInHierarchy()) return;
    // The caller may have changed the node's own rectangle or settings.
    node->MarkLayoutDirty();
    LayOut(node);
}

void LayoutRebuilder::LayOut(Node* node) {
    if (!node || node->IsRoot() || node->IsDestroyed() || !node->activeInHierarchy()) return;
    const Vector2 parentSize = ParentSize(node);
    Pass pass;
    pass.SetAxis(node, 0, parentSize);
    pass.SetAxis(node, 1, parentSize);
    pass.MarkResized();
}

std::uint64_t LayoutRebuilder::EnteredNodes() {
    return g_entered;
}

LayoutSizes LayoutRebuilder::GetSizes(const Node* node, int axis) {
    if (!node) return {};
    Pass pass;
    return pass.Get(node, axis);
}

}  // namespace engine
