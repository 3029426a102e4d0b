/*
 * Supplies the parts of JSON reading that need no templates: parsing text into a value tree, and
 * narrowing a parsed double to a float. Parse measures the nesting before the parser runs and
 * turns parser exceptions into a failed Result.
 */
#include "platform/io/Json.h"

#include <charconv>

#include <fmt/format.h>

namespace engine {
namespace json_detail {
namespace {

// Prints the float in its shortest form and reads that text back as a double, which is what the
// parser does with a written float.
bool ShortestTextReadsAs(float f, double d) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double back = 0;
    std::from_chars(buf, r.ptr, back);
    return back == d;
}

}  // namespace

float NarrowToFloat(double d) {
    const float f = static_cast<float>(d);
    if (!std::isfinite(f) || static_cast<double>(f) == d) return f;
    const float toward =
        static_cast<double>(f) < d ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // The neighbour on the side of `f` where `d` lies. Past the largest float it is infinity, and
    // the midpoint test below then fails.
    const float other = std::nextafter(f, toward);
    const bool midpoint = (static_cast<double>(f) + static_cast<double>(other)) / 2 == d;
    if (midpoint && ShortestTextReadsAs(other, d) && !ShortestTextReadsAs(f, d)) return other;
    return f;
}

}  // namespace json_detail

namespace {

// Deepest nesting of arrays and objects, counting brackets outside strings.
// Stops counting once `limit` is passed.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 512 the scan stops at the 513th open bracket and returns 513, which
            // Parse refuses.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Result<nlohmann::ordered_json> Json::Parse(std::string_view text) {
    using R = Result<nlohmann::ordered_json>;
    if (NestingDepth(text, kMaxDepth) > kMaxDepth)
        return R::Fail(fmt::format("invalid JSON: nested deeper than {} levels", kMaxDepth));
    try {
        return R::Ok(nlohmann::ordered_json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        // Drop nlohmann's "[json.exception.parse_error.101] " tag; the rest
        // names the line and column.
        std::string_view what = e.what();
        if (const auto close = what.find("] "); what.starts_with('[') && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        return R::Fail(fmt::format("invalid JSON: {}", what));
    }
}

}  // namespace engine
