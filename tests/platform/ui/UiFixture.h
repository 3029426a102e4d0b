#pragma once
// A world with one canvas on a 960x540 screen: scale factor 0.5, so the
// canvas is 1920x1080 units and one screen pixel is two canvas units.
#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Canvas::SetScreenSize({960, 540});
        root = engine::Node::Create("canvas");
        canvas = root->AddComponent<engine::Canvas>();
    }
    ~UiFixture() override { engine::Canvas::SetScreenSize(engine::Canvas::kReferenceResolution); }

    // A fixed-size box at (x, y) from the parent's top-left corner, optionally with an image.
    static engine::Node* Box(engine::Node* parent, const char* name, float x, float y, float w, float h,
                             bool image = false) {
        engine::Node* n = parent->CreateChild(name);
        n->rect = engine::RectTransform::TopLeft(x, y, w, h);
        if (image) n->AddComponent<engine::Image>();
        return n;
    }

    engine::World world;
    engine::Node* root = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine
