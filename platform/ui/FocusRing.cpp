/*
 * Draws a frame around a screen rectangle with eight image bars, four dark ones under four bright
 * ones. Create builds them hidden; Show stores the rectangle and calls Place only when something
 * changed, and Update then pulses the bright bars while the ring is visible.
 */
#include "platform/ui/FocusRing.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {
// Above every screen's canvases, menus and curtains included.
constexpr int kRingSortingOrder = 32000;
}  // namespace

FocusRing* FocusRing::Create(Node* parent) {
    Node* root = Node::Create("FocusRing", parent);
    root->AddComponent<Canvas>()->sortingOrder = kRingSortingOrder;
    root->rect = RectTransform::Stretch();
    auto* ring = root->AddComponent<FocusRing>();
    for (std::size_t i = 0; i < ring->bars_.size(); ++i) {
        Node* bar = Node::Create(i < 4 ? "Edge" : "Bar", root);
        auto* image = bar->AddComponent<Image>();
        // The ring lies above everything, so its bars must not catch pointer hits meant for what
        // is below.
        image->raycastTarget = false;
        ring->bars_[i] = image;
    }
    ring->Hide();
    return ring;
}

bool FocusRing::IsShown() const {
    const Image* first = bars_[0].get();
    return first && first->node()->activeSelf();
}

void FocusRing::Show(const Rect& screenRect, bool picked) {
    // Compared before the stored values are overwritten; an unchanged ring skips the layout work.
    const bool moved = !IsShown() || screenRect.x != rect_.x || screenRect.y != rect_.y ||
                       screenRect.width != rect_.width || screenRect.height != rect_.height || picked != picked_;
    rect_ = screenRect;
    picked_ = picked;
    if (!moved) return;
    for (auto& bar : bars_)
        if (Image* b = bar.get()) b->node()->SetActive(true);
    Place();
}

void FocusRing::Hide() {
    for (auto& bar : bars_)
        if (Image* b = bar.get()) b->node()->SetActive(false);
}

// Divides screen pixels by the canvas scale, then grows the rectangle by gap and thickness. With
// both at 4 and a scale of 1, an element at x 100, 200 wide, gets a frame at x 92, 216 wide.
void FocusRing::Place() {
    const Canvas* canvas = GetComponent<Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    // In canvas units, the ring drawn just outside the element.
    const float t = thickness;
    const float x = rect_.x / k - gap - t;
    const float y = rect_.y / k - gap - t;
    const float w = rect_.width / k + 2 * (gap + t);
    const float h = rect_.height / k + 2 * (gap + t);
    // Lays four bars, top, bottom, left and right, starting at bars_[first]; a negative inset
    // moves them outwards.
    auto frame = [&](std::size_t first, float inset, float size, Color c) {
        const Rect edges[4] = {{x + inset, y + inset, w - 2 * inset, size},
                               {x + inset, y + h - inset - size, w - 2 * inset, size},
                               {x + inset, y + inset, size, h - 2 * inset},
                               {x + w - inset - size, y + inset, size, h - 2 * inset}};
        for (std::size_t i = 0; i < 4; ++i) {
            Image* b = bars_[first + i].get();
            if (!b) continue;
            b->node()->rect = RectTransform::TopLeft(edges[i].x, edges[i].y, edges[i].width, edges[i].height);
            b->node()->MarkLayoutDirty();
            b->color = c;
        }
    };
    // The dark edge is a pixel wider on each side than the bright bar it frames.
    frame(0, -1, t + 2, edgeColor);
    frame(4, 0, t, picked_ ? pickedColor : color);
}

void FocusRing::Update() {
    if (!IsShown()) return;
    // A slow breath, on real time: the pause menu stops game time, not the ring.
    phase_ = std::fmod(phase_ + Time::unscaledDeltaTime() * 3.0f, 6.2831853f);
    // Alpha swings between 0.6 and 1.0, about once every 2.1 seconds; the dark edge keeps its own.
    const float a = 0.8f + 0.2f * std::sin(phase_);
    for (std::size_t i = 4; i < bars_.size(); ++i)
        if (Image* b = bars_[i].get()) b->color.a = a;
}

}  // namespace engine
