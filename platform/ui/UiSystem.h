#pragma once
// The per-frame user-interface pass, called from the frame's layout-and-draw
// step: lays everything out, keeps scroll content and slider parts in place,
// and lists what the backend has to draw.
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Graphic;
class Node;
class World;

struct DrawItem {
    const Graphic* graphic = nullptr;
    const Node* node = nullptr;
    Rect screenRect;
    std::optional<Rect> clip;  // screen rectangle to clip to
    float alpha = 1;           // opacity groups combined; multiply with graphic->DrawColor()
};

class UiSystem {
public:
    static void LayoutAll(World& world);
    // Visible graphics in drawing order (back to front).
    static std::vector<DrawItem> CollectDrawList();
};

}  // namespace engine
