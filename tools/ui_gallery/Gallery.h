#pragma once
// A screen with every kind of element, to look at and measure the window
// backend before the game's own scenes exist.
#include "platform/core/Node.h"

namespace engine {
class Button;
class OpacityGroup;
class ScrollView;
class Text;
}  // namespace engine

namespace gallery {

struct Gallery {
    engine::Node* canvas = nullptr;
    engine::ScrollView* list = nullptr;
    engine::Node* firstEntry = nullptr;
    engine::Button* button = nullptr;
    engine::Text* clickCount = nullptr;
    engine::Node* window = nullptr;  // draggable by its title bar
    engine::Node* titleBar = nullptr;
    engine::Node* hidden = nullptr;  // an inactive red panel that must never be drawn
    engine::OpacityGroup* fade = nullptr;
};

// Builds the gallery under a new canvas with `entries` rows in its list.
Gallery Build(int entries);

}  // namespace gallery
