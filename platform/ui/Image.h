#pragma once
// A picture (or a plain coloured rectangle without one), tinted by `color`.
#include <memory>

#include "platform/io/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;      // 0..1, for Filled images
    bool fillFromEnd = false;  // fill from the right / bottom
    // Sliced: each edge keeps this many picture pixels unstretched (the corners stay round on any box),
    // drawn at sliceBorder / slicePixelsPerUnit canvas units.
    float sliceBorder = 0;
    float slicePixelsPerUnit = 1;

    // The sprite's size.
    float LayoutPreferred(int axis) const override;
    // Where the picture goes inside a box: the box itself, or the largest
    // centred rectangle of the sprite's aspect when preserveAspect is set.
    Rect FitRect(const Rect& box) const;
};

}  // namespace engine
