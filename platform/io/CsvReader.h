#pragma once
// The CSV dialect of the game's tables (chat, work log and the other content tables).
//
// Lines end at LF only; line 1 is the header; blank lines and lines whose
// first character is '#' are skipped. A double quote toggles a stretch in
// which commas belong to the field; inside such a stretch a doubled quote is
// one quote character (as spreadsheets save it), any other quote is not
// copied. Fields are trimmed of Unicode white space.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CsvReader {
public:
    // Walks the rows of one table text:
    //   CsvReader rows(text);
    //   while (rows.Next()) use(rows.LineNumber(), rows.Fields());
    explicit CsvReader(std::string_view text) : text_(text) {}

    // Advances to the next row; false at the end of the text.
    bool Next();
    // 1-based line number of the current row in the text (the header is line 1).
    int LineNumber() const { return lineNumber_; }
    const std::vector<std::string>& Fields() const { return fields_; }
    // What in the current row cannot be read as written (a quote left open), or empty.
    std::string Problem() const;

    // The fields of one line; n unquoted commas always give n + 1 fields.
    static std::vector<std::string> SplitCSVLine(std::string_view line);
    // Same, reusing the strings already in `out` (the loaders call this per row).
    // `unclosedAt`, when given, gets the 1-based column whose quote the line leaves open.
    static void SplitCSVLine(std::string_view line, std::vector<std::string>& out, int* unclosedAt = nullptr);

    // "1,3,5" / "10-12" / mixed; unreadable pieces are dropped, duplicates kept.
    static std::vector<int> ParseIDList(std::string_view idString);
    // Upper bound on the IDs one list may expand to; a range that would pass
    // it is dropped like an unreadable piece, so "0-2000000000" cannot exhaust memory.
    static constexpr std::size_t kMaxListLength = 1u << 20;
    // Upper bound on the IDs all lists of one table may expand to together:
    // many rows of a long range would otherwise add up to gigabytes.
    static constexpr std::size_t kMaxTableIDs = 1u << 20;
    // Appends the list's IDs to `out`, taking them from `budget`; false (and
    // `out` unchanged) when the list would expand past what is left of it.
    static bool ParseIDList(std::string_view idString, std::vector<int>& out, std::size_t& budget);

    // Column values. Each takes the whole (already trimmed) field.
    // Optional sign and decimal digits within the range of int.
    static std::optional<int> ParseInt(std::string_view s);
    // "true" / "false" in any letter case.
    static std::optional<bool> ParseBool(std::string_view s);
    // Decimal number with '.' as the decimal point; finite values only.
    static std::optional<float> ParseFloat(std::string_view s);

    // Unicode white space (the White_Space property) removed at both ends of UTF-8 text.
    static std::string_view Trim(std::string_view s);
    // A cell as an error line shows it: at most 40 bytes, cut at a character boundary.
    static std::string ShownValue(std::string_view value);
    static bool IsBlank(std::string_view s) { return Trim(s).empty(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;  // of the current row
    int linesRead_ = 0;
    int unclosedColumn_ = 0;  // of the current row; 0 when every quote closes
    std::vector<std::string> fields_;
};

}  // namespace engine
