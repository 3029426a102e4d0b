#pragma once
// A drawing surface. A canvas with no canvas above it covers the whole screen:
// its rectangle is the screen size divided by its scale factor, whatever its
// RectTransform says. Layout numbers are written for the 1920x1080 reference
// resolution and scaled to the screen.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1920, 1080};

    Vector2 referenceResolution = kReferenceResolution;
    // Canvases are drawn in ascending order (ties in tree order); pointer hits
    // go to the highest first.
    int sortingOrder = 0;

    // Explicit factor, or min(screen / reference) on each axis when none is set.
    // A canvas inside another one uses its root's factor.
    float scaleFactor() const;
    // A factor <= 0 goes back to the automatic one.
    void SetScaleFactor(float factor) { explicitScale_ = factor; }
    // Size in canvas units (screen pixels / scale factor) of a root canvas.
    Vector2 size() const;

    bool IsRootCanvas() const;
    // The root canvas this one belongs to (itself for a root canvas).
    const Canvas* rootCanvas() const;

    // Screen size in pixels, set by the host or window backend (1920x1080 until then).
    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();
    // Factor for a canvas with the reference resolution and no explicit factor.
    static float DefaultScaleFactor();

private:
    float explicitScale_ = 0;
};

}  // namespace engine
