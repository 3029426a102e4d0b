/*
 * Moves a desktop window by a handle and corrects the result so that the handle stays on the
 * drawing surface. Start fills in the references left unset, OnBeginDrag reorders the siblings,
 * and OnDrag applies the pointer movement and corrects it at once. The correction measures the
 * handle, which is this component's own node, but moves the window, which may be another node.
 */
#include "shell/WindowDrag.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

void WindowDrag::Start() {
    if (!dragRect) dragRect = node();
    if (!drawingSurface && node()->parent())
        if (engine::Canvas* c = node()->parent()->GetComponentInParent<engine::Canvas>()) drawingSurface = c;
    engine::Log::Info("窗口拖拽组件初始化完成：{}", node()->name);
}

void WindowDrag::OnBeginDrag(const engine::PointerEventData&) {
    if (engine::Node* window = dragRect.get()) BringToFront(window);
    engine::Log::Info("开始拖拽窗口：{}", node()->name);
}

void WindowDrag::BringToFront(engine::Node* window) {
    const engine::Node* parent = window->parent();
    if (!parent) return;
    // In front of every window, but behind the first sibling after it that stays in front.
    for (int i = window->GetSiblingIndex() + 1; i < parent->childCount(); ++i) {
        if (parent->child(i)->tag == kStaysInFrontTag) {
            // The tagged sibling keeps its index and the window lands just before it: with the
            // window at 1 and the tag at 4, the window goes to 3.
            window->SetSiblingIndex(i - 1);
            return;
        }
    }
    window->SetAsLastSibling();
}

void WindowDrag::OnDrag(const engine::PointerEventData& e) {
    engine::Node* window = dragRect.get();
    engine::Canvas* surface = drawingSurface.get();
    if (!window || !surface) {
        engine::Log::Error("拖拽组件未正确初始化！");
        return;
    }
    // Pointer movement is divided into canvas units: at scale factor 1.5, 30 pixels move the
    // window 20 units.
    window->rect.anchoredPosition += e.delta / surface->scaleFactor();
    KeepHandleOnSurface(window, surface);
}

void WindowDrag::KeepHandleOnSurface(engine::Node* window, engine::Canvas* surface) {
    using engine::UiLayout;
    engine::Rect area = UiLayout::WorldRect(surface->node());
    area.height = std::max(0.0f, area.height - reservedBottom);
    const engine::Rect handle = UiLayout::WorldRect(node());
    auto shift = [](float low, float size, float areaLow, float areaSize) {
        if (low + size > areaLow + areaSize) return areaLow + areaSize - (low + size);
        return low < areaLow ? areaLow - low : 0.0f;
    };
    float dx = shift(handle.x, handle.width, area.x, area.width);
    // A handle wider than the desktop keeps its left end on it.
    if (handle.x + dx < area.x) dx = area.x - handle.x;
    float dy = shift(handle.y, handle.height, area.y, area.height);
    if (handle.y + dy < area.y) dy = area.y - handle.y;
    if (dx == 0 && dy == 0) return;
    // The shift was measured on the canvas, but the position counts in the parent's scale: a shift
    // of 30 under a parent scaled 1.5 becomes 20.
    const engine::Vector2 scale =
        window->parent() ? UiLayout::CanvasTransform(window->parent()).scale : engine::Vector2{1, 1};
    window->rect.anchoredPosition += engine::Vector2{dx / scale.x, dy / scale.y};
}
