// The game's command line, and starting act 1 at a later minute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatMessageDisplay.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/io/TempFolder.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/Scenes.h"
#include "scenes/StartAtMinute.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

using scenes::LaunchOptions;

namespace {

// The scene's tree is searched first and the persistent one second, so a component found in the
// scene wins. Null comes back when neither tree holds a T, so callers assert on the pointer before
// using it.
template <class T>
T* FindInWorld(engine::TestHost& host) {
    if (T* t = host.world().SceneRoot()->GetComponentInChildren<T>()) return t;
    return host.world().PersistentRoot()->GetComponentInChildren<T>();
}

// The words are taken by value because the parser is handed writable char pointers, as main would
// get them. Those pointers aim into the strings of this copy, which lives until the return. The
// loop must go by reference: a pointer into a per-turn copy would dangle.
engine::Result<LaunchOptions> Parse(std::vector<std::string> words) {
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    return LaunchOptions::Parse(args);
}

// One good command line mixes the two spellings, "--name value" and "--name=value", and a table of
// bad ones follows.
TEST(LaunchOptionsTest, ReadsEachOptionAndRefusesBadValuesWithOneLine) {
    // The folder must outlive the parsing, since the option is checked against the disk: an
    // existing path is accepted, and a child that was never made is refused further down.
    engine::TempFolder folder;
    const auto ok =
        Parse({"--content", folder.path(), "--start-minute=45", "--writer", "--renderer", "software", "--help"});
    ASSERT_TRUE(ok) << ok.error();
    // The renderer choice is optional, with three states: software, gl or not given. An empty
    // optional equals neither true nor false, so these comparisons also fail when the option was
    // not read.
    EXPECT_EQ(ok.value().softwareRenderer, true);
    EXPECT_EQ(Parse({"--renderer=gl"}).value().softwareRenderer, false);
    EXPECT_FALSE(Parse({}).value().softwareRenderer.has_value()) << "the setting decides";
    EXPECT_EQ(ok.value().contentFolder, folder.path());
    EXPECT_EQ(ok.value().startMinute, 45);
    EXPECT_TRUE(ok.value().writer);
    EXPECT_TRUE(ok.value().help);
    EXPECT_FALSE(Parse({}).value().startMinute.has_value());
    EXPECT_FALSE(Parse({}).value().writer);

    // Each row pairs a command line with a piece its error must contain, mostly the offending
    // value or the rule it broke. A row needs at least one word, because the failure message
    // prints args[0].
    const struct {
        std::vector<std::string> args;
        const char* part;
    } bad[] = {
        {{"--start-minute", "-5"}, "'-5'"},
        {{"--start-minute", "12abc"}, "'12abc'"},
        {{"--start-minute", "99999"}, "0 to 2880"},
        {{"--start-minute"}, "needs a number"},
        {{"--content", folder / "missing"}, "is not a folder"},
        {{"--content="}, "needs a folder"},
        {{"--writer=yes"}, "takes no value"},
        {{"--renderer", "vulkan"}, "needs software or gl"},
        {{"--renderer"}, "needs software or gl"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const auto& b : bad) {
        const auto r = Parse(b.args);
        ASSERT_FALSE(r) << b.args[0];
        EXPECT_NE(r.error().find(b.part), std::string::npos) << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos);
    }
    EXPECT_NE(std::string(LaunchOptions::HelpText()).find("--start-minute N"), std::string::npos);
}

// A writer jumps to a late scene: what came before stands as seen, nothing of it piles up on the desk,
// and the evening goes on from there (here through the group files posted earlier, to act 2).
TEST(LaunchOptionsTest, StartingLateShowsWhatCameBeforeAsSeenAndPlaysOnFromThere) {
    scenes::RegisterAll();
    engine::TestHost host;
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    constexpr int kMinute = 90;
    // The component joins the loaded scene and gets its minute before any frame is stepped, so its
    // first update already sees 90.
    engine::Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = kMinute;
    host.StepSeconds(3);
    EXPECT_EQ(TimeManager::Instance()->GetCurrentTimeInMinutes(), static_cast<float>(kMinute));
    // The evening starts at 22:00, so minute 90 reads 23:30.
    EXPECT_EQ(host.Label("Canvas/Taskbar/Clock"), "1Day  23:30");

    // The story events before the minute are done, without their dialogs and windows.
    EventManager* story = EventManager::Instance();
    UIManager* ui = UIManager::Instance();
    EXPECT_FALSE(host.IsShown("Canvas/DialogPanel")) << "not even the opening hint of minute 0";
    EXPECT_EQ(ui->PendingDialogCount(), 0u);
    int seen = 0;
    // Events due at exactly minute 90 are skipped along with later ones, as are those not
    // triggered by time. A window that GetWindow does not find is passed over without failing.
    for (const auto& e : story->allEvents) {
        if (e->triggerType != EventTriggerType::TimeBased || e->triggerTime >= kMinute) continue;
        EXPECT_TRUE(story->IsEventCompleted(e->eventID)) << e->eventID;
        ++seen;
        for (const EventAction& a : e->actions)
            if (const engine::Node* w = a.actionType == ActionType::OpenWindow ? ui->GetWindow(a.targetID) : nullptr) {
                EXPECT_FALSE(w->activeInHierarchy()) << a.targetID << " of " << e->eventID;
            }
    }
    // Without a minimum count the loop above would pass even if it had matched no event.
    EXPECT_GE(seen, 5);
    EXPECT_TRUE(host.IsShown("Canvas/Taskbar/Queue")) << "the server queue waits on the taskbar";

    // The chat's earlier lines are history, at once, each reply group answered with its first option.
    auto* chat = FindInWorld<GroupChatSystem_TableBased>(host);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->IsWaitingForPlayerChoice());
    // One pending event is allowed, as something may be due at the minute itself; two or more
    // would be a backlog.
    EXPECT_FALSE(chat->PendingEvents().size() > 1) << "earlier events do not queue up to play";
    int files = 0, replies = 0;
    for (const auto& entry : chat->HistoryEntries()) {
        ASSERT_TRUE(entry && entry->activeSelf()) << "every earlier line shown at once";
        const auto* display = entry->GetComponent<ChatMessageDisplay>();
        if (display && display->isPlayerMessage) ++replies;
        if (entry->GetComponent<engine::Button>()) ++files;
    }
    EXPECT_GE(replies, 10);
    EXPECT_EQ(files, 3);
    // The fallback is the empty string, so a variable that was never set fails here.
    EXPECT_FALSE(story->GetGameVariable<std::string>("报名", "").empty()) << "a reply's variable is set";

    // The work log opens at the segment in force at the minute, asking its first question.
    const auto* log = FindInWorld<LogSystem_TableBased>(host);
    ASSERT_NE(log, nullptr);
    const auto& segments = *log->Segments();
    // The index must be checked before the cast: -1 would turn into a huge std::size_t and read
    // far outside the segments.
    ASSERT_GE(log->GetCurrentSegmentIndex(), 0);
    const auto& inForce = segments[static_cast<std::size_t>(log->GetCurrentSegmentIndex())];
    EXPECT_LE(inForce->triggerTime, kMinute);
    const auto next = static_cast<std::size_t>(log->GetCurrentSegmentIndex()) + 1;
    // The segment in force may be the last one, and then there is no later trigger time to
    // compare.
    if (next < segments.size()) {
        EXPECT_GT(segments[next]->triggerTime, kMinute);
    }
    EXPECT_EQ(log->IsAnswering(), inForce->autoStart);
    // A question on screen has already left the queue, so it is added back. With four questions
    // and autoStart, three queued plus one being asked make four; without autoStart all four are
    // still queued.
    EXPECT_EQ(log->QuestionQueue().size() + (log->IsAnswering() ? 1 : 0), inForce->questions.size())
        << "nothing of the segments before it is asked";

    // The files posted earlier still open, and lead on as in play.
    for (const auto& entry : chat->HistoryEntries())
        if (auto* button = entry->GetComponent<engine::Button>()) button->onClick.Invoke();
    // Up to 40 rounds of one second each. The click results are ignored because a given round may
    // show neither button, and the bound turns a stuck story into a failure below instead of an
    // endless loop.
    for (int i = 0; i < 40 && engine::SceneManager::GetActiveSceneName() != "SecondAct"; ++i) {
        host.Click("Canvas/DialogPanel/OK");
        host.Click("Canvas/Continue");  // the ending's moment, then its title card
        host.StepSeconds(1);
    }
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
}

// Past the evening's end only the ending is left: its moment, then act 2.
TEST(LaunchOptionsTest, StartingAfterTheEveningLeadsToActTwo) {
    scenes::RegisterAll();
    engine::TestHost host;
    ASSERT_TRUE(host.LoadScene(scenes::kDesktop));
    engine::Node::Create("StartAtMinute")->AddComponent<StartAtMinute>()->minute = 130;
    bool sawEnding = false;
    // Each round steps, looks at the scene and then clicks. Looking before the clicks matters,
    // since Continue may leave the ending, and sawEnding stays true once set.
    for (int i = 0; i < 30 && engine::SceneManager::GetActiveSceneName() != "SecondAct"; ++i) {
        host.StepSeconds(1);
        sawEnding = sawEnding || engine::SceneManager::GetActiveSceneName() == scenes::kMidnightEnding;
        host.Click("Canvas/DialogPanel/OK");
        host.Click("Canvas/Continue");
    }
    EXPECT_TRUE(sawEnding);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
}

}  // namespace
