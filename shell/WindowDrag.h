#pragma once
// Lets the player drag a desktop window by its surface.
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

    void Start() override;
    std::uint32_t PointerMask() const override { return engine::kPointerBeginDrag | engine::kPointerDrag; }
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
};
