/*
 * Exercises a second log runtime, whose segments are set in code instead of being read from
 * tables. Q and Seg make the data, Build hands it over before start-up, and clicks, clock changes
 * and frames of a tenth of a second then drive the play. A try costs two minutes, a wrong option
 * is hidden after half a second, and the next question comes one second after the last one is
 * done. Tests that change the buttons use a manual segment, so that nothing is asked before the
 * change.
 */
#include <gtest/gtest.h>

#include "WorkLogScene.h"
#include "worklog/unplayed/LogSystem.h"

using engine::LogLevel;

namespace {

std::shared_ptr<LogQuestion> Q(int id, std::string text, std::vector<std::string> options, std::vector<int> correct,
                               std::string feedback = "") {
    auto q = std::make_shared<LogQuestion>();
    q->questionID = id;
    q->questionText = std::move(text);
    q->options = std::move(options);
    q->correctOptionIndices = std::move(correct);
    q->feedback = std::move(feedback);
    q->timeCost = 7;  // never spent by this runtime
    return q;
}

std::shared_ptr<TimeTriggerSegment> Seg(int id, std::string name, int time, bool autoStart, LogQuestionList questions) {
    auto s = std::make_shared<TimeTriggerSegment>();
    s->segmentID = id;
    s->segmentName = std::move(name);
    s->triggerTime = time;
    s->autoStart = autoStart;
    // Stamps the segment's ID on its questions, so a test cannot give the two different IDs. The
    // pointers are shared, so the caller's question objects change too.
    for (auto& q : questions) q->segmentID = id;
    s->questions = std::move(questions);
    return s;
}

class UnplayedLogTest : public WorkLogTest {
protected:
    WorkLogWorld scene{root};
    LogSystem* logSystem = nullptr;

    void Build(TimeSegmentList segments, bool withClock = true) {
        logSystem = scene.Build<LogSystem>(
            [&](LogSystem& l) {
                l.logWindow = scene.ui.window;
                l.questionText = scene.ui.question;
                l.contentText = scene.ui.content;
                l.contentScrollView = scene.ui.scroll;
                for (auto* b : scene.ui.buttons) l.optionButtons.push_back(b);
                // Moves the segments in while the runtime is being set up, before start-up counts
                // them and opens the first one due.
                l.timeTriggerSegments = std::move(segments);
            },
            /*withTables=*/false, withClock);
    }
    std::string Content() const { return scene.ui.content->text(); }
    bool Shown(int i) const { return OptionButtonView::IsShown(*scene.ui.buttons[static_cast<std::size_t>(i)]); }
};

TEST_F(UnplayedLogTest, SegmentsConfiguredOutOfOrderOpenInTimeOrder) {
    Build({Seg(3, "三十", 30, true, {}), Seg(1, "十", 10, true, {}), Seg(2, "二十", 20, true, {})});
    EXPECT_TRUE(log.Contains("日志系统初始化完成"));
    EXPECT_TRUE(log.Contains("日志系统初始化完成，共 3 个时间触发段"));
    std::vector<int> opened;
    // The event passes a position in the time-sorted list, so GetSegment is used to turn it into
    // the configured ID.
    logSystem->OnTimeSegmentTriggered.Add([&](int i) { opened.push_back(logSystem->GetSegment(i)->segmentID); });
    // Each round adds ten minutes and runs one second, enough for one pass of the check. The
    // fourth, at minute 40, shows that nothing more opens after the last segment.
    for (int i = 0; i < 4; ++i) {
        scene.clock->AddTime(10);
        scene.Frames(10);
    }
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("触发时间段: 十 (触发时间: 10分钟)"));
    // The segments have no questions, so each one is complete as soon as it opens, and its end
    // line follows its header directly.
    EXPECT_EQ(Content(),
              "工作日志 - 开始记录...\n"
              "\n\n=== 时间: 1Day  22:10 | 阶段: 十 ===\n\n=== 阶段完成 ===\n"
              "\n\n=== 时间: 1Day  22:20 | 阶段: 二十 ===\n\n=== 阶段完成 ===\n"
              "\n\n=== 时间: 1Day  22:30 | 阶段: 三十 ===\n\n=== 阶段完成 ===\n"
              "\n\n=== 所有日志记录完成 ===");
    EXPECT_TRUE(logSystem->AreAllSegmentsComplete());
    EXPECT_EQ(logSystem->GetCompletedSegmentCount(), 3);
    // The valid indices are 0 to 2; one past the end gives null.
    EXPECT_EQ(logSystem->GetSegment(3), nullptr);
}

TEST_F(UnplayedLogTest, WrongOptionHidesHalfASecondLaterAndARightOneHidesAllAtOnce) {
    Build({Seg(1, "会", 0, true, {Q(1, "问？", {"甲", "乙", "丙"}, {2}, "说明"), Q(2, "下一问？", {"是"}, {0})})});
    // Connects the game object to the runtime's events; the achievement line checked further down
    // depends on it.
    scene.game->BindLogSystemEvents(logSystem);
    EXPECT_EQ(scene.ui.question->text(), "1. 问？");
    EXPECT_EQ(OptionButtonView::Label(*scene.ui.buttons[0]), "甲");
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[0]), LogSystem::ReadyColor);
    EXPECT_FALSE(Shown(3));

    scene.Click(0);
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[0]), LogSystem::WrongColor);
    EXPECT_EQ(scene.clock->GetCurrentTimeInMinutes(), 2) << "two minutes whatever the question's cost";
    EXPECT_TRUE(log.Contains("错误回答，选项 0 被隐藏"));
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(scene.Click(1)) << "the player tries again at once";
    // Four frames are 0.4 s, and the fifth completes the half second after the click on option 0.
    scene.Frames(4);
    EXPECT_TRUE(Shown(0));
    scene.Frames(1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(2));

    scene.Click(2);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2)) << "a right answer hides every option at once";
    EXPECT_TRUE(log.Contains("正确回答！当前正确计数：1/3"));
    EXPECT_TRUE(log.Contains("日志成就进度：1/10"));
    // The feedback is written after each of the three tries, the wrong ones included, and the
    // options carry no letter.
    EXPECT_TRUE(Content().ends_with(
        "\n1. 问？\n   → 回答: 甲 ✗\n     说明\n   → 回答: 乙 ✗\n     说明\n   → 回答: 丙 ✓\n     说明"));
    scene.Frames(9);
    EXPECT_EQ(scene.ui.question->text(), "1. 问？");
    scene.Frames(1);
    EXPECT_EQ(scene.ui.question->text(), "2. 下一问？");
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(OptionButtonView::GetColor(*scene.ui.buttons[0]), LogSystem::ReadyColor);
    EXPECT_FLOAT_EQ(logSystem->GetAccuracyRate(), 1.0f / 3.0f);
}

TEST_F(UnplayedLogTest, LastWrongOptionWritesTheHintWithTheRightTextsAndGoesOnAfterOneSecond) {
    Build({Seg(1, "会", 0, false, {Q(1, "问？", {"甲", "乙", "丙"}, {2}), Q(2, "下一问？", {"是"}, {0})})});
    // With two buttons left, two wrong clicks use up everything shown, which is what brings on the
    // hint. The list is cut before the manual start, while no question is on screen.
    logSystem->optionButtons.resize(2);  // the right option 丙 has no button
    logSystem->StartCurrentSegment();
    scene.Click(0);
    scene.Click(1);
    EXPECT_TRUE(Content().ends_with("\n   → 回答: 乙 ✗\n     [正确答案: 丙]")) << Content();
    // The pause after the last wrong option is as long as the one after a right answer: nine
    // frames are too few, the tenth brings the next question.
    scene.Frames(9);
    EXPECT_EQ(scene.ui.question->text(), "1. 问？");
    scene.Frames(1);
    EXPECT_EQ(scene.ui.question->text(), "2. 下一问？");
    EXPECT_TRUE(Shown(0)) << "a hide still pending from the last question does not hit the new one";
    // Another full second goes by, longer than the half-second delay, so a late hide would have
    // struck by now.
    scene.Frames(10);
    EXPECT_TRUE(Shown(0));
}

TEST_F(UnplayedLogTest, ManualSegmentSkipAndTheStartButton) {
    Build({Seg(1, "手动", 0, false, {Q(1, "一？", {"甲"}, {0}), Q(2, "二？", {"甲"}, {0})})});
    EXPECT_TRUE(log.Contains("时间段 手动 已就绪，等待手动开始..."));
    EXPECT_TRUE(Content().ends_with("阶段: 手动 ===\n")) << "no prompt in the log text";
    logSystem->StartCurrentSegment();
    EXPECT_EQ(scene.ui.question->text(), "1. 一？");
    logSystem->SkipCurrentSegment();
    EXPECT_TRUE(log.Contains("跳过时间段: 手动"));
    // Skipping ends the segment with its normal end line, and as it was the last one, the log
    // closes too.
    EXPECT_TRUE(Content().ends_with("\n1. 一？\n=== 阶段完成 ===\n\n\n=== 所有日志记录完成 ==="));
    // The skipped question is still the text on screen. Two seconds after this click, longer than
    // the pause, the second question has still not come up.
    scene.Click(0);
    scene.Frames(20);
    EXPECT_EQ(scene.ui.question->text(), "1. 一？") << "the dropped questions are not asked";

    log.Clear();
    const std::string before = Content();
    // Without an open segment, skipping does nothing and says nothing, while starting warns. The
    // single message expected below belongs to the second call.
    logSystem->SkipCurrentSegment();
    logSystem->StartCurrentSegment();
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"没有活跃的时间段可以开始"});
}

// The answer that reaches a segment waiting for its button does not ask that segment's question by itself.
TEST_F(UnplayedLogTest, ManualSegmentOpeningDuringThePauseWaitsForTheButton) {
    Build({Seg(1, "自动", 0, true, {Q(1, "一？", {"甲", "乙"}, {0})}),
           Seg(2, "手动", 2, false, {Q(2, "二？", {"甲"}, {0})})});
    scene.Click(0);  // two minutes: the manual segment opens during the one-second pause
    // Three seconds cover the one-second pause and further passes of the check, so a question
    // asked without the button would have appeared.
    scene.Frames(30);
    EXPECT_EQ(scene.ui.question->text(), "1. 一？");
    logSystem->StartCurrentSegment();
    EXPECT_EQ(scene.ui.question->text(), "1. 二？");
}

TEST_F(UnplayedLogTest, WithoutAClockNothingIsBoundAndALostClockOnlyWarns) {
    Build({Seg(1, "会", 0, true, {Q(1, "问？", {"甲", "乙"}, {0})})}, /*withClock=*/false);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"TimeManager实例未找到！日志系统需要TimeManager才能正常工作。"});
    EXPECT_TRUE(log.Contains("日志系统初始化完成，共 1 个时间触发段"));
    // Without a clock, start-up stops short of adding the click handlers. The check does not run
    // either, so the segment due at minute 0 stays closed.
    EXPECT_EQ(scene.ui.buttons[0]->onClick.Count(), 0u);
    scene.Frames(20);
    EXPECT_EQ(logSystem->GetCurrentSegmentIndex(), -1);

    WorkLogWorld other(root);
    scene.Destroy();
    logSystem = other.Build<LogSystem>(
        [&](LogSystem& l) {
            for (auto* b : other.ui.buttons) l.optionButtons.push_back(b);
            l.timeTriggerSegments = {Seg(1, "会", 0, true, {Q(1, "问？", {"甲", "乙"}, {0})})};
        },
        false, true);
    // The clock is destroyed after start-up, so the handlers are in place and the first question
    // is open. The click then finds no clock to advance: it warns once and still counts the
    // answer.
    engine::Destroy(other.clock);
    log.Clear();
    other.Click(0);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"TimeManager实例未找到！"});
    EXPECT_EQ(logSystem->GetCorrectAnswersCount(), 1);
}

}  // namespace
