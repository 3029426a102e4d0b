#pragma once
// Rich text tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i>
// and their closing tags. Only properly paired tags apply; anything else,
// including an unclosed or unknown tag, stays in the text as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct TextSpan {
    std::u32string text;
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;
};

class RichText {
public:
    // With rich = false the whole text is one literal span.
    static std::vector<TextSpan> Parse(std::string_view text, bool rich);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; none when it is neither.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
