#pragma once
// Small builders the scene builders share: panels, labels, buttons, windows.
// Layout numbers are in 1920x1080 canvas units.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/Alignment.h"

namespace engine {
class Button;
class Image;
class ScrollView;
class Text;
}  // namespace engine

namespace ui_kit {

namespace colors {
constexpr engine::Color kWindow = engine::Color::FromBytes(236, 238, 244);
constexpr engine::Color kTitleBar = engine::Color::FromBytes(46, 84, 150);
constexpr engine::Color kTitleBarUnfocused = engine::Color::FromBytes(112, 124, 148);
constexpr engine::Color kInk = engine::Color::FromBytes(34, 36, 44);
constexpr engine::Color kMutedInk = engine::Color::FromBytes(96, 102, 116);
constexpr engine::Color kButton = engine::Color::FromBytes(191, 194, 247);
constexpr engine::Color kAccent = engine::Color::FromBytes(70, 130, 220);
}  // namespace colors

// A box of a screen's layout table: its top-left corner and size in its parent's units. A screen's
// boxes sit in one table per window, so its look is changed in one place.
struct Box {
    float x, y, w, h;
};
// A box centred in its parent, moved by (dx, dy).
struct CenteredBox {
    float w, h, dx = 0, dy = 0;
};
inline engine::RectTransform At(const Box& b) {
    return engine::RectTransform::TopLeft(b.x, b.y, b.w, b.h);
}
inline engine::RectTransform At(const CenteredBox& b) {
    return engine::RectTransform::Centered(b.w, b.h, b.dx, b.dy);
}

// Height of the desktop's taskbar; windows are never dragged into it.
constexpr float kTaskbarHeight = 56;

engine::Node* Panel(const std::string& name, engine::Node* parent, const engine::RectTransform& r, engine::Color c);
engine::Text* Label(const std::string& name, engine::Node* parent, const engine::RectTransform& r,
                    const std::string& text, float size, engine::Color c = colors::kInk,
                    engine::Alignment a = engine::Alignment::UpperLeft);
// The edge of the button picture kept unstretched, in its pixels (drawn at half: the picture is at twice size).
constexpr float kButtonSliceBorder = 24;
// A button with the shared drawn face tinted by `c` and a centred label as its first text.
engine::Button* TextButton(const std::string& name, engine::Node* parent, const engine::RectTransform& r,
                           const std::string& text, float size, engine::Color c = colors::kButton);

// Gives a button built by hand (a Panel with a Button) the TextButton's face and state tints.
void ButtonFace(engine::Button* button);
// Draws a Panel's picture with the buttons' face only, for a plate that stands where a button was.
void ButtonPicture(engine::Image* face);

// The label a TextButton made; null for another kind of button.
engine::Text* ButtonLabel(const engine::Button* button);
// The picture of a Panel.
engine::Image* PanelImage(const engine::Node* panel);

// A desktop window: a panel with a title bar that drags it, and a body node
// below the bar for the content. Returns the window; *body receives the body.
engine::Node* Window(const std::string& name, engine::Node* parent, const engine::RectTransform& r,
                     const std::string& title, engine::Node** body);

// A window that is not moved: a message box in the windows' look (shadow, `face` frame, a title bar of
// `barHeight` tinted `bar`). Its content goes straight under it; the bar is its child "TitleBar".
engine::Node* Dialog(const std::string& name, engine::Node* parent, const engine::RectTransform& r, engine::Color face,
                     engine::Color bar, float barHeight);

// The picture a Window draws its background with (the window's own image only takes clicks).
engine::Image* WindowBackground(const engine::Node* window);
// Makes `panel` a window of its own for the keys and the pad: the focus stays in it while it is
// in front, and Esc or the pad's B press `close` (when given).
void FocusWindow(engine::Node* panel, engine::Button* close = nullptr);
// A close button at the right end of a Window's title bar; the caller says what it does.
engine::Button* TitleBarCloseButton(engine::Node* window, float windowWidth);

// A vertical scroll view filling `r`; its content grows downwards with a
// vertical layout of its children. *content receives the content node.
engine::ScrollView* ScrollList(const std::string& name, engine::Node* parent, const engine::RectTransform& r,
                               engine::Color background, float spacing, engine::Node** content);

}  // namespace ui_kit
