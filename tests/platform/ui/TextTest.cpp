/*
 * Checks how a text label wraps, measures, aligns, cuts and gradually reveals its string, together
 * with the rich-text parser and the UTF-8 helpers. Most tests put a label on the fixture's canvas,
 * change its fields and read back lines or a preferred size, which must reflect the latest fields
 * at the next call. Expected widths are sums of fixed character advances, so they hold only for
 * the headless metrics at the font size the label helper sets. One test swaps the shared metrics
 * and has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/HeadlessTextMetrics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

using namespace engine;

namespace {

// Headless metrics at size 20: ASCII 10 wide, CJK 20, lines 24 apart.
class TextTest : public uitest::UiFixture {
protected:
    // The box's width is the wrap limit and its height decides how many lines survive truncation.
    // Calling this in a loop adds another box under the same root, with its own Text.
    Text* Label(const std::string& s, float w, float h) {
        Node* n = Box(root, "label", 0, 0, w, h);
        Text* t = n->AddComponent<Text>(s);
        t->fontSize = 20;
        return t;
    }
    static std::vector<std::string> Plain(const std::vector<TextLine>& lines) {
        std::vector<std::string> out;
        for (const TextLine& l : lines) out.push_back(l.Plain());
        return out;
    }
};

TEST_F(TextTest, WrapsLatinAtSpacesCjkAnywhereAndBreaksOnNewlines) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At width 50, "ab你" takes 40 and "好" would make it 60, so the break falls between two CJK
    // characters. A word wider than its box is split by character, and both spaces at the wrap in
    // "one  two" disappear. The height of 500 keeps truncation out of these results.
    const Case cases[] = {
        {"hello world foo", 120, {"hello world", "foo"}},
        {"你好世界再见", 80, {"你好世界", "再见"}},
        {"ab你好cd", 50, {"ab你", "好cd"}},
        // No line starts with a closing mark: "好" moves down with its comma.
        {"你好，世界", 40, {"你", "好，", "世界"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"one  two", 40, {"one", "two"}},
    };
    for (const Case& c : cases) {
        Text* t = Label(c.text, c.width, 500);
        EXPECT_EQ(Plain(t->Lines()), c.lines) << c.text;
    }
    Text* noWrap = Label("hello world foo", 120, 500);
    noWrap->wordWrap = false;
    // With the default overflow the unwrapped line would be cut at 120 instead of keeping its 15 ×
    // 10 = 150.
    noWrap->overflow = TextOverflow::Overflow;
    ASSERT_EQ(noWrap->Lines().size(), 1u);
    EXPECT_FLOAT_EQ(noWrap->Lines()[0].width, 150);
}

TEST_F(TextTest, PreferredSizeCountsWidestLineAndEveryLine) {
    Text* t = Label("hello world foo", 0, 0);
    // The 0 x 0 box has no effect here: without a width argument the text is measured unwrapped.
    EXPECT_EQ(t->PreferredSize(), (Vector2{150, 24}));
    EXPECT_EQ(t->PreferredSize(120), (Vector2{110, 48}));
    t->SetText("写代码 bug");  // 60 + 10 + 30
    EXPECT_EQ(t->PreferredSize(), (Vector2{100, 24}));
    EXPECT_EQ(t->PreferredSize(65), (Vector2{60, 48}));
    t->lineSpacing = 1.5f;
    // Line spacing multiplies the line height: 2 × 24 × 1.5 = 72.
    EXPECT_FLOAT_EQ(t->PreferredSize(65).y, 72);
    // Sizes are remembered between asks; every input that changes them counts.
    t->fontSize = 10;
    // Half the font size halves the advances to 30 + 5 + 15, and the 1.5 spacing still applies: 12
    // × 1.5 = 18.
    EXPECT_EQ(t->PreferredSize(), (Vector2{50, 18}));
    t->SetText("<color=#FF0000>ab</color>");
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 10);
    t->richText = false;
    // With rich text off the tags are measured as well: 25 characters of 5 each.
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 125);
    t->SetText("");
    // Empty text has no height at all, unlike the blank line inside "a\n\nb", which counts as a
    // line.
    EXPECT_EQ(t->PreferredSize(), (Vector2{0, 0}));
}

// Spaces at a line's end take no room: a text that fits does not get cut for them, and sizes
// measured for a box do not grow by them.
TEST_F(TextTest, TrailingSpacesCountInNoLinesWidth) {
    struct Case {
        const char* text;
        float boxWidth;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"ab   ", 20, {20}},
        {"你好\u3000", 40, {40}},
        {"ab  \ncd\t", 20, {20, 20}},
        {"hello   world", 50, {50, 50}},  // the spaces at the wrap hang past the edge
    };
    for (const Case& c : cases) {
        Text* t = Label(c.text, c.boxWidth, 500);
        std::vector<float> widths;
        for (const TextLine& l : t->Lines()) widths.push_back(l.width);
        EXPECT_EQ(widths, c.widths) << c.text;
        EXPECT_EQ(t->Lines().back().Plain().find("…"), std::string::npos) << c.text << " was cut";
        EXPECT_FLOAT_EQ(t->PreferredSize(c.boxWidth).x, *std::max_element(c.widths.begin(), c.widths.end())) << c.text;
    }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFitAndAlignmentPlacesTheRest) {
    Text* t = Label("aaaa bbbb cccc", 80, 50);  // three lines of 40 in a box of 80 x 50
    // Two lines take 48 of the 50 units and a third would need 72, so the second line carries the
    // ellipsis.
    EXPECT_EQ(Plain(t->Lines()), (std::vector<std::string>{"aaaa", "bbbb\u2026"}));
    EXPECT_TRUE(t->Lines()[1].ellipsis);
    t->alignment = Alignment::MiddleCenter;
    // Centring uses only the lines kept: (80 - 40) / 2 = 20 across and (50 - 48) / 2 = 1 down.
    EXPECT_FLOAT_EQ(t->Lines()[0].x, 20);
    EXPECT_FLOAT_EQ(t->Lines()[0].y, 1);
    EXPECT_FLOAT_EQ(t->Lines()[1].y, 25);
    t->overflow = TextOverflow::Overflow;
    EXPECT_EQ(t->Lines().size(), 3u);
    // All three lines are centred as a block, so the first starts at -11, above the box.
    EXPECT_FLOAT_EQ(t->Lines()[0].y, (50 - 72) / 2.0f);
}

// A cut is always visible: whole characters make room for "…" (10 wide here), a box lower
// than one line keeps that line, and an unwrapped line wider than its box is cut too.
TEST_F(TextTest, TruncatedTextEndsWithAnEllipsisAndNeverDrawsNothing) {
    struct Case {
        const char* text;
        float width, height;
        bool wrap;
        std::vector<std::string> lines;
    };
    // Four CJK characters would fill 80 and leave no room for the ellipsis, so three remain: 60 +
    // 10 = 70. "score 5…" fills its 80 exactly, which still counts as fitting.
    const Case cases[] = {
        {"导致电脑中毒的元凶", 80, 24, true, {"导致电\u2026"}}, {"52分", 60, 20, true, {"52分"}},
        {"score 52 points", 80, 24, false, {"score 5\u2026"}},  {"你好世界", 40, 48, true, {"你好", "世界"}},
        {"你好世界再见", 40, 48, true, {"你好", "世\u2026"}},   {"你好", 5, 24, false, {"\u2026"}},
    };
    for (const Case& c : cases) {
        Text* t = Label(c.text, c.width, c.height);
        t->wordWrap = c.wrap;
        EXPECT_EQ(Plain(t->Lines()), c.lines) << c.text;
        if (c.width < 10) continue;  // narrower than the ellipsis itself
        for (const TextLine& l : t->Lines()) EXPECT_LE(l.width, c.width) << c.text;
    }
    Text* rich = Label("<color=#FF0000>红色的字</color>很长很长", 60, 24);
    ASSERT_EQ(rich->Lines().size(), 1u);
    ASSERT_EQ(rich->Lines()[0].runs.size(), 1u);
    // The ellipsis joins the last coloured run instead of forming its own, and the line's length
    // counts just the two characters kept from the text.
    EXPECT_EQ(rich->Lines()[0].runs[0].text, "红色\u2026");
    EXPECT_EQ(rich->Lines()[0].length, 2);
}

TEST_F(TextTest, RichColourTagsBecomeRunsAndMalformedTagsStayLiteral) {
    Text* t = Label("", 1000, 100);
    // Runs outside a colour tag take the label's own colour, so it is fixed before comparing.
    t->color = Color::White();
    t->SetText("<color=#FF0000>红</color>色<b>粗</b><color=blue>蓝</color><color=#00FF0080>半</color>");
    ASSERT_EQ(t->Lines().size(), 1u);
    const std::vector<TextRun> expected = {
        {"红", Color::FromBytes(255, 0, 0), false, false},
        {"色", Color::White(), false, false},
        {"粗", Color::White(), true, false},
        {"蓝", Color::FromBytes(0, 0, 255), false, false},
        {"半", Color::FromBytes(0, 255, 0, 128), false, false},
    };
    EXPECT_EQ(t->Lines()[0].runs, expected);
    EXPECT_EQ(t->DisplayedText(), "红色粗蓝半");
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 100);  // tags take no room

    // Bad hex digits, a missing partner tag, three-digit colours and the size tag all leave the
    // input as one uncoloured span.
    for (const char* literal : {"<color=#GG0000>x</color>", "<b>bold", "a</color>b", "1 < 2 > 0",
                                "<color=#FFF>y</color>", "<size=3>z</size>"}) {
        const auto spans = RichText::Parse(literal, true);
        ASSERT_EQ(spans.size(), 1u) << literal;
        EXPECT_EQ(Utf8::Encode(spans[0].text), literal);
        EXPECT_FALSE(spans[0].color.has_value()) << literal;
    }
    // A pair inside stray text still applies.
    const auto mixed = RichText::Parse("<b>x<color=red>y</color>", true);
    // The unpaired bold tag stays as text in the first span while the later colour pair still
    // takes effect.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(Utf8::Encode(mixed[0].text), "<b>x");
    EXPECT_EQ(mixed[1].color, Color::FromBytes(255, 0, 0));
    t->richText = false;
    EXPECT_EQ(t->DisplayedText(), t->text());
}

TEST_F(TextTest, TypewriterCutCountsUtf16UnitsAndKeepsLinePlaces) {
    Text* t = Label("hello world foo", 120, 100);
    t->visibleCharacterCount = 8;
    EXPECT_EQ(Plain(t->VisibleLines()), (std::vector<std::string>{"hello wo"}));
    // The space dropped at the wrap still uses up a unit: 11 for "hello world", 1 for the space, 1
    // for "f".
    t->visibleCharacterCount = 13;  // the space at the wrap is the twelfth unit
    EXPECT_EQ(Plain(t->VisibleLines()), (std::vector<std::string>{"hello world", "f"}));
    t->visibleCharacterCount = 0;
    EXPECT_TRUE(t->VisibleLines().empty());

    t->SetText("<color=red>😀</color>ab");
    // Tags are not counted: the emoji is two units and "ab" two more.
    EXPECT_EQ(t->DisplayedLength(), 4);
    t->visibleCharacterCount = 1;  // half of the emoji's surrogate pair: nothing yet
    // The line itself is present but empty, whereas a count of 0 returns no lines.
    EXPECT_TRUE(Plain(t->VisibleLines()).at(0).empty());
    t->visibleCharacterCount = 3;
    EXPECT_EQ(Plain(t->VisibleLines()), (std::vector<std::string>{"😀a"}));
}

TEST(Utf8Test, CountsUtf16UnitsAndNeverSplitsACharacter) {
    EXPECT_EQ(Utf8::Utf16Length("a你😀"), 4);
    EXPECT_EQ(Utf8::Utf16Prefix("a😀b", 2), "a");
    EXPECT_EQ(Utf8::Utf16Prefix("a😀b", 3), "a😀");
    // The invalid byte becomes one replacement character and decoding resumes at the next byte.
    // The literal is split because "b" would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(Utf8::Decode("a\xff"
                           "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // These are two bytes of a three-byte character, and each yields its own replacement.
    EXPECT_EQ(Utf8::Decode("\xe4\xbd"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(Utf8::Encode(U"你😀"), "你😀");
}

// Makes ASCII as wide as CJK, 20 instead of 10 at size 20, and inherits the rest.
struct WideMetrics : HeadlessTextMetrics {
    float Advance(char32_t, const FontStyle& style) const override { return style.size; }
};

TEST_F(TextTest, WrappingAsksTheInstalledMetrics) {
    Text* t = Label("abcd", 40, 100);
    EXPECT_EQ(t->Lines().size(), 1u);
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 40);
    TextMetrics::Install(std::make_shared<WideMetrics>());
    // The same label must lay out again although its own fields did not change: "abcd" now needs
    // 80 in a box of 40.
    EXPECT_EQ(Plain(t->Lines()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 80);
    // Null brings the headless widths back. The fixture's destructor resets only the screen size,
    // so without this the wide metrics would stay installed for later tests.
    TextMetrics::Install(nullptr);
    EXPECT_EQ(t->Lines().size(), 1u);
    EXPECT_FLOAT_EQ(t->PreferredSize().x, 40);
}

}  // namespace
