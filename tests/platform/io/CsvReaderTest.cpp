#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/io/CsvReader.h"

using engine::CsvReader;
using Fields = std::vector<std::string>;

TEST(CsvReaderTest, SplitCSVLine) {
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"5,\"a, b\",x", {"5", "a, b", "x"}},
        {"a,,b,", {"a", "", "b", ""}},
        {"", {""}},
        {",", {"", ""}},
        {"  a  ,\tb\r", {"a", "b"}},
        {"ab\"c,d\"e,f", {"abc,de", "f"}},              // a quote may stand inside a field
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},  // inside quotes "" is one quote
        {"\"\"\"\",\"\",x", {"\"", "", "x"}},           // a lone quote; an empty quoted field
        {"a\"\"b,c", {"ab", "c"}},                      // outside quotes "" opens and closes
        {"\"  padded  \",x", {"padded", "x"}},          // white space inside quotes is trimmed too
        {"\"open, never closed", {"open, never closed"}},
        {"\xE3\x80\x80\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x80,\xC2\xA0z\xE2\x80\x8A", {"\xE4\xBD\xA0\xE5\xA5\xBD", "z"}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(CsvReader::SplitCSVLine(line), expected) << line;
}

TEST(CsvReaderTest, ReadsWhatASpreadsheetSaves) {
    // LibreOffice quotes a cell with a comma or a quote and doubles the quote; CRLF line ends.
    const std::string text =
        "id,text,n\r\n"
        "1,\"他说：\"\"收到请回复\"\"，然后下线了\",2\r\n"
        "2,\"a, b\",\"\"\r\n";
    CsvReader rows(text);
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Fields(), (Fields{"1", "他说：\"收到请回复\"，然后下线了", "2"}));
    EXPECT_EQ(rows.Problem(), "");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Fields(), (Fields{"2", "a, b", ""}));
    EXPECT_FALSE(rows.Next());
}

TEST(CsvReaderTest, AQuoteLeftOpenIsAProblemOfItsRow) {
    CsvReader rows("h\n1,\"open, never closed\n2,fine\n");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Fields(), (Fields{"1", "open, never closed"}));
    EXPECT_NE(rows.Problem().find("第 2 列的双引号没有闭合"), std::string::npos) << rows.Problem();
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Problem(), "") << "each row has its own problems";
}

TEST(CsvReaderTest, SplitReusingBufferDropsStaleFields) {
    std::vector<std::string> out;
    CsvReader::SplitCSVLine("1,2,3,4", out);
    // The buffer still holds four fields here; the second call must leave two, not overwrite the
    // first two and keep "3" and "4".
    CsvReader::SplitCSVLine("x,\"y\"", out);
    EXPECT_EQ(out, (Fields{"x", "y"}));
}

TEST(CsvReaderTest, TrimKeepsNonSpaceMultibyteCharacters) {
    // U+00A9 (C2 A9) and U+2030 (E2 80 B0) share lead bytes with white space but are not.
    EXPECT_EQ(CsvReader::Trim("\xC2\xA9 x \xE2\x80\xB0"), "\xC2\xA9 x \xE2\x80\xB0");
    // U+2028 and U+205F are white space, so nothing remains.
    EXPECT_EQ(CsvReader::Trim(" \xE2\x80\xA8\xE2\x81\x9F "), "");
    EXPECT_EQ(CsvReader::Trim("\x80"), "\x80");  // stray continuation byte
    // A blank before a two-byte character at the end: the character stays whole.
    for (const char* whole : {"a \xC3\xA9", "\xE8\xA7\x92\xE5\xBA\xA6 \xCE\xB8", "3 \xC3\x97"})
        EXPECT_EQ(CsvReader::Trim(whole), whole);
    EXPECT_EQ(CsvReader::SplitCSVLine("a \xC3\xA9 ,x"), (Fields{"a \xC3\xA9", "x"}));
    // Invalid bytes after a number stay, so the cell is no number.
    EXPECT_EQ(CsvReader::Trim("2  \x80"), "2  \x80");
    EXPECT_FALSE(CsvReader::ParseInt(CsvReader::Trim("2  \x80")));
}

TEST(CsvReaderTest, ParseIDList) {
    // A bad part is dropped alone and its neighbours stay: "1-2-3,6" gives 6. Descending ranges
    // give nothing, and duplicates and order are kept. The range ending at 2147483647 matters
    // because an int counter stepped past that end would overflow.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"1,3,5", {1, 3, 5}},
        {"10-12", {10, 11, 12}},
        {"3-1", {}},
        {"2-2", {2}},
        {"1,x,4", {1, 4}},
        {" 7 , 8-9 ,1", {7, 8, 9, 1}},
        {"5,5", {5, 5}},
        {"-3", {}},
        {"1-2-3,6", {6}},
        {"a-b,,+4", {4}},
        {"", {}},
        {"2147483646-2147483647", {2147483646, 2147483647}},
        {"99999999999", {}},
        {"0-2000000000,1", {1}},  // a range too long to hold is dropped
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(CsvReader::ParseIDList(field), expected) << field;
}

TEST(CsvReaderTest, IDListsShareOneBudget) {
    std::size_t budget = 5;
    std::vector<int> ids;
    EXPECT_TRUE(CsvReader::ParseIDList("1-3", ids, budget));
    EXPECT_EQ(budget, 2u);
    // "7" would fit the two IDs left, but the call takes the list whole or not at all, so neither
    // ids nor budget changes.
    EXPECT_FALSE(CsvReader::ParseIDList("7,8-9", ids, budget)) << "three more IDs pass the two left";
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(budget, 2u);
    // "x" is skipped and costs nothing; 4 and 5 use up the budget and are appended to the earlier
    // IDs.
    EXPECT_TRUE(CsvReader::ParseIDList("x,4-5", ids, budget));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(budget, 0u);
}

TEST(CsvReaderTest, ValueParsers) {
    EXPECT_EQ(CsvReader::ParseInt("-12"), -12);
    EXPECT_EQ(CsvReader::ParseInt("+7"), 7);
    // 3000000000 is above the int maximum of 2147483647, and " 1" shows that the parser does no
    // trimming.
    for (const char* bad : {"", "+", "+-1", "1.0", "12a", "0x1", " 1", "3000000000"})
        EXPECT_FALSE(CsvReader::ParseInt(bad)) << bad;

    EXPECT_EQ(CsvReader::ParseBool("TrUe"), true);
    EXPECT_EQ(CsvReader::ParseBool("FALSE"), false);
    EXPECT_FALSE(CsvReader::ParseBool("1"));
    EXPECT_FALSE(CsvReader::ParseBool("yes"));

    EXPECT_EQ(CsvReader::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(CsvReader::ParseFloat("+2"), 2.0f);
    EXPECT_EQ(CsvReader::ParseFloat("-0.25"), -0.25f);
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1e99", "++1"})
        EXPECT_FALSE(CsvReader::ParseFloat(bad)) << bad;
}

TEST(CsvReaderTest, RowWalkerSkipsHeaderBlankAndCommentLines) {
    const std::string text =
        "#id,name\n"          // 1: header, whatever it holds
        "1,a\r\n"             // 2
        "\n"                  // 3: empty
        " \t\r\n"             // 4: blank
        "# comment,x\n"       // 5: comment
        " # not a comment\n"  // 6: a row
        "\"2\",\"b,c\"\n"     // 7
        "3";                  // 8: last line without LF
    CsvReader rows(text);
    std::vector<std::pair<int, Fields>> seen;
    while (rows.Next()) seen.emplace_back(rows.LineNumber(), rows.Fields());
    const std::vector<std::pair<int, Fields>> expected = {
        {2, {"1", "a"}}, {6, {"# not a comment"}}, {7, {"2", "b,c"}}, {8, {"3"}}};
    EXPECT_EQ(seen, expected);

    for (const char* onlyHeader : {"", "id,name", "id,name\n", "id,name\r\n\r\n"}) {
        CsvReader r(onlyHeader);
        EXPECT_FALSE(r.Next()) << onlyHeader;
    }
}
