/*
 * Turns styled spans into positioned lines and cuts laid-out lines for a typewriter effect. Build
 * flattens the spans into one glyph list split into paragraphs at '\n', lets WrapParagraph pick
 * index ranges, and rebuilds styled runs from each range. The size is taken next, then lines are
 * dropped or given an ellipsis, and alignment comes last because the ellipsis changes a line's
 * width. Offsets count UTF-16 units of the displayed text throughout, and CutToVisible relies on
 * them. Widths add up single advances from TextMetrics.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace engine {
namespace {

// Tolerance for summed float advances, so text exactly as wide or as high as its limit still
// counts as fitting.
constexpr float kEpsilon = 0.01f;

// One displayed character. `span` indexes the spans given to Build, where colour and style are
// looked up again when the runs are made. '\n' and '\r' get no glyph but still take up an index.
struct Glyph {
    char32_t cp;
    int span;
    int index;  // UTF-16 offset in the displayed text
    float advance;
};

// U+3000, the ideographic space, hangs and is dropped at a break just like an ASCII space.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// True for characters that must not start a line.
bool NoBreakBefore(char32_t cp) {
    static constexpr std::u32string_view kClosing =
        U",.!?;:)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u300B\u3009\u3015"
        U"\u201D\u2019\u2026\u30FC\u30FB\uFF5E";
    return kClosing.find(cp) != std::u32string_view::npos;
}

// True for characters that must not end a line.
bool NoBreakAfter(char32_t cp) {
    static constexpr std::u32string_view kOpening = U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u3014\u201C\u2018";
    return kOpening.find(cp) != std::u32string_view::npos;
}

// Needs a wide character on at least one side, so two Latin letters never split here, while two
// ideographs do unless punctuation forbids it. Breaks at spaces are found by WrapParagraph itself.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (!TextMetrics::IsWide(before) && !TextMetrics::IsWide(after)) return false;
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

struct Range {
    std::size_t begin, end;
};

// Greedy line filling of one paragraph (no '\n' inside).
void WrapParagraph(const std::vector<Glyph>& g, std::size_t p0, std::size_t p1, float width, std::vector<Range>& out) {
    // Each pass emits one range and moves `start` forward by at least one glyph, which is what
    // ends the loop. With advances of 1 and width 3, "ab cd" overflows at 'c' (3 + 1 > 3.01),
    // giving [0,2) and then [3,5); the space belongs to neither.
    std::size_t start = p0;
    for (;;) {
        float w = 0;
        // The latest possible break: the line would stop at breakEnd and the next one begin at
        // breakNext. The two differ when spaces between them are swallowed.
        std::size_t breakEnd = p0, breakNext = p0;
        bool haveBreak = false;
        std::size_t spaceRun = p1;  // first space of the current run of spaces
        bool broke = false;
        for (std::size_t i = start; i < p1; ++i) {
            if (IsSpace(g[i].cp)) {
                if (spaceRun == p1) spaceRun = i;
                // Spaces at the very start of a line offer no break, since breaking there would
                // emit an empty line.
                if (spaceRun > start) {
                    breakEnd = spaceRun, breakNext = i + 1, haveBreak = true;
                }
                w += g[i].advance;  // spaces may hang past the edge
                continue;
            }
            spaceRun = p1;
            // After a space the break is already recorded with the spaces left out; recording it
            // again here for a wide character would put them back into the line.
            if (i > start && !IsSpace(g[i - 1].cp) && CanBreakBetween(g[i - 1].cp, g[i].cp)) {
                breakEnd = breakNext = i, haveBreak = true;
            }
            // The first glyph of a line is accepted even if wider than the limit; otherwise a very
            // narrow box would never make progress.
            if (width > 0 && i > start && w + g[i].advance > width + kEpsilon) {
                if (haveBreak) {
                    out.push_back({start, breakEnd});
                    start = breakNext;
                } else {
                    // No break point on this line: the word is split right before the glyph that
                    // overflows.
                    out.push_back({start, i});
                    start = i;
                }
                broke = true;
                break;
            }
            w += g[i].advance;
        }
        // An empty paragraph also ends here with an empty range, so a blank line between two '\n'
        // keeps its height.
        if (!broke) {
            out.push_back({start, p1});
            return;
        }
    }
}

// Lines wider than their box by less than this are left alone: font rounding, not a cut.
constexpr float kHorizontalSlack = 0.5f;

// Only the size comes from `base`: a run's bold and italic already include the base style, as
// Build merged them.
float RunAdvance(std::string_view text, const FontStyle& base, const TextRun& run, const TextMetrics& metrics) {
    const FontStyle style{base.size, run.bold, run.italic};
    float w = 0;
    Utf8::ForEachCodePoint(text, [&](char32_t cp) { w += metrics.Advance(cp, style); });
    return w;
}

// Ends a cut line with an ellipsis: whole characters are taken off its end until
// the ellipsis fits within maxWidth (<= 0: no width limit). A box narrower than the
// ellipsis itself still gets the ellipsis alone, so the cut is always visible.
void Ellipsize(TextLine& line, float maxWidth, const FontStyle& font, const TextMetrics& metrics) {
    static constexpr char32_t kEllipsis = U'\u2026';
    // A blank line has no run to carry the ellipsis.
    if (line.runs.empty()) line.runs.push_back(TextRun{"", Color::White(), font.bold, font.italic});
    const TextRun tail = line.runs.back();  // a copy: runs are taken off below
    const float ellipsis = metrics.Advance(kEllipsis, FontStyle{font.size, tail.bold, tail.italic});
    std::vector<std::u32string> runs;
    // Summed afresh instead of using line.width, which leaves out trailing spaces that dropLast
    // may subtract.
    float width = 0;
    for (const TextRun& r : line.runs) {
        runs.push_back(Utf8::Decode(r.text));
        width += RunAdvance(r.text, font, r, metrics);
    }
    int removedUnits = 0;
    // Takes one character off the end and returns false when none is left. `runs` and line.runs
    // are popped together, so equal indexes always mean the same run.
    auto dropLast = [&] {
        while (!runs.empty() && runs.back().empty()) {
            runs.pop_back();
            line.runs.pop_back();
        }
        if (runs.empty()) return false;
        const char32_t cp = runs.back().back();
        width -= metrics.Advance(
            cp, FontStyle{font.size, line.runs[runs.size() - 1].bold, line.runs[runs.size() - 1].italic});
        removedUnits += Utf8::Utf16Units(cp);
        runs.back().pop_back();
        return true;
    };
    // With advances of 10 and maxWidth 45, "abcde" shrinks until 30 + 10 fits and becomes "abc…"
    // with width 40 and length 3.
    while (maxWidth > 0 && width + ellipsis > maxWidth + kEpsilon && dropLast()) {}
    // No ellipsis right after a space: "word …" reads as a gap, not a cut.
    while (!runs.empty() && !runs.back().empty() && IsSpace(runs.back().back()) && dropLast()) {}
    while (!runs.empty() && runs.back().empty()) {
        runs.pop_back();
        line.runs.pop_back();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) line.runs[i].text = Utf8::Encode(runs[i]);
    // Everything was taken off, so the ellipsis stands alone in the colour and style of the former
    // last run.
    if (line.runs.empty()) line.runs.push_back(TextRun{"", tail.color, tail.bold, tail.italic});
    Utf8::Append(line.runs.back().text, kEllipsis);
    line.width = std::max(0.0f, width) + ellipsis;
    line.length = std::max(0, line.length - removedUnits);
    line.ellipsis = true;
}

}  // namespace

// Includes the ellipsis of a cut line, which `length` does not count.
std::string TextLine::Plain() const {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

TextLayoutResult TextLayout::Build(const std::vector<TextSpan>& spans, const TextLayoutSettings& st) {
    const TextMetrics& metrics = TextMetrics::Current();
    TextLayoutResult result;
    result.lineHeight = metrics.LineHeight(st.font.size) * st.lineSpacing;

    std::vector<Glyph> glyphs;
    struct Paragraph {
        std::size_t begin, end;
        int startIndex;
    };
    // Starts with one paragraph, so text without '\n' needs no special case and a final '\n'
    // yields an empty last line.
    std::vector<Paragraph> paragraphs{{0, 0, 0}};
    int index = 0;
    bool any = false;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        FontStyle style = st.font;
        style.bold = style.bold || spans[s].bold;
        style.italic = style.italic || spans[s].italic;
        for (char32_t cp : spans[s].text) {
            any = true;
            // Advanced before the '\n' test so the next paragraph starts after the newline: in
            // "a\n\nb" the paragraphs start at 0, 2 and 3.
            index += Utf8::Utf16Units(cp);
            if (cp == '\n') {
                paragraphs.back().end = glyphs.size();
                paragraphs.push_back({glyphs.size(), glyphs.size(), index});
            } else if (cp != '\r') {
                glyphs.push_back({cp, static_cast<int>(s), index - Utf8::Utf16Units(cp), metrics.Advance(cp, style)});
            }
        }
    }
    // Empty text yields no lines and a zero size, but lineHeight is already set.
    if (!any) return result;
    paragraphs.back().end = glyphs.size();

    std::vector<TextLine> lines;
    std::vector<Range> ranges;
    for (const Paragraph& para : paragraphs) {
        ranges.clear();
        WrapParagraph(glyphs, para.begin, para.end, st.wrapWidth, ranges);
        for (const Range r : ranges) {
            TextLine line;
            line.start = para.startIndex;
            if (r.begin < r.end) {
                line.start = glyphs[r.begin].index;
                const Glyph& last = glyphs[r.end - 1];
                // Measured between offsets instead of by adding glyphs, so a '\r' inside the range
                // is counted too.
                line.length = last.index + Utf8::Utf16Units(last.cp) - line.start;
            }
            // A range may still end in spaces, for example at the end of a paragraph. They stay in
            // the runs but not in the width, so right and centre alignment go by the last visible
            // character.
            std::size_t end = r.end;
            while (end > r.begin && IsSpace(glyphs[end - 1].cp)) --end;
            for (std::size_t i = r.begin; i < r.end; ++i) {
                if (i < end) line.width += glyphs[i].advance;
                const TextSpan& sp = spans[static_cast<std::size_t>(glyphs[i].span)];
                const TextRun style{"", sp.color.value_or(st.color), st.font.bold || sp.bold,
                                    st.font.italic || sp.italic};
                // Neighbouring glyphs share a run when colour, bold and italic match, even across
                // a span boundary.
                if (line.runs.empty() || line.runs.back().color != style.color || line.runs.back().bold != style.bold ||
                    line.runs.back().italic != style.italic)
                    line.runs.push_back(style);
                Utf8::Append(line.runs.back().text, glyphs[i].cp);
            }
            lines.push_back(std::move(line));
        }
    }

    // Must precede the truncation below: the size reports what the whole text needs.
    for (const TextLine& l : lines) result.size.x = std::max(result.size.x, l.width);
    result.size.y = result.lineHeight * static_cast<float>(lines.size());

    std::size_t shown = lines.size();
    if (st.truncate) {
        shown = 0;
        // With a line height of 20 and a box 50 high, two lines are shown, as 60 > 50.01.
        while (shown < lines.size() && result.lineHeight * static_cast<float>(shown + 1) <= st.box.y + kEpsilon)
            ++shown;
        // A box a little lower than a line still shows that line: a label that draws nothing reads as a bug.
        if (shown == 0 && !lines.empty()) shown = 1;
    }
    const bool linesDropped = shown < lines.size();
    lines.resize(shown);
    if (st.truncate) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const bool last = k + 1 == lines.size();
            // The last line kept gets an ellipsis even when it fits, to show that lines below it
            // are gone. A box width of 0 or less turns the width test off.
            if ((last && linesDropped) || (st.box.x > 0 && lines[k].width > st.box.x + kHorizontalSlack))
                Ellipsize(lines[k], st.box.x, st.font, metrics);
        }
    }
    const float blockHeight = result.lineHeight * static_cast<float>(shown);
    // Negative when the block is taller than the box and the alignment fraction is above 0, so
    // overflowing text sticks out at the top as well.
    const float top = (st.box.y - blockHeight) * AlignmentFraction(st.alignment, 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        lines[k].x = (st.box.x - lines[k].width) * AlignmentFraction(st.alignment, 0);
        lines[k].y = top + result.lineHeight * static_cast<float>(k);
    }
    result.lines = std::move(lines);
    return result;
}

// Only the runs are shortened: x, y, width and length keep their full-line values, so text does
// not shift while it is being revealed.
std::vector<TextLine> TextLayout::CutToVisible(const std::vector<TextLine>& lines, int count) {
    if (count < 0) return lines;
    std::vector<TextLine> out;
    for (const TextLine& line : lines) {
        // Lines are in text order, so no later line can be visible either. A count of 0 returns no
        // lines.
        if (line.start >= count) break;
        TextLine cut = line;
        cut.runs.clear();
        int unit = line.start;
        for (const TextRun& run : line.runs) {
            TextRun part = run;
            part.text.clear();
            std::size_t i = 0;
            while (i < run.text.size()) {
                std::size_t next = i;
                const char32_t cp = Utf8::Next(run.text, next);
                // A character needing two units stays hidden until both are allowed: with count 3,
                // two letters followed by an emoji show just the letters. An ellipsis uses up one
                // unit like other characters.
                if (unit + Utf8::Utf16Units(cp) > count) break;
                unit += Utf8::Utf16Units(cp);
                part.text.append(run.text, i, next - i);
                i = next;
            }
            if (!part.text.empty()) cut.runs.push_back(std::move(part));
            // The limit fell inside this run, so the runs after it must not be tried: a shorter
            // character there could still fit.
            if (i < run.text.size()) break;
        }
        out.push_back(std::move(cut));
    }
    return out;
}

}  // namespace engine
