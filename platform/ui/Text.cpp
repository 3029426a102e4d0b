/*
 * Holds a label's string and caches what is derived from it: parsed spans, preferred sizes and
 * laid-out lines. A cache is rebuilt on read when its key no longer matches, so the inputs in a
 * key can change without telling the cache. A new string passed to SetText also marks the node's
 * layout dirty.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Utf8.h"

namespace engine {

void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    ++revision_;
    if (Node* n = node()) n->MarkLayoutDirty();
}

std::uint64_t Text::Revision() const {
    // Folds richText into the lowest bit, since it can change without a new revision_: revision_ 3
    // gives 7 with rich text and 6 without.
    return revision_ * 2 + (richText ? 1 : 0);
}

const std::vector<TextSpan>& Text::Spans() const {
    if (spansRevision_ != revision_ || spansRich_ != richText) {
        spans_ = RichText::Parse(text_, richText);
        spansRevision_ = revision_;
        spansRich_ = richText;
    }
    return spans_;
}

std::string Text::DisplayedText() const {
    std::u32string all;
    for (const TextSpan& s : Spans()) all += s.text;
    return Utf8::Encode(all);
}

int Text::DisplayedLength() const {
    int n = 0;
    for (const TextSpan& s : Spans()) n += Utf8::Utf16Length(s.text);
    return n;
}

TextLayoutSettings Text::Settings(float wrapWidth, Vector2 box, bool truncate) const {
    TextLayoutSettings st;
    st.font = Style();
    st.color = color;
    st.lineSpacing = lineSpacing;
    st.wrapWidth = wrapWidth;
    st.box = box;
    st.alignment = alignment;
    st.truncate = truncate;
    return st;
}

Vector2 Text::PreferredSize(float widthLimit) const {
    const SizeKey key{Revision(), TextMetrics::Generation(), fontSize, lineSpacing, widthLimit, bold, italic};
    // Wrapped and unwrapped sizes have separate slots, so width and height queries in turn do not
    // evict each other.
    const int slot = widthLimit > 0 ? 1 : 0;
    if (!sizeKeys_[slot] || !(*sizeKeys_[slot] == key)) {
        sizes_[slot] = TextLayout::Build(Spans(), Settings(widthLimit, {0, 0}, false)).size;
        sizeKeys_[slot] = key;
    }
    return sizes_[slot];
}

float Text::LayoutPreferred(int axis) const {
    if (axis == 0) return PreferredSize(-1).x;
    const float width = node() ? UiLayout::LocalSize(node()).x : 0;
    // A zero width still wraps (one character a line), as the label would show it.
    return PreferredSize(wordWrap ? std::max(width, 0.001f) : -1).y;
}

float Text::LineHeight() const {
    return TextMetrics::Current().LineHeight(fontSize) * lineSpacing;
}

const std::vector<TextLine>& Text::Lines() const {
    const Vector2 box = node() ? UiLayout::LocalSize(node()) : Vector2{};
    const bool truncate = overflow == TextOverflow::Truncate;
    // The box is part of the key, so resizing the node lays the lines out again. A later rebuild
    // replaces the contents behind the returned reference.
    const LayoutKey key{Revision(), TextMetrics::Generation(),
                        fontSize,   lineSpacing,
                        bold,       italic,
                        wordWrap,   truncate,
                        alignment,  color,
                        box};
    if (!linesKey_ || !(*linesKey_ == key)) {
        lines_ = TextLayout::Build(Spans(), Settings(wordWrap ? std::max(box.x, 0.001f) : -1, box, truncate)).lines;
        linesKey_ = key;
    }
    return lines_;
}

std::vector<TextLine> Text::VisibleLines() const {
    // The cut is applied to the cached lines, so revealing more characters needs no new layout.
    return TextLayout::CutToVisible(Lines(), visibleCharacterCount);
}

}  // namespace engine
