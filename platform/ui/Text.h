#pragma once
// A text label: UTF-8 string with optional rich tags (see RichText), laid out
// by TextLayout in the node's rectangle.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

enum class TextOverflow {
    Truncate,  // what does not fit in the rectangle is cut, and the cut ends with "…"
    Overflow,  // every line is shown, past the rectangle if need be
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string s) : text_(std::move(s)) {}

    void SetText(std::string s);
    const std::string& text() const { return text_; }

    float fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Truncate;
    bool richText = true;
    // Typewriter: how many UTF-16 units of the displayed text are shown; -1 = all.
    // Lines keep the places they have with the whole text.
    int visibleCharacterCount = -1;

    const std::vector<TextSpan>& Spans() const;
    // The text without its tags, and its length in UTF-16 units.
    std::string DisplayedText() const;
    int DisplayedLength() const;

    // Size of the text wrapped at widthLimit (<= 0: only at '\n'), every line counted.
    Vector2 PreferredSize(float widthLimit = -1) const;
    // Width: unwrapped; height: wrapped at the current width when wordWrap is on.
    float LayoutPreferred(int axis) const override;
    float LineHeight() const;
    FontStyle Style() const { return {fontSize, bold, italic}; }

    // Lines laid out in the current rectangle (wrapped, aligned, truncated).
    const std::vector<TextLine>& Lines() const;
    // Lines() cut to visibleCharacterCount.
    std::vector<TextLine> VisibleLines() const;

private:
    struct LayoutKey {
        std::uint64_t revision = 0;
        int metrics = -1;
        float fontSize = 0, lineSpacing = 0;
        bool bold = false, italic = false, wordWrap = false, truncate = false;
        Alignment alignment = Alignment::UpperLeft;
        Color color;
        Vector2 box;
        bool operator==(const LayoutKey&) const = default;
    };
    // What a preferred size depends on besides the text itself.
    struct SizeKey {
        std::uint64_t revision = 0;
        int metrics = -1;
        float fontSize = 0, lineSpacing = 0, widthLimit = 0;
        bool bold = false, italic = false;
        bool operator==(const SizeKey&) const = default;
    };
    TextLayoutSettings Settings(float wrapWidth, Vector2 box, bool truncate) const;
    std::uint64_t Revision() const;

    std::string text_;
    std::uint64_t revision_ = 1;
    mutable std::vector<TextSpan> spans_;
    mutable std::uint64_t spansRevision_ = 0;
    mutable bool spansRich_ = true;
    mutable std::vector<TextLine> lines_;
    mutable std::optional<LayoutKey> linesKey_;
    // Layout asks every frame, mostly for the unwrapped width and the height
    // at the current width: one remembered answer for each.
    mutable std::optional<SizeKey> sizeKeys_[2];
    mutable Vector2 sizes_[2];
};

}  // namespace engine
