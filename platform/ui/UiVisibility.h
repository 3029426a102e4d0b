#pragma once
// Whether a node is drawn: active in the hierarchy, on an enabled canvas,
// inside the clip of every scroll viewport (RectMask) above it, and with an
// opacity above zero.
#include <optional>

#include "platform/core/Math.h"

namespace engine {

class Node;

class UiVisibility {
public:
    static bool IsDrawn(const Node* node);
    // Screen rectangle the node is clipped to; none when nothing clips it.
    static std::optional<Rect> ClipRect(const Node* node);
    // Whether a screen rectangle shows inside a clip (a zero-size one when its corner lies inside).
    static bool Overlaps(const Rect& r, const std::optional<Rect>& clip);
};

}  // namespace engine
