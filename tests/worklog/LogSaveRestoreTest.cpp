/*
 * Checks that a table-driven work log can be saved and then loaded into a newly built scene. Table
 * rows are written first, Build starts the runtime on them, and clicks and frames bring it to the
 * wanted state. The result of GetSaveData, or a record filled in by hand, then goes into
 * LoadSaveData, and the log text, the opened flags and the counters show what came back. One frame
 * stands for a tenth of a second, so 10 frames cover a time check and 15 cover the pause after a
 * right answer.
 */
#include <gtest/gtest.h>

#include <climits>

#include "WorkLogScene.h"
#include "platform/io/Json.h"
#include "worklog/LogSystem_TableBased.h"

using SaveSystem::AnsweredQuestion;
using SaveSystem::LogSystemSaveData;

namespace {

// Columns are segment ID, name, trigger minute and whether the segment starts by itself. Minute 0
// reads as 22:00 in the log, so the trigger at 10 reads as 22:10.
const std::string kSegments =
    "1,晨会,0,TRUE\n"
    "2,评审,10,FALSE\n"
    "3,收尾,30,TRUE\n";
// Columns are question ID, segment ID, text, three options, the zero-based index of the right
// option, feedback and cost in minutes. Question 11 is answered by index 1, 乙, and costs 3; the
// empty third option of question 12 gives no choice on screen.
const std::string kQuestions =
    "11,1,第一题？,甲,乙,丙,1,反馈一,3\n"
    "12,1,第二题？,对,错,,0,,2\n"
    "21,2,评审题？,A1,B1,C1,2,评审反馈,1\n"
    "31,3,收尾题？,X,Y,,0,收尾反馈,2\n";

class LogSaveRestoreTest : public WorkLogTest {
protected:
    // The rows have to exist before Build, because start-up already opens the first due segment
    // from them.
    LogSaveRestoreTest() { scene.WriteTables(kSegments, kQuestions); }

    LogSystem_TableBased* Build(WorkLogWorld& w) {
        // The window, the time text and the start button stay unset here, so saving and loading
        // must work without them.
        return w.Build<LogSystem_TableBased>([&w](LogSystem_TableBased& l) {
            l.questionText = w.ui.question;
            l.contentText = w.ui.content;
            l.contentScrollView = w.ui.scroll;
            l.progressText = w.ui.progress;
            for (auto* b : w.ui.buttons) l.optionButtons.push_back(b);
        });
    }
    // A fresh scene (new clock, tables and runtime) into which a record is loaded.
    LogSystem_TableBased* Fresh() {
        // Take the save data before calling this, because the running scene is destroyed. Tests
        // that never called Build use it for their first build too.
        scene.Destroy();
        return Build(scene);
    }
    static std::vector<bool> Opened(const LogSystem_TableBased& l) {
        std::vector<bool> out;
        for (auto& s : *l.Segments()) out.push_back(s->hasTriggered);
        return out;
    }

    WorkLogWorld scene{root};
};

TEST_F(LogSaveRestoreTest, WrongTryAndRightAnswerRestoreIntoAFreshRuntimeWithTheRebuiltLog) {
    LogSystem_TableBased* before = Build(scene);
    scene.Click(0);
    scene.Click(1);
    scene.Frames(15);  // question 12 on screen
    const LogSystemSaveData saved = before->GetSaveData();
    EXPECT_EQ(saved.currentSegmentID, 1);
    // The index counts the questions shown so far in the segment, so having question 12 on screen
    // gives 2 although just question 11 is answered.
    EXPECT_EQ(saved.currentQuestionIndex, 2);
    ASSERT_EQ(saved.answeredQuestions.size(), 1u);
    EXPECT_EQ(saved.answeredQuestions[0].questionID, 11);
    EXPECT_EQ(saved.answeredQuestions[0].selectedOptions, (std::vector<int>{0, 1}));
    EXPECT_TRUE(saved.answeredQuestions[0].isCorrect);
    EXPECT_EQ(saved.correctAnswersCount, 1);
    // This total counts clicks rather than questions: one wrong try and one right answer.
    EXPECT_EQ(saved.totalQuestionsAnswered, 2);

    // Through the save file's text form, as the save manager stores it.
    LogSystemSaveData record;
    ASSERT_TRUE(engine::Json::Read(engine::Json::Write(saved, true), record).ok());

    LogSystem_TableBased* after = Fresh();
    log.Clear();
    after->LoadSaveData(&record);
    // A rebuilt entry differs from a live one: the answered question has no number, and its tries
    // share one line with a single mark for the final result.
    EXPECT_EQ(scene.ui.content->text(),
              "\n\n=== [1Day  22:00] 阶段: 晨会 ===\n"
              "\n第一题？"
              "\n   → ✓ A. 甲 或 B. 乙"
              "\n     反馈一"
              // The question on screen at save time comes back at once under its number.
              "\n2. 第二题？");
    EXPECT_EQ(scene.ui.question->text(), "2. 第二题？");
    EXPECT_EQ(scene.ui.progress->text(), "进度: 1/3 阶段 | 问题: 2/4 | 正确: 1");
    EXPECT_EQ(Opened(*after), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(log.Contains("[LogSystem] 日志系统已从存档恢复，当前段: 晨会"));

    scene.Click(0);
    EXPECT_EQ(after->GetCorrectAnswersCount(), 2);
    const LogSystemSaveData again = after->GetSaveData();
    ASSERT_EQ(again.answeredQuestions.size(), 2u);
    EXPECT_EQ(again.answeredQuestions[1].questionID, 12);
    // Answering leaves the index alone; it moves when the next question is shown.
    EXPECT_EQ(again.currentQuestionIndex, 2);
}

TEST_F(LogSaveRestoreTest, RestoredSegmentNeverAsksAnAnsweredQuestionAgain) {
    // Question 11 had only a wrong try when the game was saved.
    LogSystemSaveData record;
    record.currentSegmentID = 1;
    record.currentQuestionIndex = 1;
    record.answeredQuestions = {AnsweredQuestion{11, {0}, false}};
    record.totalQuestionsAnswered = 1;
    // Start-up puts question 11 on screen, and the load has to replace it.
    LogSystem_TableBased* l = Fresh();
    l->LoadSaveData(&record);
    // The number is 2 with a saved index of 1, just as it was with a saved index of 2 in the test
    // above.
    EXPECT_EQ(scene.ui.question->text(), "2. 第二题？");
    EXPECT_TRUE(l->QuestionQueue().empty());
    EXPECT_TRUE(scene.ui.content->text().starts_with(
        "\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n第一题？\n   → ✗ A. 甲\n     反馈一"));

    // A stored click beyond the options and an unknown question contribute nothing.
    record.answeredQuestions = {AnsweredQuestion{11, {7, 2}, false}, AnsweredQuestion{99, {0}, true}};
    // Without a current segment the log is rebuilt but no question is asked after it. Of the
    // stored clicks 7 and 2, only 2 fits the three options, which leaves C.
    record.currentSegmentID = -1;
    l->LoadSaveData(&record);
    EXPECT_EQ(scene.ui.content->text(), "\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n第一题？\n   → ✗ C. 丙\n     反馈一");
}

TEST_F(LogSaveRestoreTest, ManualSegmentRestoredBeforeItsStartWaitsForTheButton) {
    LogSystemSaveData record;
    record.currentSegmentID = 2;
    record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
    LogSystem_TableBased* l = Fresh();
    l->LoadSaveData(&record);
    // Segment 1 counts as opened because one of its questions is answered, segment 2 because it is
    // the current one.
    EXPECT_EQ(Opened(*l), (std::vector<bool>{true, true, false})) << "the open segment counts as opened";
    // The clock still stands at minute 0, so the 22:10 comes from the segment's trigger minute and
    // not from the current time.
    EXPECT_TRUE(scene.ui.content->text().ends_with(
        "\n\n=== [1Day  22:10] 阶段: 评审 ===\n\n[点击【开始阶段】按钮开始本阶段的问题]\n"));
    EXPECT_FALSE(l->IsAnswering());
    scene.Click(0);
    EXPECT_EQ(l->GetTotalQuestionsAnswered(), 0) << "the question on screen before the load takes no click";
    l->StartCurrentSegment();
    EXPECT_EQ(scene.ui.question->text(), "1. 评审题？");
}

TEST_F(LogSaveRestoreTest, WithoutCurrentSegmentDueSegmentsWithoutAnswersOpenAgainOnePerCheck) {
    LogSystemSaveData record;
    record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
    record.correctAnswersCount = record.totalQuestionsAnswered = 1;
    LogSystem_TableBased* l = Fresh();
    // Minute 40 lies past the triggers at 10 and 30, so both unanswered segments are due together.
    scene.clock->JumpToTime(40);
    l->LoadSaveData(&record);
    // The rebuilt heading shows the trigger time 22:00, while the segments opened live further
    // down show the clock's 22:40.
    const std::string rebuilt = "\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n第一题？\n   → ✓ B. 乙\n     反馈一";
    EXPECT_EQ(scene.ui.content->text(), rebuilt);
    EXPECT_FALSE(l->IsSegmentActive());
    EXPECT_EQ(l->GetCurrentSegmentIndex(), -1);

    scene.Frames(10);
    EXPECT_EQ(scene.ui.content->text(),
              rebuilt + "\n\n=== [1Day  22:40] 阶段: 评审 ===\n\n[点击【开始阶段】按钮开始本阶段的问题]\n");
    scene.Frames(10);
    EXPECT_TRUE(scene.ui.content->text().ends_with("\n\n=== [1Day  22:40] 阶段: 收尾 ===\n\n1. 收尾题？"));
    const std::string text = scene.ui.content->text();
    EXPECT_EQ(text.find("阶段: 晨会"), text.rfind("阶段: 晨会")) << "the answered segment stays closed";
}

TEST_F(LogSaveRestoreTest, EmptyRecordClosesEverythingAndANullRecordIsIgnored) {
    LogSystem_TableBased* l = Build(scene);
    scene.Click(1);
    l->LoadSaveData(nullptr);
    EXPECT_EQ(l->GetCorrectAnswersCount(), 1);

    const LogSystemSaveData empty;
    scene.Frames(15);  // question 12 is on screen
    ASSERT_EQ(scene.ui.question->text(), "2. 第二题？");
    l->LoadSaveData(&empty);
    EXPECT_EQ(scene.ui.content->text(), "");
    EXPECT_EQ(scene.ui.question->text(), "") << "no question left from before the load";
    for (auto* b : scene.ui.buttons) EXPECT_FALSE(OptionButtonView::IsShown(*b));
    // No frame has run since the load, so the time check has had no turn to reopen segment 1,
    // which is already due.
    EXPECT_EQ(Opened(*l), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(l->GetCorrectAnswersCount(), 0);
    EXPECT_EQ(l->AnswerTimes().size(), 1u) << "answer times are not part of the record";
    const LogSystemSaveData saved = l->GetSaveData();
    EXPECT_EQ(saved.currentSegmentID, -1);
    EXPECT_TRUE(saved.answeredQuestions.empty());
}

TEST_F(LogSaveRestoreTest, OutOfRangeSavedNumbersAreClampedBeforePlayCountsOn) {
    struct Case {
        int index, correct, total;
        const char* shown;
    };
    // A far too low index is raised until the question gets number 1. A far too high one is cut
    // back to the single question already dealt with, which makes the next one number 2.
    for (const Case& c :
         {Case{INT_MIN, INT_MIN, INT_MIN, "1. 第二题？"}, Case{INT_MAX, INT_MAX, INT_MAX, "2. 第二题？"}}) {
        LogSystemSaveData record;
        record.currentSegmentID = 1;
        record.currentQuestionIndex = c.index;
        record.correctAnswersCount = c.correct;
        record.totalQuestionsAnswered = c.total;
        record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
        LogSystem_TableBased* l = Fresh();
        l->LoadSaveData(&record);
        EXPECT_EQ(scene.ui.question->text(), c.shown) << c.index;
        const int correct = l->GetCorrectAnswersCount();
        const int total = l->GetTotalQuestionsAnswered();
        EXPECT_GE(correct, 0);
        // Without this bound the total + 1 below could overflow in the test itself.
        EXPECT_LT(total, INT_MAX);
        scene.Click(0);  // the sanitizer build fails here on an overflow
        EXPECT_EQ(l->GetTotalQuestionsAnswered(), total + 1);
        EXPECT_EQ(l->GetCorrectAnswersCount(), correct + 1);
    }
}

TEST_F(LogSaveRestoreTest, RestoreAfterTheEndRestartsTheCheck) {
    scene.WriteTables("1,唯一,0,TRUE\n2,二,5,TRUE\n", "1,1,问？,甲,乙,,1,,3\n2,2,再问？,甲,乙,,0,,3\n");
    LogSystem_TableBased* l = Build(scene);
    scene.Click(1);
    scene.Frames(15);
    const LogSystemSaveData firstOnly = l->GetSaveData();
    scene.clock->AddTime(2);
    scene.Frames(10);  // the second segment opens
    scene.Click(0);
    scene.Frames(15);
    ASSERT_FALSE(l->IsTimeCheckRunning());

    LogSystemSaveData record = firstOnly;
    record.currentSegmentID = -1;
    // The clock has reached 3 + 2 + 3 = 8 minutes, past the second trigger at 5, so the restarted
    // check opens that segment within the load call.
    l->LoadSaveData(&record);
    EXPECT_TRUE(l->IsTimeCheckRunning());
    EXPECT_TRUE(scene.ui.content->text().ends_with("阶段: 二 ===\n\n1. 再问？")) << "the first pass runs at once";
}

}  // namespace
