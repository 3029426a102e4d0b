/*
 * Reports the sprite's size to layout and fits the picture into a box.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace engine {

float Image::LayoutPreferred(int axis) const {
    if (!sprite) return -1;
    return static_cast<float>(axis == 0 ? sprite->width : sprite->height);
}

Rect Image::FitRect(const Rect& box) const {
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || box.width <= 0 || box.height <= 0)
        return box;
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // A 200x100 sprite (aspect 2) in a 100x100 box: w = min(100, 200) = 100, h = 50, and y moves
    // down by 25.
    const float w = std::min(box.width, box.height * aspect);
    const float h = w / aspect;
    return {box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h};
}

}  // namespace engine
