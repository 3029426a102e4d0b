#include "shell/WindowDrag.h"

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

void WindowDrag::Start() {
    if (!dragRect) dragRect = node();
    if (!drawingSurface && node()->parent())
        if (engine::Canvas* c = node()->parent()->GetComponentInParent<engine::Canvas>()) drawingSurface = c;
    engine::Log::Info("窗口拖拽组件初始化完成：{}", node()->name);
}

void WindowDrag::OnBeginDrag(const engine::PointerEventData&) {
    if (dragRect) dragRect->SetAsLastSibling();
    engine::Log::Info("开始拖拽窗口：{}", node()->name);
}

void WindowDrag::OnDrag(const engine::PointerEventData& e) {
    engine::Node* window = dragRect.get();
    engine::Canvas* surface = drawingSurface.get();
    if (!window || !surface) {
        engine::Log::Error("拖拽组件未正确初始化！");
        return;
    }
    window->rect.anchoredPosition += e.delta / surface->scaleFactor();
}
