/*
 * Checks that a work log record loaded into a runtime gives back the text, the open question and
 * the counters that live play had. The tests take a record from a running log or fill one in by
 * hand, pass it to LoadSaveData, then read the UI texts and the state queries. Where play goes on
 * after the load, button clicks, clock changes and frames of a tenth of a second drive it. The
 * tables must be written before a runtime is built, and a rebuilt scene replaces the old one, so a
 * runtime pointer from before Fresh() must not be used again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "WorkLogScene.h"
#include "platform/io/Json.h"
#include "worklog/LogSystem_TableBased.h"

using SaveSystem::AnsweredQuestion;
using SaveSystem::LogSystemSaveData;

namespace {

const std::string kSavedSegments =
    "1,晨会,0,TRUE\n"
    "2,评审,10,FALSE\n"
    "3,收尾,30,TRUE\n";
// The cells are question ID, segment ID, text, options A to C, index of the right option, feedback
// and minutes per try. In row 11 option 乙 (index 1) is right and each try costs 3 minutes; row 12
// has neither an option C nor feedback.
const std::string kSavedQuestions =
    "11,1,第一题？,甲,乙,丙,1,反馈一,3\n"
    "12,1,第二题？,对,错,,0,,2\n"
    "21,2,评审题？,A1,B1,C1,2,评审反馈,1\n"
    "31,3,收尾题？,X,Y,,0,收尾反馈,2\n";

class LogSaveRestoreTest : public WorkLogTest {
protected:
    LogSaveRestoreTest() { scene.WriteTables(kSavedSegments, kSavedQuestions); }

    // The window, time text and start button stay unset here, so the tests start a manual stage by
    // calling StartCurrentSegment and read the waiting state from IsAwaitingStart.
    LogSystem_TableBased* Build(WorkLogWorld& w) {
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
        scene.Destroy();
        return Build(scene);
    }
    // The flags follow the position in Segments(), not the segment ID: segment 1 is element 0.
    static std::vector<bool> Opened(const LogSystem_TableBased& l) {
        std::vector<bool> out;
        for (std::size_t i = 0; i < l.Segments()->size(); ++i) out.push_back(l.IsSegmentOpened(static_cast<int>(i)));
        return out;
    }

    WorkLogWorld scene{root};
};

// The log a player reads after a load is the one they read live: the same headers, numbers,
// "回答:" lines, prompts and stage ends, whatever the moment of the save. Each load goes into a
// fresh scene through the save file's text form, and play goes on from there to the next save.
TEST_F(LogSaveRestoreTest, AfterEveryLoadTheLogReadsAsItDidLive) {
    LogSystem_TableBased* l = Build(scene);
    // Captures l by reference because each call replaces the runtime, and the test body must go on
    // with the new one. The live texts are copied first, since Fresh() destroys the widgets they
    // come from.
    const auto saveAndLoad = [&](const char* moment) {
        const std::string live = scene.ui.content->text();
        const std::string question = scene.ui.question->text();
        LogSystemSaveData record;
        ASSERT_TRUE(engine::Json::Read(engine::Json::Write(l->GetSaveData(), true), record).ok());
        const SaveSystem::TimeSaveData time = scene.clock->GetSaveData();
        l = Fresh();
        // The clock is restored before the log, so that the log's restore meets the saved time and
        // not minute 0 of the new scene.
        scene.clock->LoadSaveData(&time);
        l->LoadSaveData(&record);
        EXPECT_EQ(scene.ui.content->text(), live) << moment;
        EXPECT_EQ(scene.ui.question->text(), question) << moment;
    };
    saveAndLoad("the first question on screen");
    scene.Click(0);  // wrong, with feedback
    saveAndLoad("after a wrong try");
    EXPECT_FALSE(scene.ui.buttons[0]->IsInteractable()) << "the tried option stays greyed out";
    scene.Click(2);  // wrong again: only the feedback of the first try is written
    scene.Click(1);
    scene.Frames(16);
    saveAndLoad("the second question on screen");
    // Three tries at question 11 took 9 minutes, so the clock now stands at 49, past the trigger
    // times 10 and 30.
    scene.clock->AddTime(40);  // every later stage is due while the first is unfinished
    scene.Click(0);
    scene.Frames(16);  // the first stage ends; the manual one opens and waits
    ASSERT_TRUE(l->IsAwaitingStart());
    saveAndLoad("a stage waiting for its button");
    EXPECT_TRUE(l->IsAwaitingStart());
    l->StartCurrentSegment();
    for (int option : {0, 1, 2}) scene.Click(option);  // two wrong tries, then the right one
    scene.Frames(16);
    saveAndLoad("the last stage's question");
    scene.Click(1);
    scene.Click(0);
    scene.Frames(16);
    ASSERT_FALSE(l->IsWatchingClock()) << "every stage done";
    saveAndLoad("the log finished with its score");
    // The record holds one entry per question, not per click. The clicks were 3 + 1 + 3 + 2 = 9,
    // of which 4 were right, hence 4/9 and 44.4% below.
    EXPECT_EQ(l->GetSaveData().answeredQuestions.size(), 4u);
    const std::string text = scene.ui.content->text();
    EXPECT_TRUE(text.ends_with("\n\n=== 所有日志记录完成 ===\n最终成绩: 4/9 正确\n正确率: 44.4%")) << text;
    // The first and the last match are at the same place, so the load did not write the closing
    // block a second time.
    EXPECT_EQ(text.find("所有日志记录完成"), text.rfind("所有日志记录完成"));
}

TEST_F(LogSaveRestoreTest, ARestoreAsksEveryUnfinishedQuestionOnceAndSkipsNone) {
    // A save from before stages waited: question 11 had only a wrong try, 12 was on screen.
    LogSystemSaveData record;
    record.currentSegmentID = 1;
    // Index 2 lies past both questions of segment 1. The expected restore still asks 11 and queues
    // 12, so the unfinished answers decide what is asked, not the index.
    record.currentQuestionIndex = 2;
    record.answeredQuestions = {AnsweredQuestion{11, {0}, false}};
    record.totalQuestionsAnswered = 1;
    LogSystem_TableBased* l = Fresh();
    l->LoadSaveData(&record);
    EXPECT_EQ(scene.ui.question->text(), "1. 第一题？") << "a question with options left is not dropped";
    EXPECT_EQ(l->QuestionQueue().size(), 1u);
    scene.Click(1);
    scene.Frames(16);
    EXPECT_EQ(scene.ui.question->text(), "2. 第二题？");

    // A stored click beyond the options and an unknown question contribute nothing.
    record.answeredQuestions = {AnsweredQuestion{11, {7, 2}, false}, AnsweredQuestion{99, {0}, true}};
    // With -1 no segment is open, so a segment that has answers is rebuilt as a closed one: its
    // end line follows although question 12 was never answered. This second load goes into the
    // same runtime and must replace the text of the first.
    record.currentSegmentID = -1;
    l->LoadSaveData(&record);
    EXPECT_EQ(
        scene.ui.content->text(),
        "工作日志系统 - 就绪\n\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n1. 第一题？\n   → 回答: C. 丙 ✗\n     反馈一"
        "\n=== 阶段完成 ===\n");
}

TEST_F(LogSaveRestoreTest, ManualSegmentRestoredBeforeItsStartWaitsForTheButton) {
    LogSystemSaveData record;
    record.currentSegmentID = 2;
    record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
    LogSystem_TableBased* l = Fresh();
    l->LoadSaveData(&record);
    EXPECT_EQ(Opened(*l), (std::vector<bool>{true, true, false})) << "the open segment counts as opened";
    // The clock is still at minute 0, yet the header reads 22:10: it shows the segment's trigger
    // time (22:00 plus 10), not the time of the load.
    EXPECT_TRUE(scene.ui.content->text().ends_with(
        "\n\n=== [1Day  22:10] 阶段: 评审 ===\n\n[点击【开始阶段】按钮开始本阶段的问题]\n"));
    EXPECT_FALSE(l->IsAnswering());
    // Start-up had opened segment 1 with question 11 on screen. The record's total is 0, so a
    // total still at 0 shows that this click reached nothing.
    scene.Click(0);
    EXPECT_EQ(l->GetTotalQuestionsAnswered(), 0) << "the question on screen before the load takes no click";
    l->StartCurrentSegment();
    EXPECT_EQ(scene.ui.question->text(), "1. 评审题？");
}

TEST_F(LogSaveRestoreTest, WithoutCurrentSegmentDueSegmentsWithoutAnswersOpenAgainOnePerStage) {
    LogSystemSaveData record;
    record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
    record.correctAnswersCount = record.totalQuestionsAnswered = 1;
    LogSystem_TableBased* l = Fresh();
    scene.clock->JumpToTime(40);
    l->LoadSaveData(&record);
    const std::string rebuilt =
        "工作日志系统 - 就绪\n\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n1. 第一题？\n   → 回答: B. 乙 ✓\n     反馈一"
        "\n=== 阶段完成 ===\n";
    // At minute 40 segments 2 and 3 are due, but the load itself opens neither. The running check
    // does so on its next pass, within ten frames.
    EXPECT_EQ(scene.ui.content->text(), rebuilt);
    EXPECT_FALSE(l->IsSegmentActive());
    EXPECT_EQ(l->GetCurrentSegmentIndex(), -1);

    scene.Frames(10);
    EXPECT_EQ(scene.ui.content->text(),
              rebuilt + "\n\n=== [1Day  22:10] 阶段: 评审 ===\n\n[点击【开始阶段】按钮开始本阶段的问题]\n");
    scene.Frames(10);
    EXPECT_TRUE(l->IsAwaitingStart()) << "the last stage waits for the manual one";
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
    EXPECT_EQ(scene.ui.content->text(), "工作日志系统 - 就绪\n");
    EXPECT_EQ(scene.ui.question->text(), "") << "no question left from before the load";
    for (auto* b : scene.ui.buttons) EXPECT_FALSE(OptionButtonView::IsShown(*b));
    // No frame has run since the load, so the check has not yet had the chance to reopen segment
    // 1, due since minute 0.
    EXPECT_EQ(Opened(*l), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(l->GetCorrectAnswersCount(), 0);
    EXPECT_EQ(l->AnswerTimes().size(), 1u) << "answer times are not part of the record";
    const LogSystemSaveData saved = l->GetSaveData();
    EXPECT_EQ(saved.currentSegmentID, -1);
    EXPECT_TRUE(saved.answeredQuestions.empty());
}

TEST_F(LogSaveRestoreTest, OutOfRangeSavedNumbersAreClampedBeforePlayCountsOn) {
    for (const int n : {INT_MIN, INT_MAX}) {
        LogSystemSaveData record;
        record.currentSegmentID = 1;
        record.currentQuestionIndex = n;
        record.correctAnswersCount = n;
        record.totalQuestionsAnswered = n;
        record.answeredQuestions = {AnsweredQuestion{11, {1}, true}};
        LogSystem_TableBased* l = Fresh();
        l->LoadSaveData(&record);
        EXPECT_EQ(scene.ui.question->text(), "2. 第二题？") << n;
        // The exact limits are left open. The counts are read back here, and the click must then
        // raise each by exactly one, which needs room below INT_MAX.
        const int correct = l->GetCorrectAnswersCount();
        const int total = l->GetTotalQuestionsAnswered();
        EXPECT_GE(correct, 0);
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
    // The first answer took 3 minutes, so 2 more reach minute 5, the trigger time of the second
    // segment.
    scene.clock->AddTime(2);
    scene.Frames(10);  // the second segment opens
    scene.Click(0);
    scene.Frames(15);
    ASSERT_FALSE(l->IsWatchingClock());

    LogSystemSaveData record = firstOnly;
    // With no current segment in the record, it has to be the restarted check, not the restore,
    // that opens segment 2. The clock is not set back, so that segment is still due.
    record.currentSegmentID = -1;
    l->LoadSaveData(&record);
    EXPECT_TRUE(l->IsWatchingClock());
    EXPECT_TRUE(scene.ui.content->text().ends_with("阶段: 二 ===\n\n1. 再问？")) << "the first pass runs at once";
}

}  // namespace
