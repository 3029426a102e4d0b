/*
 * Reads comma-separated text row by row and turns single fields into numbers, booleans and ID
 * lists. Next cuts the text at line feeds, passes each data line to SplitCSVLine and keeps the
 * fields, the line number and the column of an unclosed quote, which Problem puts into words for
 * the row last read. Because lines are cut before quotes are looked at, a quoted field cannot run
 * over several lines. ParseInt, ParseBool and ParseFloat do not trim, and give no value unless the
 * whole field fits.
 */
#include "platform/io/CsvReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace engine {

namespace {

// Length of the white space character that starts at s[i], or 0.
std::size_t WhiteSpaceAt(std::string_view s, std::size_t i) {
    // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative and
    // fail these comparisons. The caller guarantees i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
    if (b0 < 0x80) return 0;
    // The remaining length is checked before the following bytes are read, as a character may be
    // cut off at the end of the view.
    const std::size_t left = s.size() - i;
    if (b0 == 0xC2 && left >= 2) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;  // U+0085, U+00A0
    }
    if (left < 3) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    if (b0 == 0xE1) return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;  // U+1680
    if (b0 == 0xE2) {
        if (b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
            return 3;                            // U+2000..200A, 2028, 2029, 202F
        if (b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
        return 0;
    }
    if (b0 == 0xE3) return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;  // U+3000
    return 0;
}

// Length of the white space character that ends s at `end`, or 0.
std::size_t WhiteSpaceBefore(std::string_view s, std::size_t end) {
    // Needs end >= 1; Trim calls this only while end > begin.
    const auto last = static_cast<unsigned char>(s[end - 1]);
    if (last < 0x80) return WhiteSpaceAt(s, end - 1);
    if (last >= 0xC0) return 0;  // a lead byte cannot end a character
    // The white space character must end exactly at `end`: a blank before a
    // two-byte character (" é") is not a three-byte space.
    const std::string_view head = s.substr(0, end);
    if (end >= 2 && WhiteSpaceAt(head, end - 2) == 2) return 2;
    if (end >= 3 && WhiteSpaceAt(head, end - 3) == 3) return 3;
    return 0;
}

void TrimInPlace(std::string& s) {
    const std::string_view t = CsvReader::Trim(s);
    if (t.size() == s.size()) return;
    // t points into s, so its offset and length are taken before erasing changes s.
    const std::size_t start = static_cast<std::size_t>(t.data() - s.data());
    const std::size_t len = t.size();
    // The tail goes first: erasing the front would shift the text and make start + len wrong.
    s.erase(start + len);
    s.erase(0, start);
}

}  // namespace

std::string_view CsvReader::Trim(std::string_view s) {
    if (s.empty()) return s;
    // Most fields start and end with a visible ASCII character: nothing to trim.
    const auto first = static_cast<unsigned char>(s.front());
    const auto last = static_cast<unsigned char>(s.back());
    if (first > ' ' && first < 0x80 && last > ' ' && last < 0x80) return s;
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end) {
        const std::size_t n = WhiteSpaceAt(s, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const std::size_t n = WhiteSpaceBefore(s.substr(0, end), end);
        // Never lets end pass begin, which would make the length below wrap round to a huge
        // number.
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

bool CsvReader::Next() {
    // With <=, the empty stretch after a final line feed is still visited, counted and skipped.
    // For "h\n1" (3 bytes) the second line sets pos_ to 4, which ends the loop on the next call.
    while (pos_ <= text_.size()) {
        const std::size_t lf = text_.find('\n', pos_);
        const std::size_t lineEnd = lf == std::string_view::npos ? text_.size() : lf;
        const std::string_view line = text_.substr(pos_, lineEnd - pos_);
        pos_ = lineEnd + 1;  // past the end of the text after the last line
        ++linesRead_;
        if (linesRead_ == 1) continue;  // header
        if (line.empty() || line.front() == '#' || IsBlank(line)) continue;
        unclosedColumn_ = 0;
        // A carriage return before the line feed is still in the line here; it goes when the last
        // field is trimmed.
        SplitCSVLine(line, fields_, &unclosedColumn_);
        lineNumber_ = linesRead_;
        return true;
    }
    return false;
}

std::vector<std::string> CsvReader::SplitCSVLine(std::string_view line) {
    std::vector<std::string> out;
    SplitCSVLine(line, out);
    return out;
}

// Overwrites the strings already in out, so reading row after row into one vector reuses their
// memory. An empty line gives one empty field, and "a,b," gives three, the last one empty.
void CsvReader::SplitCSVLine(std::string_view line, std::vector<std::string>& out, int* unclosedAt) {
    std::size_t count = 0;
    const auto nextSlot = [&]() -> std::string& {
        if (count == out.size()) out.emplace_back();
        return out[count++];
    };
    const char* p = line.data();
    const std::size_t size = line.size();
    std::size_t i = 0;
    while (true) {
        std::string& field = nextSlot();
        std::size_t end = i;
        while (end < size && p[end] != ',' && p[end] != '"') ++end;
        if (end == size || p[end] == ',') {
            // Most fields hold no quote: one stretch, trimmed before it is copied.
            const std::string_view t = Trim(std::string_view(p + i, end - i));
            field.assign(t.data(), t.size());
            if (end == size) break;
            i = end + 1;
            continue;
        }
        // A quote flips the in-quotes state; commas inside quotes belong to the field.
        // Inside quotes a doubled quote is one quote, as spreadsheets write it.
        field.clear();
        bool inQuotes = false;
        // run is where the stretch not yet copied begins. For "a""b" with its quotes, a is copied
        // at the second quote, the doubled pair adds one quote, b is copied at the closing quote,
        // and the field is a"b.
        std::size_t run = i;
        for (; i < size; ++i) {
            if (p[i] == '"') {
                field.append(p + run, i - run);
                run = i + 1;
                if (inQuotes && i + 1 < size && p[i + 1] == '"') {
                    field.push_back('"');
                    run = ++i + 1;
                    continue;
                }
                inQuotes = !inQuotes;
            } else if (p[i] == ',' && !inQuotes) {
                break;
            }
        }
        field.append(p + run, i - run);
        TrimInPlace(field);
        // nextSlot has already counted this field, so the column is 1-based. An open quote
        // swallows every later comma, so only the last field can be unclosed.
        if (inQuotes && unclosedAt) *unclosedAt = static_cast<int>(count);
        if (i == size) break;
        ++i;
    }
    // Drops fields left over from a longer row read into the same vector.
    out.resize(count);
}

std::optional<int> CsvReader::ParseInt(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes no leading plus, so it is removed above; requiring a digit next keeps
        // "+-5" from being read as -5.
        if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An overflowing number sets ec, and trailing characters, as in "12a", leave end short of the
    // field's end.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Only ASCII capitals are folded, and b has to be lower case. "1", "yes" or a field with blanks
// around it gives no value.
std::optional<bool> CsvReader::ParseBool(std::string_view s) {
    const auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase(s, "true")) return true;
    if (equalsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

std::optional<float> CsvReader::ParseFloat(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Walks the pieces of an ID list: `single(id)` for a lone ID, `range(a, b)`
// for a readable range with a <= b. Unreadable pieces are skipped.
template <class Single, class Range>
void ForEachIDPiece(std::string_view idString, Single single, Range range) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = idString.find(',', start);
        const std::string_view piece =
            idString.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // A dash always separates, so a negative ID cannot be listed: "-5" becomes a range with an
        // empty start and is skipped.
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) {
            if (const auto id = CsvReader::ParseInt(CsvReader::Trim(piece))) single(*id);
        } else if (piece.find('-', dash + 1) == std::string_view::npos) {
            // Exactly two parts: a range. More dashes mean more parts, which is no range.
            const auto a = CsvReader::ParseInt(CsvReader::Trim(piece.substr(0, dash)));
            const auto b = CsvReader::ParseInt(CsvReader::Trim(piece.substr(dash + 1)));
            if (a && b && *a <= *b) range(*a, *b);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

std::uint64_t RangeSpan(int a, int b) {
    // Widened first, since b - a can exceed an int. Both ends count: 3 to 5 gives 3.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
}

void AppendRange(std::vector<int>& ids, int a, int b) {
    // A 64-bit counter can step past b even when b is the largest int, where an int would
    // overflow.
    for (std::int64_t v = a; v <= b; ++v) ids.push_back(static_cast<int>(v));
}

}  // namespace

std::vector<int> CsvReader::ParseIDList(std::string_view idString) {
    std::vector<int> ids;
    ForEachIDPiece(
        idString,
        [&](int id) {
            if (ids.size() < kMaxListLength) ids.push_back(id);
        },
        [&](int a, int b) {
            // A range that does not fit is left out whole, and later pieces are still tried: with
            // room for 4, "1-5,7" adds just 7. The subtraction cannot wrap, as ids never grows
            // past the limit.
            if (RangeSpan(a, b) <= kMaxListLength - ids.size()) AppendRange(ids, a, b);
        });
    return ids;
}

bool CsvReader::ParseIDList(std::string_view idString, std::vector<int>& out, std::size_t& budget) {
    // Counted first, so that a list past the budget allocates nothing.
    std::uint64_t count = 0;
    ForEachIDPiece(
        idString, [&](int) { ++count; }, [&](int a, int b) { count += RangeSpan(a, b); });
    // Refusing here leaves both out and budget untouched. With a budget of 5, "1-3,7" counts 4,
    // leaves 1 for later calls and appends to what out already holds.
    if (count > budget) return false;
    budget -= static_cast<std::size_t>(count);
    ForEachIDPiece(
        idString, [&](int id) { out.push_back(id); }, [&](int a, int b) { AppendRange(out, a, b); });
    return true;
}

std::string CsvReader::ShownValue(std::string_view value) {
    constexpr std::size_t kShownValueBytes = 40;
    if (value.size() <= kShownValueBytes) return std::string(value);
    // value[cut] is the first byte left out. While it continues a UTF-8 character the cut moves
    // back: a three-byte character at bytes 39 to 41 moves it from 40 to 39, so no half character
    // is shown.
    std::size_t cut = kShownValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return std::string(value.substr(0, cut)) + "...";
}

std::string CsvReader::Problem() const {
    if (unclosedColumn_ == 0) return {};
    return fmt::format("第 {0} 列的双引号没有闭合：从它起到行尾都算在这一格里（格子里的引号要写成两个 \"\"）",
                       unclosedColumn_);
}

}  // namespace engine
