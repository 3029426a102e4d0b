#pragma once
// Lets the player drag a desktop window by its surface (its title bar). The handle
// stays on the desktop, above the taskbar, so a window can always be dragged back.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace engine {
class Canvas;
}

class WindowDrag : public engine::Component {
public:
    // The rectangle that moves; this component's own window when unset.
    engine::Ref<engine::Node> dragRect;
    // The drawing surface the window lives on; the nearest one above when unset.
    engine::Ref<engine::Canvas> drawingSurface;
    // Canvas units at the bottom of the surface that the handle may not enter (the taskbar).
    float reservedBottom = 0;
    // Siblings with this tag (the taskbar) stay drawn above a window brought to the front.
    static constexpr const char* kStaysInFrontTag = "StaysInFront";
    // In front of the other windows, behind those siblings; every way of bringing a window forward goes through it.
    static void BringToFront(engine::Node* window);

    void Start() override;
    std::uint32_t PointerMask() const override { return engine::kPointerBeginDrag | engine::kPointerDrag; }
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;

private:
    // Moves the window back so that the handle (this component's node) lies on the desktop.
    void KeepHandleOnSurface(engine::Node* window, engine::Canvas* surface);
};
