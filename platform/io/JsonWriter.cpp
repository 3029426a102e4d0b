/*
 * Builds JSON text by appending to out_, either compact or indented by two spaces per level. Each
 * value method calls BeforeValue first, which puts in the comma and line break an array element
 * needs. Key does the same for an object member and sets afterKey_, so that the value after it
 * adds no separator of its own. levels_ holds one entry per open container with the number of
 * items written so far. Begin and End calls must pair up, and Key needs an open object.
 */
#include "platform/io/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

template <class F>
void AppendShortest(std::string& out, F v) {
    // JSON has no form for NaN or infinity, so they are written as zero.
    if (!std::isfinite(v)) {
        out += "0.0";
        return;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    out += text;
    // A float field must read as a number with a fraction ("5.0", not "5").
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Length of the well-formed UTF-8 sequence at s[i] (no overlongs, no
// surrogates, at most U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    // Bounds for the second byte only; some lead bytes narrow them, and later bytes use the full
    // 80 to BF range. ED A0 80, a surrogate, fails because ED allows at most 9F.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Checked before any following byte is read, so a sequence cut off by the end of the text
    // gives 0.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

void JsonWriter::AppendFloat(std::string& out, float v) {
    AppendShortest(out, v);
}
void JsonWriter::AppendDouble(std::string& out, double v) {
    AppendShortest(out, v);
}

void JsonWriter::AppendString(std::string& out, std::string_view v) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < v.size();) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80) {
            const std::size_t n = Utf8Length(v, i);
            if (n == 0) {
                // The UTF-8 bytes of U+FFFD. Only one input byte is skipped, so valid text right
                // after a bad byte survives, and ED A0 80 becomes three replacement characters.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(v.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void JsonWriter::NewLine() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    // Key has already written the separator and counted this item, so the value only clears the
    // flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A top-level value has no container and takes no separator.
    if (levels_.empty()) return;
    Level& l = levels_.back();
    if (l.count++ > 0) out_ += ',';
    if (indented_) NewLine();
}

void JsonWriter::Close(char c) {
    const bool any = levels_.back().count > 0;
    // Popped before NewLine, so the closing bracket lines up with the parent's indentation. An
    // empty container stays on one line as {} or [].
    levels_.pop_back();
    if (indented_ && any) NewLine();
    out_ += c;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    levels_.push_back({true, 0});
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    levels_.push_back({false, 0});
}

void JsonWriter::EndArray() {
    Close(']');
}

// Writes the comma from the second key on: for {"a":1,"b":2} the count is 0 at "a" and 1 at "b".
void JsonWriter::Key(std::string_view key) {
    Level& l = levels_.back();
    if (l.count++ > 0) out_ += ',';
    if (indented_) NewLine();
    AppendString(out_, key);
    out_ += indented_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
}

void JsonWriter::Int(std::int64_t v) {
    BeforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::UInt(std::uint64_t v) {
    BeforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::Float(float v) {
    BeforeValue();
    AppendFloat(out_, v);
}

void JsonWriter::Double(double v) {
    BeforeValue();
    AppendDouble(out_, v);
}

void JsonWriter::String(std::string_view v) {
    BeforeValue();
    AppendString(out_, v);
}

// Replays a parsed tree through the methods above, so it gets the same escaping, number format and
// indentation as directly written values. It recurses once per nesting level, so the depth of the
// tree sets the stack use.
void JsonWriter::Value(const nlohmann::ordered_json& v) {
    using T = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case T::object:
            BeginObject();
            for (const auto& [key, item] : v.items()) {
                Key(key);
                Value(item);
            }
            EndObject();
            break;
        case T::array:
            BeginArray();
            for (const auto& item : v) Value(item);
            EndArray();
            break;
        case T::string:
            String(v.get_ref<const std::string&>());
            break;
        case T::boolean:
            Bool(v.get<bool>());
            break;
        case T::number_integer:
            Int(v.get<std::int64_t>());
            break;
        case T::number_unsigned:
            UInt(v.get<std::uint64_t>());
            break;
        case T::number_float:
            Double(v.get<double>());
            break;
        // JSON has no binary type, so the bytes are written as an array of numbers from 0 to 255.
        case T::binary:
            BeginArray();
            for (std::uint8_t b : v.get_binary()) UInt(b);
            EndArray();
            break;
        case T::null:
        case T::discarded:
            // Null still counts as an item, so it needs the separator like the other values.
            BeforeValue();
            out_ += "null";
            break;
    }
}

}  // namespace engine
