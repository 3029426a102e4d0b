// The content checker on the shipped content and on a copy broken in every
// way a writer might break it: each problem names its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "chat/ChatTableParser.h"
#include "platform/io/TempFolder.h"
#include "tools/content_check/ContentChecker.h"

using engine::ContentFinding;
namespace fs = std::filesystem;

namespace {

// Checks the content checker from both sides: the shipped content must give no findings, and a
// copy with deliberate faults must give the expected ones. The BrokenCopy tests copy the content
// to a temporary folder, damage it with Append or Write, run ContentChecker::Check once and
// compare file, line, severity and part of the message. Line numbers are computed where a shipped
// file is extended or edited, and written out where a test supplies the whole file. A few
// expectations also depend on the layout of shipped files. The last test feeds the game's own chat
// parser the same doubled quotes, so that checker and game agree.
const std::string kShipped = NIGHTJAM_SOURCE_DIR "/content";

// Binary mode keeps the line endings as they are on disk. A file that cannot be opened gives an
// empty string, which is why callers that search the text assert that they found something.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Serves as the failure message, so a failed expectation shows everything the checker did report.
std::string Lines(const std::vector<ContentFinding>& findings) {
    std::string s;
    for (const auto& f : findings) s += f.Text() + "\n";
    return s;
}

TEST(ContentCheckerTest, TheShippedContentHasNoErrorAndNoWarning) {
    const auto findings = ContentChecker::Check(kShipped);
    EXPECT_EQ(ContentChecker::ErrorCount(findings), 0) << Lines(findings);
    // A warning is content a player cannot see or text cut off: the shipped game has none either.
    EXPECT_TRUE(findings.empty()) << Lines(findings);
    EXPECT_TRUE(std::is_sorted(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    }));
}

class BrokenCopy : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the damage done by one test never reaches
    // another.
    void SetUp() override { fs::copy(kShipped, root.path(), fs::copy_options::recursive); }

    // Appends rows to a table; returns the line number of the first one.
    int Append(const std::string& file, const std::string& rows) {
        const std::string path = root / file;
        // Has to happen before the ofstream below, which empties the file on opening.
        std::string text = Read(path);
        if (!text.empty() && text.back() != '\n') text += '\n';
        const int first = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        std::ofstream(path, std::ios::binary) << text << rows;
        return first;
    }
    // Replaces the whole file, unlike Append, so the line numbers expected for it are those of the
    // literal passed in.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file, std::ios::binary) << text;
    }

    engine::TempFolder root;
};

TEST_F(BrokenCopy, EveryKindOfProblemNamesItsFileAndLine) {
    // The first row alone has to give three findings: a missing picture, a malformed colour and a
    // character without messages. The third reuses ID 1, which the shipped table already has.
    const int chars = Append("Data/Chat/Characters.csv",
                             "99,幽灵,Images/Nope,#12,false\n"
                             "x,坏ID,,,false\n"
                             "1,重复,,,false\n");
    // In the first row group 1 exists and 99999 does not, so the finding has to name the one bad
    // entry of the list. The second has a range without a numeric end, and the fourth stops after
    // three columns.
    const int events = Append("Data/Chat/ChatEvents.csv",
                              "9090,坏组,5,true,\"1,99999\"\n"
                              "9091,坏列表,5,true,1-x\n"
                              "9092,太晚,500,true,1\n"
                              "9093,少列,5\n"
                              "9094,没人设的条件,5,true,1,心情=飞起\n");
    // The only option of 9090 does not exist, which gives an error for the ID and a warning that
    // no option is left. The type in the second row differs from a valid one only in its letter
    // case.
    const int groups = Append("Data/Chat/MessageGroups.csv",
                              "9090,PlayerChoiceGroup,99999\n"
                              "9091,playerchoicegroup,1\n");
    const int messages = Append("Data/Chat/Messages.csv",
                                "9900,77,你好,0,Text,,false,\n"
                                "9901,1,延迟,abc,Text,,false,\n"
                                "9902,2,图,0,Image,Images/Nope,false,\n"
                                "9903,1,回复,0,Text,,true,,触发:ghost_event\n"
                                "9904,1,回复,0,Text,,true,,乱写一气\n");
    // The name of this segment is also the text searched for below, so the finding has to quote
    // the name.
    const int segments = Append("Data/TimeSegments.csv", "9999,太晚,999,TRUE,\n");
    const std::string longText(200, 'x');
    // Options count from 0. With only A and B filled in, 0 and 1 are valid, so index 5 is far
    // outside and the 2 of question 9004 is just one too high.
    const int questions = Append("Data/Questions.csv",
                                 "9001,4242,问题？,A,B,,0,反馈,2\n"
                                 "9002,1,问题？,A,B,,5,反馈,2\n"
                                 "9003,1," +
                                     longText +
                                     ",A,B,,0,反馈,x\n"
                                     "9004,1,问题？,A,B,,2,反馈,2\n");
    const int answers = Append("Data/CorrectAnswers.csv", "8888,0,FALSE,1.0\n");
    Write("Data/Story/StoryEvents.json", R"({"events": [
  {"eventID": "a", "trigger": "Manual", "requiredEvents": ["nope"], "steps": [
    {"action": "OpenWindow", "target": "NoSuchWindow"},
    {"action": "UnlockAchievement", "target": "nope"},
    {"action": "ChangeScene", "target": "Nowhere"},
    {"action": "TriggerEvent", "target": "ghost"},
    {"action": "PlaySound", "target": "boom"},
    {"action": "Dance"},
    {"action": "ShowDialog", "parameter": ")" +
                                             longText + longText + longText + R"("},
    {"action": "OpenWindow", "target": "email_Found"}
  ]},
  {"eventID": "out", "trigger": "TimeBased", "triggerTime": 50, "blockingEvents": ["escape"],
   "steps": [{"action": "ChangeScene", "target": "SecondAct"}]},
  {"eventID": "escape", "trigger": "Manual", "steps": [{"action": "ChangeScene", "target": "SecondAct"}]}
]}
)");
    // email_Hidden and email_Found are both kept out of the inbox, but the last step of the first
    // story event opens email_Found, so only email_Hidden is unreachable. The last two entries
    // take window names that are already in use, one by an advert and one by the game itself.
    Write("Data/Desktop/Emails.json", R"({"emails": [
  {"window": "email_Hidden", "sender": "甲", "subject": "无人知晓", "time": "21:00", "body": "…", "inbox": false},
  {"window": "email_Found", "sender": "乙", "subject": "剧情打开", "time": "21:00", "body": "…", "inbox": false},
  {"window": "email_Pic", "sender": "丙", "subject": "有图", "time": "21:00", "body": "…", "picture": "Images/Nope"},
  {"window": "email_Link", "sender": "丁", "subject": "坏链接", "time": "21:00", "body": "…",
   "button": {"caption": "点我", "opens": "nowhere"}},
  {"window": "传奇_广告", "sender": "戊", "subject": "撞名", "time": "21:00", "body": "…"},
  {"window": "Shop", "sender": "己", "subject": "抢名字", "time": "21:00", "body": "…"}
]}
)");
    Write("Data/Desktop/Shop.json", R"({"title": "小卖部", "refusal": "没钱", "items": [
  {"name": "有图", "price": "¥1", "picture": "Images/Desktop/Shop/Noodles"},
  {"name": "图丢了", "price": "¥2", "picture": "Images/Nope"}
]}
)");
    Write("Data/Desktop/Playlist.json",
          "{\"tracks\": [\n  {\"music\": \"Audio/Music/keyboard_rain\", \"name\": \"好\"},\n"
          "  {\"music\": \"Audio/Music/gone\", \"name\": \"没了\"}\n]}\n");
    Write("Jam/Configs/LotteryConfig.json", "{\n  \"x\": [1,\n}\n");
    std::string directions = Read(root / "Jam/Configs/DirectionConfig.json");
    const std::size_t music = directions.find("Images/Jam/Directions/Music");
    // An assertion that stops the test is needed: replacing at npos would throw std::out_of_range.
    ASSERT_NE(music, std::string::npos);
    // 27 is the length of the path searched for. Neither path holds a newline and the text before
    // it is unchanged, so the offset still gives the right line afterwards.
    directions.replace(music, 27, "Images/Jam/Directions/Gone");
    Write("Jam/Configs/DirectionConfig.json", directions);
    const int musicLine = static_cast<int>(std::count(directions.begin(),
                                                      directions.begin() + static_cast<std::ptrdiff_t>(music), '\n')) +
                          1;
    std::string catalog = Read(root / "Jam/Configs/EventCatalog.json");
    const std::size_t weight = catalog.find("\"weight\"");
    ASSERT_NE(weight, std::string::npos);
    // The 8 characters are the key with its quotes. The old colon and value now follow the added
    // key, so "weight": 5 would become "weight": "heavy", "unused": 5. The file stays valid JSON
    // and only the type of the weight is wrong.
    catalog.replace(weight, 8, "\"weight\": \"heavy\", \"unused\"");
    Write("Jam/Configs/EventCatalog.json", catalog);
    const int weightLine =
        static_cast<int>(std::count(catalog.begin(), catalog.begin() + static_cast<std::ptrdiff_t>(weight), '\n')) + 1;
    std::string economy = Read(root / "Jam/Configs/EconomyConfig.json");
    const std::size_t mood = economy.find(R"("target": "team", "attribute": "mood")");
    ASSERT_NE(mood, std::string::npos);
    // The search includes the attribute to find the right entry, but only the target part is
    // replaced. The mood attribute stays behind and now belongs to a project, which has none.
    economy.replace(mood, std::string_view(R"("target": "team")").size(), R"("target": "project")");
    Write("Jam/Configs/EconomyConfig.json", economy);
    const int moodLine =
        static_cast<int>(std::count(economy.begin(), economy.begin() + static_cast<std::ptrdiff_t>(mood), '\n')) + 1;

    const auto findings = ContentChecker::Check(root.path());
    struct Expected {
        std::string file;
        int line;
        ContentFinding::Severity severity;
        std::string part;
    };
    using S = ContentFinding::Severity;
    const std::string story = "Data/Story/StoryEvents.json";
    const Expected expected[] = {
        {"Data/Chat/Characters.csv", chars, S::Error, "Images/Nope"},
        {"Data/Chat/Characters.csv", chars, S::Warning, "#12"},
        {"Data/Chat/Characters.csv", chars, S::Warning, "没有任何消息"},
        {"Data/Chat/Characters.csv", chars + 1, S::Error, "整数"},
        {"Data/Chat/Characters.csv", chars + 2, S::Error, "重复"},
        {"Data/Chat/ChatEvents.csv", events, S::Error, "99999"},
        {"Data/Chat/ChatEvents.csv", events + 1, S::Error, "1-x"},
        {"Data/Chat/ChatEvents.csv", events + 2, S::Warning, "第 50 分钟"},
        {"Data/Chat/ChatEvents.csv", events + 3, S::Error, "3 列"},
        {"Data/Chat/ChatEvents.csv", events + 4, S::Warning, "心情=飞起"},
        {"Data/Chat/MessageGroups.csv", groups, S::Error, "99999"},
        {"Data/Chat/MessageGroups.csv", groups, S::Warning, "没有任何选项"},
        {"Data/Chat/MessageGroups.csv", groups + 1, S::Error, "playerchoicegroup"},
        {"Data/Chat/MessageGroups.csv", groups + 1, S::Warning, "不在任何聊天事件里"},
        {"Data/Chat/Messages.csv", messages, S::Error, "77"},
        {"Data/Chat/Messages.csv", messages + 1, S::Error, "abc"},
        {"Data/Chat/Messages.csv", messages + 2, S::Error, "Images/Nope"},
        {"Data/Chat/Messages.csv", messages + 3, S::Error, "ghost_event"},
        {"Data/Chat/Messages.csv", messages + 4, S::Error, "乱写一气"},
        {"Data/Chat/Messages.csv", messages + 4, S::Warning, "不在任何消息组里"},
        {"Data/TimeSegments.csv", segments, S::Warning, "太晚"},
        {"Data/Questions.csv", questions, S::Error, "4242"},
        {"Data/Questions.csv", questions + 1, S::Warning, "索引 5"},
        {"Data/Questions.csv", questions + 2, S::Error, "时间消耗"},
        {"Data/Questions.csv", questions + 2, S::Warning, "放不下"},
        {"Data/Questions.csv", questions + 3, S::Warning, "索引 2"},  // one past the last option
        {"Data/CorrectAnswers.csv", answers, S::Error, "8888"},
        {story, 2, S::Error, "nope"},
        {story, 3, S::Error, "NoSuchWindow"},
        {story, 4, S::Error, "成就"},
        {story, 5, S::Error, "Nowhere"},
        {story, 6, S::Error, "ghost"},
        {story, 7, S::Error, "boom"},
        {story, 8, S::Error, "Dance"},
        {story, 9, S::Warning, "放不下"},
        {"Data/Desktop/Emails.json", 2, S::Warning, "看不到"},
        {"Data/Desktop/Emails.json", 4, S::Error, "Images/Nope"},
        {"Data/Desktop/Emails.json", 6, S::Error, "nowhere"},
        {"Data/Desktop/Ads.json", 3, S::Error, "Emails.json:7"},
        {"Data/Desktop/Emails.json", 8, S::Error, "游戏自带窗口"},
        {"Data/Desktop/Shop.json", 3, S::Error, "Images/Nope"},
        {"Data/Desktop/Playlist.json", 3, S::Error, "Audio/Music/gone"},
        {"Jam/Configs/LotteryConfig.json", 3, S::Error, "JSON"},
        {"Jam/Configs/EventCatalog.json", weightLine, S::Error, "weight"},
        {"Jam/Configs/EconomyConfig.json", moodLine, S::Error, "the project has no mood"},
        {"Jam/Configs/DirectionConfig.json", musicLine, S::Error, "Images/Jam/Directions/Gone"},
    };
    for (const Expected& e : expected) {
        // One match is enough and additional findings are allowed, since replacing whole files can
        // cause further ones that this list does not name.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const ContentFinding& f) {
            return f.file == e.file && f.line == e.line && f.severity == e.severity &&
                   f.message.find(e.part) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << ":" << e.line << " " << e.part << "\n" << Lines(findings);
    }
    // The counterpart to the expected warning for email_Hidden. Only warnings are ruled out; an
    // error naming this mail would not fail here.
    EXPECT_FALSE(std::any_of(findings.begin(), findings.end(), [](const ContentFinding& f) {
        return f.message.find("email_Found") != std::string::npos && f.severity == ContentFinding::Severity::Warning;
    })) << "a mail a story step opens is reachable";
    EXPECT_FALSE(std::any_of(findings.begin(), findings.end(), [](const ContentFinding& f) {
        return f.file == "Data/Desktop/Shop.json" && f.line == 2;
    })) << "a picture that is there";
    EXPECT_GT(ContentChecker::ErrorCount(findings), 0);

    // The first argument is put in front of the file paths, so the output shows copy/ where the
    // temporary folder really is.
    const auto text = ContentChecker::FormatText("copy", findings);
    EXPECT_NE(text.find("copy/Data/Chat/Messages.csv:" + std::to_string(messages) + ": error: "), std::string::npos);
    const auto json = nlohmann::json::parse(ContentChecker::FormatJson("copy", findings));
    EXPECT_EQ(json["errors"].get<int>(), ContentChecker::ErrorCount(findings));
    EXPECT_EQ(json["findings"].size(), findings.size());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the path begins with the prefix.
    EXPECT_EQ(json["findings"][0]["file"].get<std::string>().rfind("copy/", 0), 0u);
}

// The staging's own findings: the endings' file, a hint that would cover its window, window colours.
TEST_F(BrokenCopy, TheStagingsProblemsNameTheirFileAndLine) {
    Write("Data/Story/Endings.json", R"({
  "virus": {"title": "蓝", "progress": "没有百分数"},
  "midnight": {"file": "包", "lines": [
    {"speaker": "小美", "color": "#ZZ", "text": "坏颜色"},
    {"speaker": "老王", "text": "这句台词实在是太长太长了，长到零点结局那一行怎么也放不下，老王说完这句话的时候天都亮了"}
  ]},
  "recap": {"lines": [
    {"when": "已完成:ghost_event", "text": "没有的事件"},
    {"when": "成就:nope", "text": "没有的成就"},
    {"when": "夜宵=", "text": "缺了值"}
  ]}
}
)");
    Write("Data/Story/StoryEvents.json", R"({"events": [
  {"eventID": "pink", "trigger": "TimeBased", "triggerTime": 30, "steps": [
    {"action": "OpenWindow", "target": "魔法少女_事件集"},
    {"action": "ShowDialog", "parameter": "一个粉色的窗口。"}
  ]},
  {"eventID": "fine", "trigger": "TimeBased", "triggerTime": 31, "steps": [
    {"action": "ShowDialog", "parameter": "先说"},
    {"action": "OpenWindow", "target": "主神_事件集"}
  ]}
]}
)");
    std::string collections = Read(root / "Data/Desktop/EventCollections.json");
    const std::size_t pink = collections.find("\"#C8437F\"");
    ASSERT_NE(pink, std::string::npos);
    // Old and new text are both 9 characters with their quotes, so nothing after them moves before
    // the next search.
    collections.replace(pink, 9, "\"#FFE0F0\"");  // a title bar white titles cannot be read on
    const std::size_t gold = collections.find("\"#8A6410\"");
    ASSERT_NE(gold, std::string::npos);
    collections.replace(gold, 9, "\"金黄\"");
    Write("Data/Desktop/EventCollections.json", collections);
    // Counts in the edited text, which it captures by reference. Neither replacement contains a
    // newline, so the line numbers equal those of the shipped file.
    const auto lineOf = [&](std::size_t at) {
        return static_cast<int>(
                   std::count(collections.begin(), collections.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
               1;
    };

    const auto findings = ContentChecker::Check(root.path());
    using S = ContentFinding::Severity;
    const std::string endings = "Data/Story/Endings.json", pages = "Data/Desktop/EventCollections.json";
    // The finding for the pale title bar is expected one line above the colour itself, the one for
    // the unreadable colour on its own line. Both depend on how the shipped file is laid out.
    const struct {
        std::string file;
        int line;
        S severity;
        std::string part;
    } expected[] = {
        {endings, 2, S::Error, "{0}"},
        {endings, 4, S::Error, "#ZZ"},
        {endings, 5, S::Warning, "太长"},
        {endings, 8, S::Error, "ghost_event"},
        {endings, 9, S::Error, "nope"},
        {endings, 10, S::Error, "夜宵="},
        {"Data/Story/StoryEvents.json", 4, S::Warning, "盖住"},
        {pages, lineOf(pink) - 1, S::Warning, "标题栏颜色太浅"},
        {pages, lineOf(gold), S::Error, "金黄"},
    };
    for (const auto& e : expected) {
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const ContentFinding& f) {
            return f.file == e.file && f.line == e.line && f.severity == e.severity &&
                   f.message.find(e.part) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << ":" << e.line << " " << e.part << "\n" << Lines(findings);
    }
    // The search above only proves that the finding exists; the exact count proves that the second
    // event does not cause another.
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const ContentFinding& f) { return f.message.find("盖住") != std::string::npos; }),
              1)
        << "a hint written before its window is fine";
}

}  // namespace

// Tables as a spreadsheet saves them read as written; what cannot be read, a
// table left empty and an ID used twice are each said with the line to fix.
TEST_F(BrokenCopy, TablesReadAsWrittenOrSaySoWithTheLine) {
    // The first row reads as one field with a comma and quotes inside, and ends in CRLF as
    // spreadsheets write it. The second never closes its quote. The third must still be read as a
    // row of its own, or its repeated ID 1 would go unnoticed.
    const int quoted = Append("Data/Chat/Messages.csv",
                              "9950,2,\"Linda: \"\"OK, v0.9\"\"\",0,Text,,false,\r\n"
                              "9951,2,\"没闭合的引号,0,Text,,false,\n"
                              "1,2,同号,0,Text,,false,\n");
    // Message 9950 needs a group, and that group an event on the next line. Otherwise the checker
    // would warn that the message is in no group, and the check for a silent line below would
    // fail.
    Append("Data/Chat/MessageGroups.csv", "9950,NonPlayerGroup,9950\n");
    Append("Data/Chat/ChatEvents.csv", "9950,引号,5,true,9950\n");
    Write("Data/TimeSegments.csv", "段ID,名称,触发时间(分钟),自动开始\n# 只剩注释\n");
    Write("Data/Questions.csv", "");

    std::vector<ContentChecker::NextFreeId> nextFree;
    const auto findings = ContentChecker::Check(root.path(), &nextFree);
    const auto has = [&](const std::string& file, int line, const std::string& part) {
        return std::any_of(findings.begin(), findings.end(), [&](const ContentFinding& f) {
            return f.file == file && f.line == line && f.severity == ContentFinding::Severity::Error &&
                   f.message.find(part) != std::string::npos;
        });
    };
    const std::string messages = "Data/Chat/Messages.csv";
    EXPECT_FALSE(std::any_of(findings.begin(), findings.end(),
                             [&](const ContentFinding& f) { return f.file == messages && f.line == quoted; }))
        << "doubled quotes are quotes: nothing to say\n"
        << Lines(findings);
    EXPECT_TRUE(has(messages, quoted + 1, "双引号没有闭合")) << Lines(findings);
    // The message names both places. The 5 is the line of ID 1 in the shipped Messages.csv, so
    // adding or removing lines above it there changes this expectation.
    EXPECT_TRUE(has(messages, quoted + 2, "第 5 行和第 " + std::to_string(quoted + 2) + " 行都用了它"))
        << Lines(findings);
    // The row whose quote stays open is no row the game reads: its ID is free.
    EXPECT_TRUE(has(messages, quoted + 2, "下一个空闲的 ID 是 9951")) << Lines(findings);
    EXPECT_TRUE(has("Data/TimeSegments.csv", 0, "没有一行数据")) << Lines(findings);
    EXPECT_TRUE(has("Data/Questions.csv", 0, "没有一行数据")) << Lines(findings);

    const auto next = std::find_if(nextFree.begin(), nextFree.end(),
                                   [&](const ContentChecker::NextFreeId& n) { return n.file == messages; });
    // Stops the test if the table has no entry, since next is dereferenced right after.
    ASSERT_NE(next, nextFree.end());
    EXPECT_EQ(next->id, 9951);
    EXPECT_NE(ContentChecker::FormatText("copy", findings, nextFree).find("消息ID 9951"), std::string::npos);
}

// The game's own loader takes the doubled quotes as the checker does.
TEST(ContentCheckerTest, TheLoaderKeepsSpreadsheetQuotes) {
    // The h line stands in for the header. In the quoted field two quotes in a row mean one, so
    // the three at its end are one quote of the text followed by the closing one.
    const auto table =
        ChatTableParser::ParseMessages("h\n7,1,\"她说\"\"好\"\"，\"\"行\"\"\",0,Text,,false,\n", "Data/Chat/Messages");
    // The parser returns either a table or an error, so the value may be read only after this
    // check, and a failure prints the parser's own message.
    ASSERT_TRUE(table) << table.error();
    ASSERT_EQ(table.value().list.size(), 1u);
    EXPECT_EQ(table.value().list[0]->content, "她说\"好\"，\"行\"");
}
