// What the checker says about how the chat reads: replies answered the same
// whatever was picked, conditions naming replies or variables that lead
// nowhere, and ASCII ellipses and quotes in Chinese lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/io/TempFolder.h"
#include "tools/content_check/ContentChecker.h"

using engine::ContentFinding;
namespace fs = std::filesystem;

namespace {

// Runs the content checker over chat tables and counts what it says about how the chat reads. One
// test takes the shipped content as it is; the others work on a temporary copy, where Append adds
// faulty and correct rows and returns the line of the first. Count then looks for a finding by
// file, exact line and a piece of its Chinese message. Row order therefore matters: expectations
// address a row as the first line plus an offset, and a changed checker message has to be changed
// here too.
const std::string kShippedContent = NIGHTJAM_SOURCE_DIR "/content";

class ChatWritingChecks : public ::testing::Test {
protected:
    // The copy keeps the shipped files untouched by Append. It has to be recursive, because the
    // tables lie in nested folders.
    void SetUp() override { fs::copy(kShippedContent, root.path(), fs::copy_options::recursive); }

    // Appends rows to a file; returns the line number of the first one.
    int Append(const std::string& file, const std::string& rows) {
        const std::string path = root / file;
        std::ifstream in(path, std::ios::binary);
        // The whole text is read before the file is opened for writing, since that opening empties
        // it.
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // Without a closing newline the first new row would be glued to the last old one.
        if (!text.empty() && text.back() != '\n') text += '\n';
        const int first = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        std::ofstream(path, std::ios::binary) << text << rows;
        return first;
    }
    // The findings about `file` at `line` whose text holds `words`.
    int Count(const std::vector<ContentFinding>& findings, const std::string& file, int line,
              const std::string& words) const {
        return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const ContentFinding& f) {
            return f.file == file && f.line == line && f.message.find(words) != std::string::npos;
        }));
    }

    engine::TempFolder root;
};

TEST(ChatWritingChecksShipped, TheShippedContentAnswersEveryReplyAndWritesChinesePunctuation) {
    // Other kinds of findings are ignored here; only the four message fragments below are ruled
    // out.
    for (const ContentFinding& f : ContentChecker::Check(kShippedContent)) {
        EXPECT_EQ(f.message.find("回复组"), std::string::npos) << f.Text();
        EXPECT_EQ(f.message.find("英文省略号"), std::string::npos) << f.Text();
        EXPECT_EQ(f.message.find("英文引号"), std::string::npos) << f.Text();
        EXPECT_EQ(f.message.find("条件"), std::string::npos) << f.Text();
    }
}

TEST_F(ChatWritingChecks, AReplyAnsweredTheSameWhateverWasPickedIsNamedUnlessMarkedShared) {
    // Lists the groups 9001 to 9009 as a range, so all nine test groups belong to a chat event.
    Append("Data/Chat/ChatEvents.csv", "9000,测试,1,true,\"9001-9009\"\n");
    // Group 9001 sits at offset 0, so 9008 is groups + 7. Keep the order when adding rows, or the
    // offsets below point at the wrong group.
    const int groups = Append("Data/Chat/MessageGroups.csv",
                              "9001,PlayerChoiceGroup,\"9101,9102\"\n"  // nothing tells them apart
                              "9002,NonPlayerGroup,9103\n"
                              "9003,PlayerChoiceGroup,\"9104,9105\",true\n"  // shared on purpose
                              "9004,PlayerChoiceGroup,\"9106,9107\"\n"       // answered per option
                              "9005,NonPlayerGroup,\"9108,9109\"\n"
                              "9006,PlayerChoiceGroup,\"9110,9111\"\n"  // one option sets a variable
                              "9007,PlayerChoiceGroup,9112\n"           // a single option is no choice
                              "9008,PlayerChoiceGroup,\"9113,9114\",也许\n"
                              "9009,PlayerChoiceGroup,\"9101,9102,9104,9105\",true\n");  // four at once
    // Message 9101 is at offset 0, which puts 9115 to 9118, the four rows with conditions to
    // judge, at offsets 14 to 17. 9108 and 9109 depend on whether 9106 was picked, which is what
    // makes group 9004 answered per option.
    const int messages = Append("Data/Chat/Messages.csv",
                                "9101,1,好,0,Text,,true,\n"
                                "9102,1,不好,0,Text,,true,\n"
                                "9103,2,那就这样,0,Text,,false,\n"
                                "9104,1,甲,0,Text,,true,\n"
                                "9105,1,乙,0,Text,,true,\n"
                                "9106,1,炒饭,0,Text,,true,\n"
                                "9107,1,面,0,Text,,true,\n"
                                "9108,2,炒饭来了,0,Text,,false,,,选了:9106\n"
                                "9109,2,面来了,0,Text,,false,,,没选:9106\n"
                                "9110,1,去,0,Text,,true,,测试去=是\n"
                                "9111,1,不去,0,Text,,true,\n"
                                "9112,1,嗯,0,Text,,true,\n"
                                "9113,1,丙,0,Text,,true,\n"
                                "9114,1,丁,0,Text,,true,\n"
                                "9115,2,谁也没选的,0,Text,,false,,,选了:9103\n"
                                "9116,2,没人设的,0,Text,,false,,,心情=飞起\n"
                                "9117,2,没人数的,0,Text,,false,,,加班次数>3\n"
                                "9118,2,桌面设的,0,Text,,false,,,主神=被迫&日志<5&读过:email_Novels5=是\n");
    const auto findings = ContentChecker::Check(root.path());
    const std::string g = "Data/Chat/MessageGroups.csv", m = "Data/Chat/Messages.csv";
    EXPECT_EQ(Count(findings, g, groups, "回复组 9001"), 1);
    // Offsets 2, 3, 5 and 6 are groups 9003, 9004, 9006 and 9007. Offset 4 is a NonPlayerGroup,
    // which offers no reply.
    for (int row : {2, 3, 5, 6}) EXPECT_EQ(Count(findings, g, groups + row, "回复组"), 0) << "row " << row;
    EXPECT_EQ(Count(findings, g, groups + 7, "看不懂"), 1) << "an unreadable marker is named";
    EXPECT_EQ(Count(findings, g, groups + 7, "回复组 9008"), 1) << "and does not count as a mark";
    // Group 9009 has four options and is marked shared, so only the number of buttons is at fault;
    // the two options of 9006 on the next line are accepted.
    EXPECT_EQ(Count(findings, g, groups + 8, "回复按钮"), 1);
    EXPECT_EQ(Count(findings, g, groups + 5, "回复按钮"), 0);
    // 9115 asks whether 9103 was picked, but 9103 is a line of the NonPlayerGroup 9002 and so can
    // never be picked.
    EXPECT_EQ(Count(findings, m, messages + 14, "不是任何回复组的选项"), 1);
    EXPECT_EQ(Count(findings, m, messages + 15, "永远不会成立"), 1);
    EXPECT_EQ(Count(findings, m, messages + 16, "没有任何地方设置"), 1);
    EXPECT_EQ(Count(findings, m, messages + 17, "条件"), 0) << "the desktop writes these";
}

TEST_F(ChatWritingChecks, AsciiEllipsesAndQuotesInChineseLinesAreNamed) {
    // Once C++ escapes are resolved, 9202 has quotes in the middle of an unquoted field, where
    // they are part of the text, while those of 9203 enclose the field. 9205 shows that single
    // quotes are named as well.
    const int messages = Append("Data/Chat/Messages.csv",
                                "9201,2,等一下...,0,Text,,false,\n"
                                "9202,2,他说\"好\"就好,0,Text,,false,\n"
                                "9203,2,\"一，二\",0,Text,,false,\n"  // quotes around a field are the table's own
                                "9204,2,Wait...,0,Text,,false,\n"     // not Chinese
                                "9205,2,阿杰说'饿了',0,Text,,false,\n");
    {
        std::ofstream(root / "Data/Desktop/Popups.json", std::ios::binary)
            << "{\n  \"mainGod\": {\"title\": \"主神\", \"message\": \"点\\\"是\\\"就行...\"},\n"
               "  \"dialog\": {\"title\": \"提示\"}\n}\n";
    }
    const auto findings = ContentChecker::Check(root.path());
    const std::string m = "Data/Chat/Messages.csv", p = "Data/Desktop/Popups.json";
    EXPECT_EQ(Count(findings, m, messages, "英文省略号"), 1);
    EXPECT_EQ(Count(findings, m, messages + 1, "英文引号"), 1);
    // Both messages contain this shorter fragment, so one search rules out the ellipsis and the
    // quote finding together.
    EXPECT_EQ(Count(findings, m, messages + 2, "英文"), 0);
    EXPECT_EQ(Count(findings, m, messages + 3, "英文"), 0);
    EXPECT_EQ(Count(findings, m, messages + 4, "英文引号"), 1);
    EXPECT_EQ(Count(findings, p, 2, "英文省略号"), 1);
    EXPECT_EQ(Count(findings, p, 2, "英文引号"), 1);
}

}  // namespace
