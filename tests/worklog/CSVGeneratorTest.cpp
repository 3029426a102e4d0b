/*
 * Runs the example table generator into a temporary folder and judges it by what it leaves on
 * disk. The output is compared as raw bytes and lines, then handed to the parsers the game uses,
 * so the examples must be loadable and not just well laid out. One test blocks the output folder
 * to see the failure reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/CSVGenerator/CSVGenerator.h"
#include "worklog/LogTableParser.h"

namespace {

// The buffer is sized from the file before reading, and binary mode keeps the byte order mark and
// line breaks for the comparisons. A missing file makes file_size throw.
std::string ReadAll(const std::filesystem::path& p) {
    std::string text(static_cast<std::size_t>(std::filesystem::file_size(p)), '\0');
    std::ifstream(p, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

class CSVGeneratorTest : public ::testing::Test {
protected:
    // The test name in the path keeps tests from sharing a folder. Nothing is created here; a test
    // or the generator does that.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("nightjam_csvgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(CSVGeneratorTest, WritesFourFilesWithByteOrderMarkOverwritingOldOnes) {
    std::filesystem::create_directories(root / "Data");
    // If the generator appended instead of overwriting, the file would start with this text and
    // fail the byte order mark comparison.
    std::ofstream(root / "Data" / "Questions.csv") << "old content that is much longer than nothing at all";
    ASSERT_TRUE(CSVGenerator::GenerateAllConfigFiles(root).ok());

    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::size_t lines;
        const char* first;
        const char* last;
    } files[] = {
        {"TimeSegments.csv", 6, "段ID,段名称,触发时间(分钟),自动开始,备注", "5,项目验收会议,240,FALSE,最终验收环节"},
        {"Questions.csv", 11, "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗",
         "110,5,项目总结应该包括？,成功经验,失败教训,改进建议,0-1-2,全面的项目总结,3"},
        {"CorrectAnswers.csv", 12, "问题ID,正确答案索引,是否为必选,得分权重", "107,2,FALSE,1.0"},
        {"README.txt", 50, "# 日志系统数据配置说明", "4. 运行游戏自动加载"},
    };
    for (const auto& f : files) {
        const std::string text = ReadAll(root / "Data" / f.name);
        ASSERT_EQ(text.substr(0, 3), bom) << f.name;
        std::vector<std::string> lines;
        std::stringstream in(text.substr(3));
        // getline gives the same lines whether or not the last one ends in a break, so the final
        // character needs its own check below.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), f.lines) << f.name;
        EXPECT_EQ(lines.front(), f.first);
        EXPECT_EQ(lines.back(), f.last);
        EXPECT_EQ(text.back(), '\n') << "every line ends with a line break";
    }
    EXPECT_FALSE(std::filesystem::exists(root / "Data" / "Questions.csv.tmp"));
}

TEST_F(CSVGeneratorTest, ReadmeFencesAndBlankLinesSitWhereTheFormatSays) {
    for (const auto& f : CSVGenerator::ExampleFiles()) {
        if (f.name != "README.txt") continue;
        ASSERT_EQ(f.lines.size(), 50u);
        for (std::size_t n : {9u, 12u, 21u, 24u, 35u, 38u}) EXPECT_EQ(f.lines[n - 1], "```") << n;
        for (std::size_t n : {2u, 7u, 13u, 19u, 25u, 33u, 39u, 42u, 45u}) EXPECT_EQ(f.lines[n - 1], "") << n;
        EXPECT_EQ(f.lines[29], "- 正确答案索引: 用'-'分隔多个正确答案，如'0-2'表示选项A和C都正确");
        EXPECT_EQ(f.lines[48], "3. 将CSV文件放入 Resources/Data 文件夹");
    }
}

TEST_F(CSVGeneratorTest, ExampleTablesParseWithTheGameLoader) {
    ASSERT_TRUE(CSVGenerator::GenerateAllConfigFiles(root).ok());
    // The texts still carry their byte order mark, so the parsers have to cope with it.
    auto segments = LogTableParser::ParseTimeSegments(ReadAll(root / "Data/TimeSegments.csv"), "TimeSegments.csv");
    auto questions = LogTableParser::ParseQuestions(ReadAll(root / "Data/Questions.csv"), "Questions.csv");
    auto answers = LogTableParser::ParseCorrectAnswers(ReadAll(root / "Data/CorrectAnswers.csv"), "CorrectAnswers.csv");
    ASSERT_TRUE(segments.ok() && questions.ok() && answers.ok());
    EXPECT_EQ(segments.value().size(), 5u);
    EXPECT_EQ(questions.value().size(), 10u);
    EXPECT_EQ(answers.value().at(101), (std::vector<int>{0, 2}));
    // The table's last row gives question 107 only index 2, yet the result is 0, 1, 2: rows of one
    // question are gathered under one key.
    EXPECT_EQ(answers.value().at(107), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(answers.value().size(), 4u);
}

TEST_F(CSVGeneratorTest, UnwritableFolderIsAFailureNamingIt) {
    std::filesystem::create_directories(root);
    // A plain file named Data makes it impossible to create the folder, with no need to change
    // permissions.
    std::ofstream(root / "Data") << "a file where the folder should be";
    auto s = CSVGenerator::GenerateAllConfigFiles(root);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("Data"), std::string::npos) << s.error();
}

}  // namespace
