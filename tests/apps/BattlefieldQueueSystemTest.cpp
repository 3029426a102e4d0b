/*
 * Drives a queue that moves one stage for each finished advertisement, from 10086 people down
 * through fractions of a person to its last unit, and checks its texts, clock, achievements and
 * closing transition. The fixture connects every element before the first step; WatchAd then
 * clicks the button and runs the host for the length of one advertisement. Counters and a list of
 * unlocked achievements, filled by event handlers, show how often something was announced. Nine
 * stages end the queue, after which a closing advertisement plays and the window goes dark. The
 * last two tests build their own host with parts left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/BattlefieldQueueSystem.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"
#include "story/AchievementSystem.h"

using engine::Color;
using engine::Node;

namespace {

constexpr Color kYellow = Color::FromBytes(255, 235, 4);
constexpr Color kGreen = Color::FromBytes(0, 255, 0);

// A queue window with every element, the clock and the achievements, as on the desktop.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The queue's elements are assigned within this batch, before the first step, so they
            // are in place when the queue starts.
            engine::BuildBatch batch;
            Node* managers = Node::Create("Managers");
            clock = managers->AddComponent<TimeManager>();
            managers->AddComponent<GameManager>();
            achievements = managers->AddComponent<AchievementSystem>();

            window = Node::Create("Window");
            window->AddComponent<engine::Canvas>();
            number = Node::Create("Number", window)->AddComponent<engine::Text>();
            status = Node::Create("Status", window)->AddComponent<engine::Text>();
            slider = Node::Create("Progress", window)->AddComponent<engine::Slider>();
            Node* buttonNode = Node::Create("WatchAd", window);
            buttonNode->rect = engine::RectTransform::TopLeft(0, 0, 200, 60);
            buttonNode->AddComponent<engine::Image>();
            button = buttonNode->AddComponent<engine::Button>();
            Node* videoNode = Node::Create("Video", window);
            videoNode->AddComponent<engine::Image>();
            video = videoNode->AddComponent<engine::VideoPlayer>();
            // Blank sprites are enough, since the tests look at whether the video plays and not at
            // what it shows.
            video->frames = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
            // Set to true on purpose: the start-up test expects the queue to have turned it off.
            video->isLooping = true;

            queue = Node::Create("Queue")->AddComponent<BattlefieldQueueSystem>();
            queue->queueWindow = window;
            queue->queueNumberText = number;
            queue->queueStatusText = status;
            queue->watchAdButton = button;
            queue->progressSlider = slider;
            queue->adVideoPlayer = video;
            queue->OnQueueFinished.Add([this] { ++finished; });
            queue->OnMicroStageReached.Add([this] { ++microReached; });
            achievements->OnAchievementUnlocked.Add(
                [this](const Achievement& a) { unlocked.push_back(a.achievementID); });
        }
        host.Step();
    }

    // Starts one advertisement and lets it run to its end.
    void WatchAd() {
        // The click starts the advertisement and the steps after it carry it to its end, where the
        // queue moves on. If the click is refused, only this helper is left and the test
        // continues.
        ASSERT_TRUE(host.Click("Window/WatchAd"));
        host.StepSeconds(queue->adVideoDuration);
    }
    int Unlocks(const std::string& id) const {
        // Counts every announcement, so an expected 1 also rules out a repeated unlock.
        int n = 0;
        for (const auto& u : unlocked) n += u == id ? 1 : 0;
        return n;
    }
    bool Logged(const char* line) { return host.log().Contains(line); }

    engine::TestHost host;
    TimeManager* clock = nullptr;
    AchievementSystem* achievements = nullptr;
    Node* window = nullptr;
    engine::Text* number = nullptr;
    engine::Text* status = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* button = nullptr;
    engine::VideoPlayer* video = nullptr;
    BattlefieldQueueSystem* queue = nullptr;
    int finished = 0;
    int microReached = 0;
    std::vector<std::string> unlocked;
};

TEST_F(QueueTest, StartShowsTheFullQueueWithTheAdvertisementHidden) {
    EXPECT_EQ(number->text(), "排队人数：10086");
    EXPECT_EQ(status->text(), "排队中，请耐心等待...");
    EXPECT_EQ(status->color, Color::White());
    // Progress is the share of the first number already gone: at the start 1 - 10086/10086 = 0.
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(video->node()->activeSelf());
    EXPECT_FALSE(video->isLooping);
    EXPECT_TRUE(Logged("战地排队系统初始化完成，初始排队人数：10086"));
}

TEST_F(QueueTest, EachAdvertisementShortensTheQueueThenTheUnitsFallBelowOnePerson) {
    struct Step {
        const char* count;
        const char* status;
        Color countColour;
        float progress;
    };
    // One row per advertisement. The first five lower the number, which is already 0 from the
    // second on, so rows 3 to 5 look alike while the stage still advances. Rows 6 to 8 show the
    // three units; row 9 keeps the last unit's text and starts the transition.
    const Step steps[] = {
        {"排队人数：86", "排队中，请耐心等待...", Color::White(), 1.0f - 86.0f / 10086.0f},
        {"排队人数：0", "即将进入游戏...", Color::White(), 1},
        {"排队人数：0", "即将进入游戏...", Color::White(), 1},
        {"排队人数：0", "即将进入游戏...", Color::White(), 1},
        {"排队人数：0", "即将进入游戏...", Color::White(), 1},
        {"排队人数剩余0.8个人", "加油，马上就可以游玩了！", kYellow, 1},
        {"排队人数剩余0.05个人", "加油，马上就可以游玩了！", kYellow, 1},
        {"排队人数剩余4个微生物", "加油，马上就可以游玩了！", kYellow, 1},
        {"排队人数剩余4个微生物", "加油，马上就可以游玩了！", kYellow, 1},
    };
    int ad = 0;
    for (const Step& s : steps) {
        ++ad;
        SCOPED_TRACE("advertisement " + std::to_string(ad));
        WatchAd();
        EXPECT_EQ(number->text(), s.count);
        EXPECT_EQ(number->color, s.countColour);
        EXPECT_EQ(status->text(), s.status);
        // Compared with a tolerance because the first value, 1 - 86/10086, is a rounded fraction
        // of about 0.9915.
        EXPECT_NEAR(slider->value(), s.progress, 1e-6);
        // Five minutes for each advertisement, so 45 after the ninth.
        EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 5.0f * static_cast<float>(ad));
        EXPECT_EQ(queue->HasTransitioned(), ad == 9);
        // Unlocked as the second unit appears, at the seventh advertisement, and still counted
        // once after that.
        EXPECT_EQ(Unlocks("battlefield_pdd"), ad >= 7 ? 1 : 0);
        // Reported on entering the unit stage at the sixth advertisement and not again for the
        // later units.
        EXPECT_EQ(microReached, ad >= 6 ? 1 : 0);
        EXPECT_TRUE(host.log().Contains(std::string("排队人数更新：") + s.count));
    }
    EXPECT_EQ(status->color, kGreen);
    EXPECT_TRUE(Logged("进入微生物阶段！"));
    EXPECT_TRUE(Logged("达到最终微生物阶段，准备转场"));
    // The unit index ends at 3, one past the last of the three units (0, 1, 2); going past the end
    // is what starts the transition.
    EXPECT_EQ(queue->GetQueueStatus(), "当前人数: 0, 递减阶段: 5, 微生物阶段: True (3), 已转场: True");
}

TEST_F(QueueTest, TheFifthAdvertisementEarnsAdWatcherAsItStarts) {
    for (int i = 0; i < 4; ++i) WatchAd();
    EXPECT_EQ(Unlocks("ad_watcher"), 0);
    // Clicked without running the time on, so whatever follows has happened at the start of the
    // fifth advertisement.
    ASSERT_TRUE(host.Click("Window/WatchAd"));
    EXPECT_TRUE(queue->IsPlayingAd());
    EXPECT_EQ(Unlocks("ad_watcher"), 1);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 25.0f) << "the time is spent when the advertisement starts";
}

TEST_F(QueueTest, TheButtonDoesNothingWhileAnAdvertisementRuns) {
    ASSERT_TRUE(host.Click("Window/WatchAd"));
    EXPECT_TRUE(video->node()->activeSelf());
    EXPECT_TRUE(video->isPlaying());
    EXPECT_FALSE(button->interactable);
    host.StepSeconds(5);
    // The click still lands on the disabled button and reports true, so its result says nothing
    // about whether an advertisement began; the count below does.
    EXPECT_TRUE(host.Click("Window/WatchAd"));
    button->onClick.Invoke();  // even a click that reaches the handler is refused
    EXPECT_EQ(queue->GetAdWatchCount(), 1);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 5.0f);

    // Together with the five seconds above this makes twenty, enough for the advertisement to end.
    // These are fixed numbers, so a longer `adVideoDuration` would need them raised.
    host.StepSeconds(15);
    EXPECT_EQ(number->text(), "排队人数：86");
    EXPECT_FALSE(video->node()->activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(queue->IsPlayingAd());
}

TEST_F(QueueTest, AfterTheLastUnitTheVideoPlaysOnceMoreThenTheWindowBlacksOut) {
    // The ninth one ends inside the helper, and the closing advertisement has already begun when
    // it returns.
    for (int i = 0; i < 9; ++i) WatchAd();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(video->node()->activeSelf()) << "the closing advertisement";
    EXPECT_TRUE(video->isPlaying());
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(Logged("开始转场到第二幕..."));

    // Calls the handler directly, since the button no longer takes clicks, to show that the queue
    // itself refuses.
    button->onClick.Invoke();
    EXPECT_EQ(queue->GetAdWatchCount(), 9) << "the queue is over";

    // Stops one second short and then adds it, which pins the blackout to the end of the closing
    // advertisement.
    host.StepSeconds(queue->adVideoDuration - 1);
    EXPECT_TRUE(window->activeSelf());
    host.StepSeconds(1);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logged("屏幕黑屏，准备进入第二幕..."));
    EXPECT_TRUE(Logged("战地排队完成，进入第二幕"));
    // The finish event comes with the blackout, but this last line follows only within the next
    // two seconds.
    EXPECT_FALSE(Logged("正式转场到第二幕！"));
    host.StepSeconds(2);
    EXPECT_EQ(host.log().Count("正式转场到第二幕！"), 1);
    // A long wait shows that the finish is not announced again.
    host.StepSeconds(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(QueueTest, ResetAfterTheUnitStageStartsOverButKeepsTheCount) {
    // Seven advertisements reach the second unit, so the reset has to undo both the lowered number
    // and the unit stage.
    for (int i = 0; i < 7; ++i) WatchAd();
    queue->ResetQueueSystem();
    EXPECT_EQ(number->text(), "排队人数：10086");
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(queue->GetQueueStatus(), "当前人数: 10086, 递减阶段: 0, 微生物阶段: False (0), 已转场: False");
    WatchAd();
    // Seven before the reset and one after it: the count of watched advertisements survives, while
    // the number falls from 10086 to 86 as on a first run.
    EXPECT_EQ(queue->GetAdWatchCount(), 8);
    EXPECT_EQ(number->text(), "排队人数：86");
    EXPECT_EQ(Unlocks("ad_watcher"), 1);
}

TEST_F(QueueTest, ResetDuringAnAdvertisementAbandonsIt) {
    ASSERT_TRUE(host.Click("Window/WatchAd"));
    host.StepSeconds(5);
    queue->ResetQueueSystem();
    EXPECT_FALSE(video->node()->activeSelf());
    EXPECT_TRUE(button->interactable);
    // Runs past the moment when the abandoned advertisement would have ended; a timer left running
    // would lower the number here.
    host.StepSeconds(20);
    EXPECT_EQ(number->text(), "排队人数：10086") << "the abandoned advertisement reduces nothing";
    WatchAd();
    EXPECT_EQ(number->text(), "排队人数：86");
}

TEST_F(QueueTest, ManualStepsCostNoTimeAndNoAdvertisement) {
    queue->ManualReduceQueue();
    EXPECT_EQ(number->text(), "排队人数：86");
    EXPECT_EQ(queue->GetAdWatchCount(), 0);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimeInMinutes(), 0.0f);
    ASSERT_TRUE(host.Click("Window/WatchAd"));
    queue->ManualReduceQueue();  // refused while the advertisement runs
    // An accepted step would have shown 0.
    EXPECT_EQ(number->text(), "排队人数：86");
}

TEST_F(QueueTest, OpenAndCloseShowAndHideTheWindow) {
    // The window is visible from the start, so closing comes first and opening then has something
    // to change.
    queue->CloseQueueWindow();
    EXPECT_FALSE(window->activeSelf());
    queue->OpenQueueWindow();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(Logged("关闭战地排队窗口"));
    EXPECT_TRUE(Logged("打开战地排队窗口"));
}

// Without a clock or achievements, and with a still picture: the picture is the advertisement.
TEST(QueueAlone, PreviewImageTakesThePlaceOfTheVideo) {
    engine::TestHost host;
    BattlefieldQueueSystem* queue = nullptr;
    engine::Image* preview = nullptr;
    engine::VideoPlayer* video = nullptr;
    engine::Button* button = nullptr;
    {
        engine::BuildBatch batch;
        preview = Node::Create("Preview")->AddComponent<engine::Image>();
        video = Node::Create("Video")->AddComponent<engine::VideoPlayer>();
        // The video could play, so the checks below show that the picture is preferred to it, not
        // merely used for want of a video.
        video->frames = {std::make_shared<engine::Sprite>()};
        button = Node::Create("Button")->AddComponent<engine::Button>();
        queue = Node::Create("Queue")->AddComponent<BattlefieldQueueSystem>();
        queue->adPreviewImage = preview;
        queue->adVideoPlayer = video;
        queue->watchAdButton = button;
    }
    host.Step();
    EXPECT_FALSE(preview->node()->activeSelf());
    // There is no canvas to click on here, so the handler is called directly.
    button->onClick.Invoke();
    EXPECT_TRUE(preview->node()->activeSelf());
    EXPECT_FALSE(video->node()->activeSelf());
    EXPECT_FALSE(video->isPlaying());
    host.StepSeconds(queue->adVideoDuration);
    EXPECT_FALSE(preview->node()->activeSelf());
    EXPECT_EQ(queue->GetCurrentQueueNumber(), 86);
    EXPECT_EQ(queue->GetAdWatchCount(), 1);
}

// Without any of its elements, clock or achievements the queue still runs to its end.
TEST(QueueAlone, RunsWithoutAnyOfItsParts) {
    engine::TestHost host;
    BattlefieldQueueSystem* queue = nullptr;
    {
        engine::BuildBatch batch;
        queue = Node::Create("Queue")->AddComponent<BattlefieldQueueSystem>();
        // With no units the stage has nothing to step through: five steps lower the number, the
        // sixth enters the unit stage and the seventh already passes its end, where three units
        // need nine.
        queue->microOrganisms.clear();
    }
    host.Step();
    int finished = 0;
    queue->OnQueueFinished.Add([&] { ++finished; });
    for (int i = 0; i < 6; ++i) queue->ManualReduceQueue();
    EXPECT_TRUE(queue->IsInMicroStage());
    EXPECT_TRUE(host.log().Contains("排队人数更新：排队人数剩余")) << "no units: none is shown";
    queue->ManualReduceQueue();
    EXPECT_TRUE(queue->HasTransitioned());
    // Covers the closing advertisement, which takes its full time even with no video, and the two
    // seconds before the last line.
    host.StepSeconds(queue->adVideoDuration + 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(host.log().Count("正式转场到第二幕！"), 1);
}

}  // namespace
