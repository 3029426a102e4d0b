#pragma once
// The ring around the element that has the keyboard or pad focus: a bright
// frame with a dark edge, so it shows on light and dark screens alike. It
// lives on a canvas of its own above everything and follows a screen
// rectangle; a picked-up card gets the ring in another colour.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Image;
class Node;

class FocusRing : public Component {
public:
    Color color = Color::FromBytes(255, 190, 30);
    Color pickedColor = Color::FromBytes(70, 215, 120);
    Color edgeColor = Color::FromBytes(18, 18, 26);
    float thickness = 4;  // canvas units
    float gap = 4;        // between the element and the ring

    // Builds the ring's canvas and bars under `parent` (the scene root when null).
    static FocusRing* Create(Node* parent = nullptr);

    // Shows the ring around a screen rectangle, or hides it.
    void Show(const Rect& screenRect, bool picked);
    void Hide();
    bool IsShown() const;
    const Rect& screenRect() const { return rect_; }

    void Update() override;

private:
    void Place();

    std::array<Ref<Image>, 8> bars_;  // 4 edges, then 4 bright bars inside them
    Rect rect_;
    bool picked_ = false;
    float phase_ = 0;
};

}  // namespace engine
