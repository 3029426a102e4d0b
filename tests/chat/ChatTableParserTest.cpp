/*
 * Feeds small tables as text to the chat table parsers and checks rows, fallbacks and error
 * messages. A row with too few columns is skipped, an unreadable value in a required column fails
 * the whole table with its line and column, and an unreadable colour, delay or group type gives a
 * default instead. The first line is taken as the header whatever it holds, so some tests use a
 * bare h. The last test runs generated text through the splitter and the parsers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "chat/ChatTableParser.h"
#include "platform/io/CsvReader.h"

using engine::Color;
using engine::CsvReader;

TEST(ChatTableParserTest, CharactersWithColoursAndShortRows) {
    const auto t = ChatTableParser::ParseCharacters(
        "id,name,avatar,color,isPlayer\n"
        "1,小明,Images/Chat/a,#FF0000,false\n"
        "2,我,,#0F08,TRUE\n"
        "3,老王,,notacolour,false\n"
        "4,短行,,#fff\n"  // four columns: skipped
        " # 注释, 不是注释行但列数不够\n",
        "Characters");
    ASSERT_TRUE(t.ok()) << t.error();
    const auto& c = t.value().list;
    // The row with four columns is dropped, and so is the # row, which splits into only two.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->characterName, "小明");
    EXPECT_EQ(c[0]->avatarPath, "Images/Chat/a");
    EXPECT_EQ(c[0]->nameColor, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(c[1]->isPlayer);
    // Each of the four digits is doubled: #0F08 becomes 00 FF 00 88, and 88 hex is 136.
    EXPECT_EQ(c[1]->nameColor, Color::FromBytes(0, 255, 0, 136));
    // An unreadable colour gives white and keeps the row.
    EXPECT_EQ(c[2]->nameColor, Color::White());
}

TEST(ChatTableParserTest, UnreadableRequiredColumnFailsTheTableNamingLineAndColumn) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"h\n1,a,,,false\n\n2,b,,,maybe\n",
         "聊天表 T 第 4 行第 5 列 (isPlayer) 无法读取: \"maybe\" 不是true/false，该表保持原内容"},
        {"h\nx1,a,,,false\n", "聊天表 T 第 2 行第 1 列 (characterID) 无法读取: \"x1\" 不是整数，该表保持原内容"},
    };
    for (const auto& c : cases) {
        const auto t = ChatTableParser::ParseCharacters(c.text, "T");
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.error(), c.expected);
    }
    const auto events = ChatTableParser::ParseChatEvents("h\n1,e,soon,true,1\n", "Data/Chat/ChatEvents");
    ASSERT_FALSE(events.ok());
    EXPECT_NE(events.error().find("第 2 行第 3 列 (triggerTime)"), std::string::npos);
    // A huge bad value is cut in the message, at a character boundary.
    const auto big = ChatTableParser::ParseMessages("h\n1,1,x,0,Text,,\"" + std::string(100, 'z') + "\",\n", "M");
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().find(std::string(40, 'z') + "...\""), std::string::npos);
}

TEST(ChatTableParserTest, IDListsPastTheTableBudgetFailTheTableAtTheirLine) {
    // Each row alone is allowed; together they would expand to 200 million IDs.
    std::string groups = "h\n";
    for (int i = 0; i < 200; ++i) groups += std::to_string(i) + ",0,0-1048575\n";
    const auto g = ChatTableParser::ParseMessageGroups(groups, "Data/Chat/MessageGroups");
    ASSERT_FALSE(g.ok());
    EXPECT_NE(g.error().find("聊天表 Data/Chat/MessageGroups 第 3 行第 3 列 (messageIDs)"), std::string::npos)
        << g.error();
    const auto e = ChatTableParser::ParseChatEvents("h\n1,e,0,true,\"1,0-2000000000\"\n", "E");
    ASSERT_FALSE(e.ok());
    EXPECT_NE(e.error().find("第 2 行第 5 列 (groupIDs)"), std::string::npos) << e.error();
}

TEST(ChatTableParserTest, EventsAndGroups) {
    const auto e = ChatTableParser::ParseChatEvents(
        "id,name,time,auto,groups\n"
        "1,开场,0,true,\"1,3-4\"\n"
        "2,空事件,10,False,\n",
        "E");
    ASSERT_TRUE(e.ok()) << e.error();
    ASSERT_EQ(e.value().list.size(), 2u);
    EXPECT_EQ(e.value().list[0]->groupIDs, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(e.value().list[0]->autoStart);
    EXPECT_EQ(e.value().list[1]->triggerTime, 10);
    EXPECT_TRUE(e.value().list[1]->groupIDs.empty());

    const auto g = ChatTableParser::ParseMessageGroups(
        "id,type,messages\n"
        "1,PlayerChoiceGroup,5\n"
        "2,playerchoicegroup,6\n"
        "3,1,7-8\n"
        "4,2,\n"
        "5,NonPlayerGroup\n",  // two columns: skipped
        "G");
    ASSERT_TRUE(g.ok()) << g.error();
    ASSERT_EQ(g.value().list.size(), 4u);
    EXPECT_EQ(g.value().list[0]->groupType, MessageGroupType::PlayerChoiceGroup);
    // Type names are matched with their case, unlike true and false, so this one falls back to
    // NonPlayerGroup.
    EXPECT_EQ(g.value().list[1]->groupType, MessageGroupType::NonPlayerGroup);
    EXPECT_EQ(g.value().list[2]->groupType, MessageGroupType::PlayerChoiceGroup);
    EXPECT_EQ(g.value().list[2]->messageIDs, (std::vector<int>{7, 8}));
    EXPECT_EQ(g.value().list[3]->groupType, MessageGroupType::NonPlayerGroup);
}

TEST(ChatTableParserTest, Messages) {
    const auto m = ChatTableParser::ParseMessages(
        "id,sender,content,delay,type,image,isPlayer,note\n"
        "1,2,\"你好, 世界\",1.5,Text,,false,\n"
        "2,2,看图,abc,Image,Images/Chat/p,false,x\n"
        "3,1,小写,0,image,Images/Chat/p,TRUE,\n"
        "4,1,七列,0,Text,,false\n",  // seven columns: skipped
        "M");
    ASSERT_TRUE(m.ok()) << m.error();
    const auto& v = m.value().list;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->content, "你好, 世界");
    EXPECT_FLOAT_EQ(v[0]->delay, 1.5f);
    EXPECT_FALSE(v[0]->isImageMessage());
    // abc is no number, but here the delay becomes 0 and the table is still accepted, whereas a
    // bad triggerTime fails its table.
    EXPECT_EQ(v[1]->delay, 0.0f);
    EXPECT_TRUE(v[1]->isImageMessage());
    EXPECT_EQ(v[1]->imagePath, "Images/Chat/p");
    // The type has to be exactly Image; a lower-case image counts as no picture even with a path
    // given.
    EXPECT_FALSE(v[2]->isImageMessage());
    EXPECT_TRUE(v[2]->isPlayerMessage);
    // The message table has no colour column, so the parser leaves this field clear.
    EXPECT_EQ(v[2]->senderColor, Color::Clear());
}

TEST(ChatTableParserTest, HtmlColours) {
    EXPECT_EQ(ChatTableParser::ParseHtmlColor("#00000080"), Color::FromBytes(0, 0, 0, 128));
    EXPECT_EQ(ChatTableParser::ParseHtmlColor("Grey"), Color::Gray());
    // The numeric ones fail on their length, with 2, 5, 7 or 9 digits after the #; the others are
    // empty, not hex digits or an unknown name.
    for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GGGGGG", "#123456789", "rojo"})
        EXPECT_FALSE(ChatTableParser::ParseHtmlColor(bad)) << bad;
}

// Arbitrary text never breaks the splitter's field count or the parsers.
TEST(ChatTableParserTest, ArbitraryTextIsHandled) {
    // Some pieces are broken UTF-8, such as the lone \xC2 and \xFF. The NUL needs std::string(1,
    // '\0'), since a string built from a plain literal would end before it.
    const std::string alphabet[] = {
        "\"", ",", "-",    "\n",    "\r",           "#",    " ",        "0",    "1",
        "7",  "a", "true", "Image", "\xE3\x80\x80", "\xC2", "\xE2\x80", "\xFF", std::string(1, '\0')};
    // The fixed seed gives the same texts on every run, and the unsigned arithmetic wraps around
    // by definition.
    std::uint32_t state = 12345;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        std::string text = "h\n";
        const int pieces = static_cast<int>(next() % 120);
        for (int i = 0; i < pieces; ++i) text += alphabet[next() % std::size(alphabet)];
        for (const std::string& line : {text, text.substr(2)}) {
            std::size_t unquotedCommas = 0;
            bool quoted = false;
            for (char c : line) {
                // A doubled quote flips the state twice and so changes nothing. After an unclosed
                // quote the later commas count as quoted: a,"1,7 has one open comma and so two
                // fields.
                if (c == '"') quoted = !quoted;
                if (c == ',' && !quoted) ++unquotedCommas;
            }
            EXPECT_EQ(CsvReader::SplitCSVLine(line).size(), unquotedCommas + 1);
        }
        (void)ChatTableParser::ParseCharacters(text, "T");
        (void)ChatTableParser::ParseChatEvents(text, "T");
        (void)ChatTableParser::ParseMessageGroups(text, "T");
        (void)ChatTableParser::ParseMessages(text, "T");
        (void)CsvReader::ParseIDList(text);
    }
}
