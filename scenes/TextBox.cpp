/*
 * Measures and places text from one shared set of numbers, so a text checked with Fits is laid out
 * with the same width, font size and wrapping as the label that Place makes.
 */
#include "scenes/TextBox.h"

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "scenes/UiKit.h"

namespace scenes {

bool TextBox::Fits(std::string_view text) const {
    engine::TextLayoutSettings s;
    s.font.size = fontSize;
    s.wrapWidth = wrap ? width : -1;
    s.box = {width, height};
    const engine::TextLayoutResult r = engine::TextLayout::Build(engine::RichText::Parse(text, true), s);
    // Half a pixel of slack: sizes are sums of floats.
    return r.size.y <= height + 0.5f && r.size.x <= width + 0.5f;
}

engine::Text* TextBox::Place(const std::string& name, engine::Node* parent, float x, float y, const std::string& text,
                             engine::Color color, engine::Alignment alignment) const {
    engine::Text* t = ui_kit::Label(name, parent, engine::RectTransform::TopLeft(x, y, width, height), text, fontSize,
                                    color, alignment);
    // Label leaves wordWrap alone, so the box's own setting is put on afterwards.
    t->wordWrap = wrap;
    return t;
}

}  // namespace scenes
