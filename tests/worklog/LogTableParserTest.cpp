/*
 * Feeds table text straight to the parser functions and checks the parsed objects or the error
 * message, with no scene or runtime involved. Each parser takes the whole text and a table path
 * and returns a result that holds either the parsed rows or one error. The cases separate three
 * outcomes: a row with too few cells is skipped, an optional cell falls back to a default, and an
 * unreadable required cell fails the whole table.
 */
#include <gtest/gtest.h>

#include "worklog/LogTableParser.h"

namespace {

const char* kQuestionHeader = "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗\n";
const char* kSegmentHeader = "段ID,段名称,触发时间(分钟),自动开始,备注\n";

// Parses a single row under the standard header. It returns null if parsing fails or the row count
// is not one, so callers must check the pointer before they read from it.
std::shared_ptr<LogQuestion> OneQuestion(const std::string& row) {
    auto r = LogTableParser::ParseQuestions(std::string(kQuestionHeader) + row, "Data/Questions.csv");
    EXPECT_TRUE(r.ok()) << r.error();
    if (!r.ok() || r.value().size() != 1) return nullptr;
    return r.value()[0];
}

// The field is split at each dash and pieces that are not numbers are dropped. So "0-2" gives 0
// and 2 without 1, "2-0" keeps its order, and "-1" gives 1 because the piece before the dash is
// empty.
TEST(LogTableParser, CorrectIndexFieldUsesDashAsSeparatorNeverAsRange) {
    const struct {
        const char* field;
        std::vector<int> expected;
    } cases[] = {
        {"0-1-2", {0, 1, 2}}, {"0-2", {0, 2}}, {"2-0", {2, 0}}, {"0-x", {0}},
        {"1", {1}},           {"", {}},        {"-1", {1}},     {" 0 - 2 ", {0, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(LogTableParser::ParseCorrectIndices(c.field), c.expected) << c.field;
}

TEST(LogTableParser, QuestionRowOptionsCloseUpAndTimeCostFallsBackToTwo) {
    // The empty option B is left out and 丙 moves up, so in the resulting list index 1 is 丙, not a
    // blank.
    auto q = OneQuestion("7,3,文本？,甲,,丙,0-1,反馈,5");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->questionID, 7);
    EXPECT_EQ(q->segmentID, 3);
    EXPECT_EQ(q->questionText, "文本？");
    EXPECT_EQ(q->options, (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(q->correctOptionIndices, (std::vector<int>{0, 1}));
    EXPECT_EQ(q->feedback, "反馈");
    EXPECT_EQ(q->timeCost, 5);
    EXPECT_FALSE(q->requireAllCorrect);

    // The cost cell is missing, not a number and empty in turn; each case gives 2 and none is an
    // error.
    for (const char* row : {"1,1,q,a,b,c,0,f", "1,1,q,a,b,c,0,f,abc", "1,1,q,a,b,c,0,f,"}) {
        auto r = OneQuestion(row);
        ASSERT_TRUE(r) << row;
        EXPECT_EQ(r->timeCost, 2) << row;
    }
    // This row has eight cells, the fewest that is still read, so it yields a question without
    // options and is not skipped.
    auto none = OneQuestion("1,1,q,,,,,");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->options.empty());
}

TEST(LogTableParser, ShortRowsCommentsAndBlankLinesAreSkipped) {
    // The first row stops after seven cells and is dropped without an error. In the last one the
    // quotes keep the comma inside the text, so its cells do not shift.
    auto r = LogTableParser::ParseQuestions(std::string(kQuestionHeader) +
                                                "1,1,q,a,b,c,0\n"
                                                "# 2,1,q,a,b,c,0,f\n"
                                                "   \n"
                                                "3,1,\"带,逗号\",a,b,c,0,f\r\n",
                                            "Data/Questions.csv");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r.value().size(), 1u);
    EXPECT_EQ(r.value()[0]->questionID, 3);
    EXPECT_EQ(r.value()[0]->questionText, "带,逗号");
}

// Segments 2 and 4 share minute 60 and keep their table order, giving 3, 2, 4, 1. Row 5 has just
// three cells and is skipped; a fifth cell, as in row 1, does no harm.
TEST(LogTableParser, SegmentsSortByTriggerTimeKeepingTableOrderForTies) {
    auto r = LogTableParser::ParseTimeSegments(std::string(kSegmentHeader) +
                                                   "1,晚,90,true,备注\n"
                                                   "2,甲,60,FALSE\n"
                                                   "3,早,0,TRUE\n"
                                                   "4,乙,60,True\n"
                                                   "5,短,10\n",
                                               "Data/TimeSegments.csv");
    ASSERT_TRUE(r.ok()) << r.error();
    std::vector<int> ids;
    for (auto& s : r.value()) ids.push_back(s->segmentID);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_FALSE(r.value()[1]->autoStart);
    EXPECT_TRUE(r.value()[2]->autoStart);
}

// Lines count from 1 with the header and blank lines included: in the first case the header is 1,
// the good row 2, the blank 3 and the bad row 4.
TEST(LogTableParser, BadRequiredCellNamesTableLineAndColumn) {
    const struct {
        const char* table;
        std::string text;
        std::string expected;
    } cases[] = {
        {"Data/TimeSegments.csv", std::string(kSegmentHeader) + "1,a,0,TRUE\n\n2,b,六十,TRUE\n",
         "日志表 Data/TimeSegments.csv 第 4 行第 3 列 (触发时间(分钟)) 无法读取: \"六十\" 不是整数，该表保持原内容"},
        {"Data/TimeSegments.csv", std::string(kSegmentHeader) + "1,a,0,yes\n",
         "日志表 Data/TimeSegments.csv 第 2 行第 4 列 (自动开始) 无法读取: \"yes\" 不是true/false，该表保持原内容"},
        {"Data/Questions.csv", std::string(kQuestionHeader) + "x1,1,q,a,b,c,0,f\n",
         "日志表 Data/Questions.csv 第 2 行第 1 列 (问题ID) 无法读取: \"x1\" 不是整数，该表保持原内容"},
        {"Data/CorrectAnswers.csv", "问题ID,正确答案索引,是否为必选,得分权重\n101,0,FALSE,1.0\n101,,FALSE,1.0\n",
         "日志表 Data/CorrectAnswers.csv 第 3 行第 2 列 (正确答案索引) 无法读取: \"\" 不是整数，该表保持原内容"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The table path selects the parser and is also the name expected in the message.
        if (std::string(c.table) == "Data/TimeSegments.csv")
            error = LogTableParser::ParseTimeSegments(c.text, c.table).error();
        else if (std::string(c.table) == "Data/Questions.csv")
            error = LogTableParser::ParseQuestions(c.text, c.table).error();
        else
            error = LogTableParser::ParseCorrectAnswers(c.text, c.table).error();
        EXPECT_EQ(error, c.expected);
    }
}

// Question 5 has two rows and collects {2, 0} in the order they appear, unsorted. Two cells are
// enough for a row; "7" has one and leaves no entry in the map.
TEST(LogTableParser, CorrectAnswerRowsCollectPerQuestionInTableOrder) {
    auto r = LogTableParser::ParseCorrectAnswers(
        "问题ID,正确答案索引,是否为必选,得分权重\n"
        "5,2,FALSE,1.0\n"
        "6,0\n"
        "5,0,TRUE,0.5\n"
        "7\n",
        "Data/CorrectAnswers.csv");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), (CorrectAnswerMap{{5, {2, 0}}, {6, {0}}}));
}

}  // namespace
