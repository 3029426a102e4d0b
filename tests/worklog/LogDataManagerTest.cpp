/*
 * Tests how the worklog tables are loaded, linked and reloaded. Each test writes small tables into
 * a temporary folder that serves as the resource root, creates the manager in a world, and loads
 * either by running a frame or by calling LoadAllData directly. Results are read from the
 * manager's lists and from the captured log, whose exact texts are part of what is checked. The
 * last test points the root at the game's own content instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "shell/TimeManager.h"
#include "tools/CSVGenerator/CSVGenerator.h"
#include "worklog/LogDataManager.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class LogDataManagerTest : public ::testing::Test {
protected:
    engine::TempFolder root;
    engine::World world;
    LogCapture log;

    // The resource root is global, so it has to be set before any load. The Data folder exists
    // from the start but is empty, which is the state the missing-table test relies on.
    LogDataManagerTest() {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(root.path());
        std::filesystem::create_directories(root / "Data");
    }
    // Runs before the members are destroyed, so the global root no longer points at this test's
    // folder when that goes away.
    ~LogDataManagerTest() override { engine::Resources::SetRoot(""); }

    // Parent folders are created first because opening a stream does not do it;
    // StreamingAssets/Data would otherwise be missing.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // loadOnStart can still be set after AddComponent because loading on start waits for the first
    // world step. With false, the test calls LoadAllData itself and decides when the tables are
    // read.
    LogDataManager* Make(bool loadOnStart = true) {
        auto* m = engine::Node::Create("LogDataManager")->AddComponent<LogDataManager>();
        m->loadOnStart = loadOnStart;
        return m;
    }
    // IDs are returned in list order, so comparing them checks the sorting as well as the content.
    static std::vector<int> SegmentIDs(const TimeSegmentList& list) {
        std::vector<int> ids;
        for (auto& s : list) ids.push_back(s->segmentID);
        return ids;
    }
    static std::vector<int> QuestionIDs(const LogQuestionList& list) {
        std::vector<int> ids;
        for (auto& q : list) ids.push_back(q->questionID);
        return ids;
    }
};

const std::string kSegments = "段ID,段名称,触发时间(分钟),自动开始,备注\n";
const std::string kQuestions = "问题ID,所属段ID,问题文本,选项A,选项B,选项C,正确答案索引,反馈文本,时间消耗\n";

TEST_F(LogDataManagerTest, ExampleTablesLoadOnStartSortedAndLinked) {
    ASSERT_TRUE(CSVGenerator::GenerateAllConfigFiles(root.path()).ok());
    LogDataManager* m = Make();
    world.Step(0.1f);

    const TimeSegmentList& segments = *m->GetTimeTriggerSegments();
    EXPECT_EQ(SegmentIDs(segments), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(segments[1]->autoStart);
    EXPECT_EQ(segments[2]->segmentName, "开发进度检查");
    EXPECT_EQ(m->allQuestions->size(), 10u);
    EXPECT_EQ(QuestionIDs(m->GetQuestionsForSegment(1)), (std::vector<int>{101, 102}));
    const LogQuestionList first = m->GetQuestionsForSegment(1);
    // Question 101 has an entry in the correct-answer table, which replaces the indices of its own
    // row; 102 has none there and keeps 0 and 1.
    EXPECT_EQ(first[0]->correctOptionIndices, (std::vector<int>{0, 2})) << "from the correct-answer table";
    EXPECT_EQ(first[1]->correctOptionIndices, (std::vector<int>{0, 1})) << "kept from its own row";
    EXPECT_EQ(m->GetQuestionsForSegment(3)[0]->timeCost, 3);
    EXPECT_TRUE(m->GetQuestionsForSegment(99).empty());

    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"开始加载日志系统数据...", "数据关联完成",
                                                                   "日志数据加载完成: 5 个时间段, 10 个问题"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Missing segments and questions are errors, while a missing answer table is only noted, since
// questions carry indices of their own. Loading still runs to its closing message, and the list is
// empty rather than null.
TEST_F(LogDataManagerTest, MissingTablesLogAndTheSequenceGoesOn) {
    LogDataManager* m = Make(false);
    m->LoadAllData();
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"无法加载时间段数据: Data/TimeSegments.csv",
                                                                    "无法加载问题数据: Data/Questions.csv"}));
    EXPECT_TRUE(log.Contains("未找到正确答案配置文件，使用问题中的默认配置"));
    EXPECT_TRUE(log.Contains("日志数据加载完成: 0 个时间段, 0 个问题"));
    EXPECT_TRUE(m->timeSegments->empty());
}

TEST_F(LogDataManagerTest, WithoutCorrectAnswerTableQuestionsKeepTheirOwnIndices) {
    Write("Data/TimeSegments.csv", kSegments + "1,a,0,TRUE\n");
    // The indices "1-2" are split into 1 and 2. The row ends after the feedback text, without the
    // time cost column, and that must not cause a warning.
    Write("Data/Questions.csv", kQuestions + "11,1,q,x,y,z,1-2,f\n");
    LogDataManager* m = Make(false);
    m->LoadAllData();
    EXPECT_EQ(log.Count("未找到正确答案配置文件，使用问题中的默认配置"), 1);
    EXPECT_EQ((*m->timeSegments)[0]->questions[0]->correctOptionIndices, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 0u);
}

TEST_F(LogDataManagerTest, BadTableKeepsPreviousListAndReloadReplacesGoodOnes) {
    Write("Data/TimeSegments.csv", kSegments + "1,a,0,TRUE\n2,b,60,FALSE\n");
    Write("Data/Questions.csv", kQuestions + "11,1,q1,x,y,,0,f\n21,2,q2,x,y,,1,f\n");
    LogDataManager* m = Make(false);
    m->LoadAllData();
    // These copies share ownership with the manager, so they show later whether a reload swaps the
    // list or changes it in place.
    const auto oldSegments = m->timeSegments;
    const auto oldQuestion = (*oldSegments)[0]->questions[0];

    Write("Data/TimeSegments.csv", kSegments + "1,a,0,TRUE\n2,b,later,FALSE\n");
    // Question 11 moves from segment 1 to segment 2. Only this table is good, so the kept segments
    // have to be linked again: segment 1 ends up empty and segment 2 holds the new question.
    Write("Data/Questions.csv", kQuestions + "11,2,q1 new,x,y,,0,f\n");
    log.Clear();
    m->ReloadData();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"日志表 Data/TimeSegments.csv 第 3 行第 3 列 (触发时间(分钟)) 无法读取: "
                                       "\"later\" 不是整数，该表保持原内容"});
    EXPECT_EQ(m->timeSegments, oldSegments) << "the segment list is kept";
    EXPECT_TRUE((*oldSegments)[0]->questions.empty()) << "relinked to the new questions";
    EXPECT_EQ((*oldSegments)[1]->questions[0]->questionText, "q1 new");
    // The reload makes new question records instead of editing the old ones, so a holder of the
    // old record sees no change.
    EXPECT_EQ(oldQuestion->questionText, "q1") << "an old record held elsewhere stays as it was";

    // With a readable table the manager takes a new list object, and the old one keeps segments 1
    // and 2 for whoever still holds it.
    Write("Data/TimeSegments.csv", kSegments + "7,c,5,TRUE\n");
    m->ReloadData();
    EXPECT_NE(m->timeSegments, oldSegments);
    EXPECT_EQ(SegmentIDs(*oldSegments), (std::vector<int>{1, 2})) << "whoever holds the old list keeps it";
    EXPECT_EQ(SegmentIDs(*m->timeSegments), std::vector<int>{7});
}

TEST_F(LogDataManagerTest, DuplicateSegmentIDsLinkToTheFirstInTriggerOrder) {
    // Sorted by trigger time the order is early (30), other (60), late (90), so s[0] is the second
    // row of the file and s[2] the first. Questions for ID 3 go to "early", although "late" comes
    // first in the file.
    Write("Data/TimeSegments.csv", kSegments + "3,late,90,TRUE\n3,early,30,TRUE\n4,other,60,TRUE\n");
    Write("Data/Questions.csv", kQuestions + "31,3,q,x,y,,0,f\n41,4,q,x,y,,0,f\n51,5,orphan,x,y,,1,f\n");
    Write("Data/CorrectAnswers.csv",
          "问题ID,正确答案索引,是否为必选,得分权重\n51,0,FALSE,1.0\n31,1,FALSE,1.0\n99,0,FALSE,1.0\n");
    LogDataManager* m = Make(false);
    m->LoadAllData();
    const TimeSegmentList& s = *m->timeSegments;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]->segmentName, "early");
    EXPECT_EQ(QuestionIDs(s[0]->questions), std::vector<int>{31});
    EXPECT_TRUE(s[2]->questions.empty());
    EXPECT_EQ(s[0]->questions[0]->correctOptionIndices, std::vector<int>{1});
    EXPECT_EQ(QuestionIDs(m->GetQuestionsForSegment(3)), std::vector<int>{31});
    const std::vector<std::string> warnings{
        "时间段ID重复: 3，问题只关联到先触发的时间段 \"early\"，忽略 \"late\" (日志表 Data/TimeSegments.csv 第 2 行)",
        "问题 51 找不到对应的时间段 5 (日志表 Data/Questions.csv 第 4 行)",
        "正确答案 找不到对应的问题 99 (日志表 Data/CorrectAnswers.csv 第 4 行)"};
    EXPECT_EQ(log.Texts(LogLevel::Warning), warnings);
    std::vector<std::string> listed;
    // The same three problems are also kept as findings, with file and line in front of the text
    // instead of in brackets after it.
    for (const engine::ContentFinding& f : m->LoadProblems()) listed.push_back(f.Text());
    EXPECT_EQ(
        listed,
        (std::vector<std::string>{
            "Data/TimeSegments.csv:2: warning: 时间段ID重复: 3，问题只关联到先触发的时间段 \"early\"，忽略 \"late\"",
            "Data/Questions.csv:4: warning: 问题 51 找不到对应的时间段 5",
            "Data/CorrectAnswers.csv:4: warning: 正确答案 找不到对应的问题 99"}));
    // The orphan stays in the table list and keeps its own indices.
    EXPECT_EQ(m->allQuestions->back()->questionID, 51);
    // The answer table gives question 51 index 0, but its own 1 stays: it has no segment, and the
    // answer does not reach it.
    EXPECT_EQ(m->allQuestions->back()->correctOptionIndices, std::vector<int>{1});
}

TEST_F(LogDataManagerTest, StreamingAssetsReadOnlyTheSegmentTableOnALaterFrame) {
    Write("StreamingAssets/Data/TimeSegments.csv", kSegments + "1,流,0,TRUE\n");
    // This table is in place and readable, yet with the streaming source it is expected to be
    // reported as not loaded.
    Write("Data/Questions.csv", kQuestions + "11,1,q,x,y,,0,f\n");
    LogDataManager* m = Make(false);
    m->dataSource = LogDataManager::DataSource::StreamingAssets;
    m->LoadAllData();
    EXPECT_TRUE(m->timeSegments->empty()) << "the fetch completes later";
    world.Step(0.1f);
    world.Step(0.1f);
    ASSERT_EQ(m->timeSegments->size(), 1u);
    EXPECT_EQ((*m->timeSegments)[0]->segmentName, "流");
    EXPECT_TRUE(log.Contains("无法加载问题数据: Data/Questions.csv"));

    log.Clear();
    // From this source neither table loads here, hence two errors, and the segment fetched earlier
    // stays in the list.
    m->dataSource = LogDataManager::DataSource::TextAsset;
    m->LoadAllData();
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(m->timeSegments->size(), 1u);
}

// No frame runs between the two calls, so the second manager gives way while it is being added and
// the first remains the instance.
TEST_F(LogDataManagerTest, SecondInstanceDestroysItself) {
    LogDataManager* first = Make(false);
    LogDataManager* second = Make(false);
    EXPECT_EQ(LogDataManager::Instance(), first);
    EXPECT_TRUE(second->IsDestroyed());
}

}  // namespace

namespace {

TEST_F(LogDataManagerTest, GameContentTablesLoadCleanlyAndEveryQuestionIsAnswerable) {
    // Replaces the temporary root set by the constructor, and must happen before loading.
    engine::Resources::SetRoot(NIGHTJAM_SOURCE_DIR "/content");
    LogDataManager* m = Make(false);
    m->LoadAllData();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "every question has its segment, no ID repeats";

    const TimeSegmentList& segments = *m->timeSegments;
    ASSERT_GE(segments.size(), 2u);
    bool manual = false, automatic = false;
    // Counts questions reached through segments. Matching it against the full list below shows
    // that none is left without a segment and none is linked twice in place of another.
    std::size_t linked = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& s = *segments[i];
        (s.autoStart ? automatic : manual) = true;
        EXPECT_FALSE(s.questions.empty()) << s.segmentName;
        for (const auto& q : s.questions) {
            ++linked;
            EXPECT_FALSE(q->options.empty()) << q->questionID;
            // One usable index is enough: with three options, 0 and 5 together pass, while 5 alone
            // fails.
            bool answerable = false;
            for (int j : q->correctOptionIndices)
                answerable |= j >= 0 && static_cast<std::size_t>(j) < q->options.size();
            EXPECT_TRUE(answerable) << q->questionID;
        }
    }
    EXPECT_TRUE(manual && automatic);
    EXPECT_EQ(linked, m->allQuestions->size());
    // A later segment cuts the questions of the one before it short, so only the last one is asked whole: its
    // answers alone must carry the clock from its opening to the evening's end, or a player who has said and
    // answered everything would sit at 23:59 with nothing left to do.
    int lastCost = 0;
    // The list is sorted by trigger time, so back() is the segment that opens last.
    for (const auto& q : segments.back()->questions) lastCost += q->timeCost;
    EXPECT_GE(segments.back()->triggerTime + lastCost, TimeManager::MinutesPerGameDay);
    EXPECT_FALSE(m->correctAnswersDict.empty());
}

}  // namespace
