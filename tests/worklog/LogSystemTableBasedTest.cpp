/*
 * Plays the table-driven work log from start-up to its final score and checks the texts, colours,
 * events, clock and diagnostics on the way. A test writes the tables, builds a runtime wired to
 * the UI, then moves it with clicks, clock changes and frames of a tenth of a second. Clicks spend
 * game time, the time makes segments due, and a check that runs over the frames opens them once
 * the stage before is finished. Order matters: tables have to be there at start-up or within the
 * retry that follows, and the pause after a question must pass before the next click counts.
 */
#include <gtest/gtest.h>

#include "WorkLogScene.h"
#include "worklog/LogSystem_TableBased.h"

using engine::LogLevel;

namespace {

// The cells are segment ID, name, trigger minute and automatic start. Minute 0 is 22:00, so the
// triggers 0, 10 and 30 appear in the log as 22:00, 22:10 and 22:30.
const std::string kTableSegments =
    "1,晨会,0,TRUE\n"
    "2,评审,10,FALSE\n"
    "3,收尾,30,TRUE\n";
const std::string kTableQuestions =
    "11,1,第一题？,甲,乙,丙,1,反馈一,3\n"
    "12,1,第二题？,对,错,,0,,2\n"
    "21,2,评审题？,A1,B1,C1,2,评审反馈,1\n"
    "31,3,收尾题？,X,Y,,0,收尾反馈,2\n";

// Connects the widgets to the runtime's fields and has to run before start-up, which already
// writes the ready line and may show the first question. The position of a button in the list is
// the index of its option.
void Wire(LogSystem_TableBased& log, const WorkLogUi& ui) {
    log.logWindow = ui.window;
    log.questionText = ui.question;
    log.contentText = ui.content;
    log.contentScrollView = ui.scroll;
    log.progressText = ui.progress;
    log.timeInfoText = ui.time;
    log.startButton = ui.start;
    for (auto* b : ui.buttons) log.optionButtons.push_back(b);
}

class TableLogTest : public WorkLogTest {
protected:
    WorkLogWorld scene{root};
    LogSystem_TableBased* logSystem = nullptr;

    LogSystem_TableBased* Build(WorkLogWorld& w, bool withTables = true, bool withClock = true) {
        return w.Build<LogSystem_TableBased>([&w](LogSystem_TableBased& l) { Wire(l, w.ui); }, withTables, withClock);
    }
    void BuildDefault() {
        scene.WriteTables(kTableSegments, kTableQuestions);
        logSystem = Build(scene);
    }
    std::string Content() const { return scene.ui.content->text(); }
    // A hidden button gives "-", so one comparison covers both which buttons are shown and what
    // they say.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto* b : scene.ui.buttons)
            out.push_back(OptionButtonView::IsShown(*b) ? OptionButtonView::Label(*b) : "-");
        return out;
    }
};

TEST_F(TableLogTest, FirstSegmentOpensAtStartAndAWrongThenRightClickIsLogged) {
    BuildDefault();
    // No frame has run yet: the first pass of the check happens during start-up and opens a
    // segment due at minute 0.
    EXPECT_EQ(Content(), "工作日志系统 - 就绪\n\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n1. 第一题？");
    EXPECT_EQ(scene.ui.question->text(), "1. 第一题？");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A. 甲", "B. 乙", "C. 丙", "-"}));
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[0]), LogSystem_TableBased::ReadyColor);
    // The stage number counts opened segments, so it reads 1/3 while the first one is still
    // unfinished.
    EXPECT_EQ(scene.ui.progress->text(), "进度: 1/3 阶段 | 问题: 0/4 | 正确: 0");
    EXPECT_EQ(scene.ui.time->text(), "游戏时间: 1Day  22:00");
    EXPECT_TRUE(log.Contains("[LogSystem] 日志系统初始化完成，共 3 个时间段，4 个问题"));
    EXPECT_TRUE(log.Contains("[LogSystem] 触发时间段: 晨会 (触发时间: 0分钟)"));
    EXPECT_TRUE(log.Contains("[LogSystem] 显示问题: 11 (1/2)"));

    // The listeners are added after start-up, so they see nothing of the first segment's opening.
    std::vector<int> selected, correct;
    logSystem->OnAnswerSelected.Add([&](int k) { selected.push_back(k); });
    logSystem->OnCorrectAnswer.Add([&](int n) { correct.push_back(n); });

    ASSERT_TRUE(scene.Click(0));
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[0]), LogSystem_TableBased::WrongColor);
    EXPECT_FALSE(scene.Click(0)) << "a wrong option is greyed out";
    // A wrong try costs the question's full 3 minutes too, so the right one that follows ends at
    // minute 6.
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 3);
    EXPECT_TRUE(log.Contains("[LogSystem] 错误回答，选项 A 被禁用"));
    ASSERT_TRUE(scene.Click(1));
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[1]), LogSystem_TableBased::RightColor);
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 6);
    // Question 11 is answered but stays on screen until the pause is over, so its third button is
    // still there to be tried.
    scene.Click(2);
    EXPECT_EQ(logSystem->GetTotalQuestionsAnswered(), 2) << "no click is taken between questions";
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(correct, std::vector<int>{1});
    EXPECT_TRUE(log.Contains("[LogSystem] 正确回答！当前正确计数: 1/2"));

    // Fourteen frames are 1.4 s and the fifteenth completes the pause. Checking on both sides pins
    // the delay to the frame.
    scene.Frames(14);
    EXPECT_EQ(scene.ui.question->text(), "1. 第一题？");
    scene.Frames(1);
    EXPECT_EQ(scene.ui.question->text(), "2. 第二题？") << "1.5 s after the right click";
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A. 对", "B. 错", "-", "-"}));
    // This button was left in RightColor by question 11 and has to be reset before it serves the
    // next one.
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[1]), LogSystem_TableBased::ReadyColor);
    EXPECT_EQ(Content(),
              "工作日志系统 - 就绪\n\n\n=== [1Day  22:00] 阶段: 晨会 ===\n\n1. 第一题？"
              "\n   → 回答: A. 甲 ✗\n     反馈一"
              "\n   → 回答: B. 乙 ✓"  // the feedback once, not again after the second try
              "\n2. 第二题？");
    // The middle number counts tries against the number of questions: two clicks on question 11
    // give 2/4 although only one question is done.
    EXPECT_EQ(scene.ui.progress->text(), "进度: 1/3 阶段 | 问题: 2/4 | 正确: 1");
    EXPECT_EQ(scene.ui.time->text(), "游戏时间: 1Day  22:06");
}

TEST_F(TableLogTest, LogScrollsToTheBottomAtTheEndOfTheFrame) {
    BuildDefault();
    // Moves the view to the top (1) first, so that the bottom position (0) found later must come
    // from the click.
    scene.ui.scroll->SetVerticalNormalizedPosition(1);
    ASSERT_FLOAT_EQ(scene.ui.scroll->verticalNormalizedPosition(), 1);
    scene.Click(1);
    EXPECT_FLOAT_EQ(scene.ui.scroll->verticalNormalizedPosition(), 1) << "not before the frame ends";
    scene.Frames(1);
    EXPECT_FLOAT_EQ(scene.ui.scroll->verticalNormalizedPosition(), 0);
}

TEST_F(TableLogTest, ManualSegmentWaitsForTheStartButton) {
    BuildDefault();
    EXPECT_FALSE(scene.ui.start->activeSelf()) << "an automatic segment needs no button";
    logSystem->StartCurrentSegment();  // a segment under way is not skipped ahead
    EXPECT_EQ(scene.ui.question->text(), "1. 第一题？");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[LogSystem] 本阶段已经开始，无需再次开始"});
    scene.Click(1);
    scene.Frames(15);
    // The two right answers cost 3 + 2 minutes, so the first segment ends at minute 5, before the
    // second is due at 10.
    scene.Click(0);
    scene.Frames(15);  // the segment ends
    EXPECT_TRUE(Content().ends_with("\n=== 阶段完成 ===\n"));
    EXPECT_EQ(scene.ui.question->text(), "") << "no answered question left on screen";
    // Drops the earlier "already started" warning, so that the exact comparison below sees just
    // the one for having no open segment.
    log.Clear();
    logSystem->StartCurrentSegment();
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[LogSystem] 没有活跃的时间段可以开始"});

    // Minute 5 + 10 = 15 lies past trigger 10 and before 30, so just the manual segment is due.
    // Its header still shows 22:10, the trigger time, although the clock reads 22:15.
    scene.clock->AddTime(10);
    scene.Frames(10);
    EXPECT_TRUE(Content().ends_with("\n\n=== [1Day  22:10] 阶段: 评审 ===\n\n[点击【开始阶段】按钮开始本阶段的问题]\n"))
        << Content();
    EXPECT_EQ(scene.ui.question->text(), "") << "no question until the button";
    EXPECT_TRUE(scene.ui.start->activeSelf());
    logSystem->StartCurrentSegment();
    EXPECT_FALSE(scene.ui.start->activeSelf());
    EXPECT_EQ(scene.ui.question->text(), "1. 评审题？");
    // The prompt remains in the log after the start; the first question is appended below it.
    EXPECT_TRUE(Content().ends_with("[点击【开始阶段】按钮开始本阶段的问题]\n\n1. 评审题？"));
}

// The answer that carries the clock to a segment waiting for its button must not ask that segment's first
// question 1.5 s later; an open question of the old segment is still answered before the button shows.
// A stage the clock overtakes keeps its questions: they are asked first, under its own header,
// and the stage that came due waits for them (an open question, the pause, or a queue left).
TEST_F(TableLogTest, AStageTheClockOvertakesKeepsItsQuestionsAndTheNextWaitsForThem) {
    BuildDefault();
    std::vector<int> opened;
    // Segment 0 opened during start-up, before this listener was added, so its index never appears
    // in the list.
    logSystem->OnTimeSegmentTriggered.Add([&](int i) { opened.push_back(i); });
    scene.Click(1);            // question 11 right; question 12 is due 1.5 s later
    scene.clock->AddTime(40);  // both later stages are due
    // Three seconds cover the 1.5 s pause and several passes of the check, so an early opening
    // would have shown up.
    scene.Frames(30);
    EXPECT_EQ(opened, std::vector<int>{}) << "nothing opens over an unfinished stage";
    EXPECT_EQ(scene.ui.question->text(), "2. 第二题？");
    EXPECT_FALSE(scene.ui.start->activeSelf()) << "the open question comes first";
    scene.Click(1);  // wrong: the question stays, so does the stage
    scene.Frames(30);
    EXPECT_EQ(opened, std::vector<int>{});
    scene.Click(0);
    scene.Frames(15);  // the stage ends and the manual one opens at once
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(scene.ui.question->text(), "");
    EXPECT_TRUE(scene.ui.start->activeSelf());
    scene.Frames(30);
    EXPECT_EQ(opened, std::vector<int>{1}) << "the last stage waits for the manual one too";
    logSystem->StartCurrentSegment();
    // The option at index 2 is right for question 21. With the queue then empty, the pause ends
    // the stage and the last segment, long due, opens within the same fifteen frames.
    scene.Click(2);
    scene.Frames(15);
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.ui.question->text(), "1. 收尾题？");
    EXPECT_EQ(Content(),
              "工作日志系统 - 就绪\n"
              "\n\n=== [1Day  22:00] 阶段: 晨会 ===\n"
              "\n1. 第一题？\n   → 回答: B. 乙 ✓\n     反馈一"
              "\n2. 第二题？\n   → 回答: B. 错 ✗\n   → 回答: A. 对 ✓"
              "\n=== 阶段完成 ===\n"
              "\n\n=== [1Day  22:10] 阶段: 评审 ===\n"
              "\n[点击【开始阶段】按钮开始本阶段的问题]\n"
              "\n1. 评审题？\n   → 回答: C. C1 ✓\n     评审反馈"
              "\n=== 阶段完成 ===\n"
              "\n\n=== [1Day  22:30] 阶段: 收尾 ===\n"
              "\n1. 收尾题？");
}

// Near midnight an answer stops the clock at the day's last minute while questions are open, so
// none is lost to the evening's end; the last question spends its full time.
TEST_F(TableLogTest, AnswersNeverRunTheEveningOutWhileQuestionsAreOpen) {
    scene.WriteTables("1,晚上,0,TRUE\n", "1,1,一？,甲,乙,,0,,3\n2,1,二？,甲,乙,,0,,3\n3,1,三？,甲,乙,,0,,3\n");
    logSystem = Build(scene);
    // The evening starts at 22:00, so minute 120 is midnight and 119 the last minute of the day.
    scene.clock->AddTime(114);
    struct Step {
        int option;
        float minuteAfter;
    };
    // Minute 114: a right answer spends 3; then only up to 119, a wrong try too; the last spends all 3.
    for (const Step step : {Step{0, 117}, Step{1, 119}, Step{0, 119}, Step{0, 122}}) {
        // Lets the pause after the previous right answer run out, since a click during it would
        // not be taken. Frames alone do not move the game clock, so the expected minutes stay
        // exact.
        scene.Frames(16);
        ASSERT_TRUE(scene.Click(step.option));
        EXPECT_FLOAT_EQ(scene.clock->GetCurrentTimeInMinutes(), step.minuteAfter);
    }
    EXPECT_EQ(logSystem->GetOpenQuestionCount(), 0);
}

// The hint appears when the shown options run out without a right one. Its parts are joined with
// 或, and an index that the question lacks gives an empty part: {2, 5} with three options reads "C.
// 丙 或 ". With no right index at all there is no hint, and the log ends with the last try.
TEST_F(TableLogTest, CorrectAnswerHintAfterEveryShownOptionFailed) {
    const struct {
        std::vector<std::string> options;
        std::vector<int> correct;
        int buttons;  // shown buttons
        std::string tail;
    } cases[] = {
        {{"甲", "乙", "丙"}, {2}, 2, "\n     [正确答案: C. 丙]"},
        {{"甲", "乙"}, {5}, 4, "\n     [正确答案: ]"},
        {{"甲", "乙", "丙"}, {2, 5}, 2, "\n     [正确答案: C. 丙 或 ]"},
        {{"甲", "乙"}, {}, 4, "\n   → 回答: B. 乙 ✗"},
    };
    for (const auto& c : cases) {
        WorkLogWorld w(root);
        // The segment is manual, so no question is asked before the case has changed it. The
        // second question is there to show that play goes on without a right answer.
        w.WriteTables("1,段,0,FALSE\n", "11,1,题？,x,y,,0,\n12,1,下一题？,x,y,,0,\n");
        auto* l = Build(w);
        // With two buttons for three options the right one, C, cannot be clicked, so two wrong
        // tries use up what is shown.
        l->optionButtons.resize(static_cast<std::size_t>(c.buttons));
        // The question is shared with the tables, not copied, so the options and indices set here
        // are the ones the runtime asks with.
        auto q = (*w.tables->timeSegments)[0]->questions[0];
        q->options = c.options;
        q->correctOptionIndices = c.correct;
        l->StartCurrentSegment();
        // Clicks no further than the shorter of the two lists: a button without an option is
        // hidden, and an option without a button cannot be reached.
        for (int i = 0; i < c.buttons && i < static_cast<int>(c.options.size()); ++i) w.Click(i);
        EXPECT_TRUE(w.ui.content->text().ends_with(c.tail)) << w.ui.content->text();
        w.Frames(15);
        EXPECT_EQ(w.ui.question->text(), "2. 下一题？");
    }
}

TEST_F(TableLogTest, FourOptionsRightIsCThreeClicksThreeCostsAndTheNextAfterTheLast) {
    scene.WriteTables("1,段,0,FALSE\n", "11,1,四选一？,甲,乙,丙,2,,4\n12,1,下一题？,x,y,,0,\n");
    logSystem = Build(scene);
    (*scene.tables->timeSegments)[0]->questions[0]->options.push_back("丁");
    logSystem->StartCurrentSegment();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A. 甲", "B. 乙", "C. 丙", "D. 丁"}));
    scene.Click(0);
    scene.Frames(5);
    scene.Click(1);
    scene.Frames(5);
    scene.Click(2);
    // Two wrong tries and the right one at 4 minutes each make 12.
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 12);
    EXPECT_EQ(logSystem->GetTotalQuestionsAnswered(), 3);
    EXPECT_EQ(logSystem->GetCorrectAnswersCount(), 1);
    EXPECT_TRUE(Content().ends_with("\n   → 回答: A. 甲 ✗\n   → 回答: B. 乙 ✗\n   → 回答: C. 丙 ✓")) << Content();
    // The 1.5 s count from the right click. The ten frames that passed between the wrong tries do
    // not shorten the pause.
    scene.Frames(14);
    EXPECT_EQ(scene.ui.question->text(), "1. 四选一？");
    scene.Frames(1);
    EXPECT_EQ(scene.ui.question->text(), "2. 下一题？");
}

}  // namespace

namespace {

// Ten questions with one extra wrong click on each of the first three make 13 tries, 10 of them
// right: 10/13 is 76.9%.
TEST_F(TableLogTest, LastSegmentEndsWithTheScoreAndStopsTheCheck) {
    std::string questions;
    for (int i = 1; i <= 10; ++i) questions += std::to_string(i) + ",1,问" + std::to_string(i) + "？,甲,乙,,1,,1\n";
    scene.WriteTables("1,唯一,0,TRUE\n", questions);
    logSystem = Build(scene);
    int all = 0, segmentsDone = 0;
    logSystem->OnAllSegmentsComplete.Add([&] { ++all; });
    logSystem->OnSegmentComplete.Add([&] { ++segmentsDone; });
    for (int i = 1; i <= 10; ++i) {
        if (i <= 3) scene.Click(0);
        scene.Click(1);
        // Fifteen frames are the pause before the next question; after the tenth question they end
        // the segment and the whole log.
        scene.Frames(15);
    }
    EXPECT_EQ(scene.ui.progress->text(), "进度: 1/1 阶段 | 问题: 13/10 | 正确: 10");
    EXPECT_TRUE(
        Content().ends_with("\n=== 阶段完成 ===\n\n\n=== 所有日志记录完成 ===\n最终成绩: 10/13 正确\n正确率: 76.9%"))
        << Content();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(segmentsDone, 1);
    EXPECT_FALSE(logSystem->IsWatchingClock());
    EXPECT_FLOAT_EQ(logSystem->GetAccuracyRate(), 10.0f / 13.0f);
    // Progress is tries over questions, 13 / 10, and is not capped at 1.
    EXPECT_FLOAT_EQ(logSystem->GetOverallProgress(), 1.3f);
    EXPECT_TRUE(log.Contains("[LogSystem] 所有时间段的问题已全部完成"));
}

TEST_F(TableLogTest, ResetClosesEverythingAndRestartsTheStoppedCheck) {
    scene.WriteTables("1,唯一,0,TRUE\n", "1,1,问？,甲,乙,,1,,1\n");
    logSystem = Build(scene);
    scene.Click(1);
    scene.Frames(15);
    ASSERT_FALSE(logSystem->IsWatchingClock());

    // Switched off before the log is cleared, so that an info message found at the end could only
    // come from the reset or what follows it.
    logSystem->enableDebugLog = false;
    log.Clear();
    logSystem->ResetLogSystem();
    // The restarted check's first pass reopens the segment whose time has passed.
    EXPECT_TRUE(logSystem->IsWatchingClock());
    // This is read without running a frame, so the reset itself must have cleared the text and run
    // the first pass.
    EXPECT_EQ(Content(), "工作日志系统 - 就绪\n\n\n=== [1Day  22:00] 阶段: 唯一 ===\n\n1. 问？");
    EXPECT_EQ(logSystem->GetTotalQuestionsAnswered(), 0);
    EXPECT_TRUE(logSystem->AnsweredQuestions().empty());
    EXPECT_EQ(scene.ui.progress->text(), "进度: 1/1 阶段 | 问题: 0/1 | 正确: 0");
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << "diagnostics are off";
}

TEST_F(TableLogTest, StartUpWithoutTablesOrSegments) {
    {
        // The world lives in its own block, so it is gone before the next start-up case builds
        // another.
        WorkLogWorld w(root);
        Build(w, /*withTables=*/false);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"[LogSystem] LogDataManager未找到！请确保已添加到场景中"});
    }
    log.Clear();
    {
        // Empty tables at start: one retry half a second later, then the error.
        WorkLogWorld w(root);
        auto* l = Build(w);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"[LogSystem] 没有找到时间段数据，尝试从数据管理器加载..."});
        EXPECT_EQ(w.ui.content->text(), "工作日志系统 - 就绪\n");
        log.Clear();
        // Ten frames are twice the half second of the retry. The exact list with one error shows
        // that there is no second retry in that time.
        w.Frames(10);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[LogSystem] 仍然无法获取时间段数据"});
        EXPECT_FALSE(l->IsWatchingClock());
    }
    log.Clear();
    {
        // Tables that arrive within the half second are picked up by the retry.
        WorkLogWorld w(root);
        auto* l = Build(w);
        // The runtime has already started with empty tables. Writing the files is not enough;
        // LoadAllData must run before the fifth frame, when the retry looks again.
        w.WriteTables(kTableSegments, kTableQuestions);
        w.tables->LoadAllData();
        log.Clear();
        w.Frames(5);
        EXPECT_EQ(l->TotalQuestionsCount(), 4);
        EXPECT_TRUE(w.ui.content->text().ends_with("阶段: 晨会 ===\n\n1. 第一题？"));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(TableLogTest, ClickOnAnOptionTheQuestionLacksIsAnErrorAndTheQuestionStaysOpen) {
    BuildDefault();
    // Invokes the handler directly because scene.Click refuses a button that cannot be clicked.
    // Index 3 is past the question's last option, 2, and must be rejected before a try is counted
    // or time is spent.
    scene.ui.buttons[3]->onClick.Invoke();  // hidden: question 11 has three options
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[LogSystem] 无效的选项索引: 3"});
    EXPECT_EQ(logSystem->GetTotalQuestionsAnswered(), 0);
    EXPECT_TRUE(logSystem->IsAnswering());
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 0);
}

TEST_F(TableLogTest, WindowOpensAndClosesAndClicksWaitForAPlayingGame) {
    BuildDefault();
    logSystem->CloseLogWindow();
    EXPECT_FALSE(scene.ui.window->activeSelf());
    logSystem->OpenLogWindow();
    EXPECT_TRUE(scene.ui.window->activeSelf());
    EXPECT_TRUE(log.Contains("[LogSystem] 关闭日志窗口"));
    EXPECT_TRUE(log.Contains("[LogSystem] 打开日志窗口"));

    scene.game->ChangeGameState(GameState::Paused);
    // The pause holds back the clock alone: the answer is taken, counted and entered under
    // question ID 11 with the unchanged minute 0.
    scene.Click(1);
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 0) << "the clock refuses to move";
    EXPECT_EQ(logSystem->GetCorrectAnswersCount(), 1) << "the answer still counts";
    EXPECT_EQ(logSystem->AnswerTimes().at(11), 0);
}

}  // namespace
