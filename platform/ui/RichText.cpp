/*
 * Turns tagged text into styled spans in three passes: the text is cut into literal and tag
 * tokens, closing tags are matched with opening ones, and a last walk applies the matched tags to
 * the text between them. Tokens keep their source text so that a tag left unmatched can be put
 * back as written. The tokens view the caller's string, which must outlive the parse, while the
 * returned spans own decoded copies.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/ui/Utf8.h"

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic };

struct Token {
    std::string_view source;  // literal text, or the whole tag as written
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Color;
    Color color;
    bool paired = false;
};

// Returns -1 for a character that is not a hex digit, which makes ParseColor reject the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts exact lower-case names with no spaces. A colour that does not parse rejects the whole
// tag, so it stays in the text and cannot be paired; a later closing colour tag may then match an
// outer open one.
std::optional<Token> ReadTag(std::string_view tag) {
    // tag is the text between '<' and '>'
    Token t;
    if (!tag.empty() && tag[0] == '/') {
        t.closing = true;
        tag.remove_prefix(1);
    }
    if (tag == "b") {
        t.kind = TagKind::Bold;
    } else if (tag == "i") {
        t.kind = TagKind::Italic;
    } else if (tag == "color" && t.closing) {
        t.kind = TagKind::Color;
    } else if (!t.closing && tag.substr(0, 6) == "color=") {
        std::string_view value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        auto c = RichText::ParseColor(value);
        if (!c) return std::nullopt;
        t.kind = TagKind::Color;
        t.color = *c;
    } else {
        return std::nullopt;
    }
    t.isTag = true;
    return t;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> out;
    // Marks the first character not yet emitted. It moves only when a tag is recognised, so a
    // rejected tag becomes part of the surrounding literal.
    std::size_t literalStart = 0;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        if (end <= literalStart) return;
        Token literal;
        literal.source = text.substr(literalStart, end - literalStart);
        out.push_back(literal);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        // With no '>' ahead no further tag can be complete, and the final flush takes the rest as
        // literal text.
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate means this one was plain text.
        const std::size_t inner = text.find('<', i + 1);
        if (inner < close) {
            i = inner;
            continue;
        }
        if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
            flush(i);
            tag->source = text.substr(i, close - i + 1);
            out.push_back(*tag);
            literalStart = close + 1;
        }
        i = close + 1;
    }
    flush(text.size());
    return out;
}

// Pairs each closing tag with the innermost open tag if that one is of the same kind.
void Pair(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a match. For b, i, x, /b, /i the /b meets i on top
    // and stays unpaired, then /i pairs with i, so b and /b show as text and x is italic.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(k);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].paired = true;
            t.paired = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        int bytes[4] = {0, 0, 0, 255};
        // The accepted lengths, 7 and 9, are odd, so k + 2 stays in range. #FF8000 fills 255, 128,
        // 0 and leaves alpha at its initial 255.
        for (std::size_t k = 0; k + 1 < value.size(); k += 2) {
            const int hi = HexDigit(value[k + 1]), lo = HexDigit(value[k + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k / 2] = hi * 16 + lo;
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    struct Named {
        std::string_view name;
        int r, g, b;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0, 255, 255},    {"black", 0, 0, 0},       {"blue", 0, 0, 255},          {"brown", 165, 42, 42},
        {"cyan", 0, 255, 255},    {"darkblue", 0, 0, 160},  {"fuchsia", 255, 0, 255},     {"green", 0, 128, 0},
        {"grey", 128, 128, 128},  {"gray", 128, 128, 128},  {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},
        {"magenta", 255, 0, 255}, {"maroon", 128, 0, 0},    {"navy", 0, 0, 128},          {"olive", 128, 128, 0},
        {"orange", 255, 165, 0},  {"purple", 128, 0, 128},  {"red", 255, 0, 0},           {"silver", 192, 192, 192},
        {"teal", 0, 128, 128},    {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
    };
    // Lowering the input makes names match in either case, since the table holds lower-case names.
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& n : kNames)
        if (n.name == lower) return Color::FromBytes(n.r, n.g, n.b);
    return std::nullopt;
}

std::vector<TextSpan> RichText::Parse(std::string_view text, bool rich) {
    std::vector<TextSpan> spans;
    if (!rich) {
        if (!text.empty()) spans.push_back({Utf8::Decode(text), std::nullopt, false, false});
        return spans;
    }
    std::vector<Token> tokens = Tokenize(text);
    Pair(tokens);
    std::vector<Color> colors;
    // Counters rather than flags, so closing an inner bold leaves the text bold while an outer one
    // is open.
    int bold = 0, italic = 0;
    for (const Token& t : tokens) {
        if (t.isTag && t.paired) {
            const int step = t.closing ? -1 : 1;
            switch (t.kind) {
                case TagKind::Bold:
                    bold += step;
                    break;
                case TagKind::Italic:
                    italic += step;
                    break;
                case TagKind::Color:
                    // Pairing guarantees a colour on the stack when a tag closes, and popping it
                    // brings back the enclosing colour.
                    if (t.closing)
                        colors.pop_back();
                    else
                        colors.push_back(t.color);
                    break;
            }
            continue;
        }
        TextSpan span{Utf8::Decode(t.source), std::nullopt, bold > 0, italic > 0};
        if (!colors.empty()) span.color = colors.back();
        // Neighbours of the same style form one span.
        if (!spans.empty() && spans.back().color == span.color && spans.back().bold == span.bold &&
            spans.back().italic == span.italic) {
            spans.back().text += span.text;
        } else {
            spans.push_back(std::move(span));
        }
    }
    return spans;
}

}  // namespace engine
