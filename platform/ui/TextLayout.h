#pragma once
// Breaks styled text into lines and places them in a box. Latin text breaks
// at spaces, CJK text between any two characters (not before closing or after
// opening punctuation), a word longer than the line between characters, and
// '\n' always. Widths come from the installed TextMetrics.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMetrics.h"

namespace engine {

// A piece of one line in one style, ready to draw.
struct TextRun {
    std::string text;  // UTF-8
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float x = 0;            // offset of the line's left edge from the box's left edge
    float y = 0;            // offset of the line's top from the box's top
    float width = 0;        // without trailing spaces
    int start = 0;          // first character, in UTF-16 units of the displayed text
    int length = 0;         // UTF-16 units of the text the line covers (its ellipsis not counted)
    bool ellipsis = false;  // the text was cut here and the line ends with "…"
    std::string Plain() const;
};

struct TextLayoutSettings {
    FontStyle font;
    Color color = Color::White();
    float lineSpacing = 1;
    float wrapWidth = -1;  // <= 0: no wrapping
    Vector2 box{0, 0};     // box the lines are aligned in
    Alignment alignment = Alignment::UpperLeft;
    // Drop the lines that do not fit in the box's height (the first line always stays) and cut
    // lines wider than the box; a cut line ends with "…".
    bool truncate = false;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    Vector2 size;  // widest line x height of all lines, before truncation
};

class TextLayout {
public:
    static TextLayoutResult Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings);
    // The lines cut to the first `count` UTF-16 units (a character is never split); -1 keeps all.
    static std::vector<TextLine> CutToVisible(const std::vector<TextLine>& lines, int count);
};

}  // namespace engine
