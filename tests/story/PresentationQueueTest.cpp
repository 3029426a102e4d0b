// The story's presentations one at a time: a lead-in dialog before the popup it
// introduces, a hint before the window it announces (which then comes to the
// front), the evening's end after every dialog and after the mail it follows.
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "story/PresentationQueue.h"

namespace {

// Plays story events against a real event manager and UI and checks when their dialogs, windows
// and scene changes take effect. A test hands BuildWithQueue its event table, triggers an event by
// id, then looks at which nodes are active, either straight after the call or after Confirm or a
// number of frames. Frames last 0.1 s, so frame counts stand for reading time. The inherited
// member queue is the BattlefieldQueue window; the component under test is presentations.
// BuildWithQueue has to run before anything else, because the node pointers are null until then.
class PresentationQueueTest : public StoryFixture {
protected:
    // The table goes in through the configure callback, while the managers are still being built.
    // The queue component and the mail window are added after that first frame, so one more frame
    // runs before the test acts. The mail starts hidden and is registered by name, so that an
    // OpenWindow step can target it.
    void BuildWithQueue(std::vector<std::shared_ptr<GameEvent>> table = {}) {
        Build([&](EventManager& e) { e.allEvents = std::move(table); });
        presentations = events->node()->AddComponent<PresentationQueue>();
        mail = engine::Node::Create("email_Novels10", dialog->parent());
        mail->SetActive(false);
        ui->RegisterWindow("email_Novels10", mail);
        Frames(1);
    }
    static std::shared_ptr<GameEvent> Manual(const char* id, std::vector<EventAction> steps) {
        auto e = std::make_shared<GameEvent>(id, id, EventTriggerType::Manual);
        e->actions = std::move(steps);
        return e;
    }
    // The player presses the dialog's confirm button.
    void Confirm() {
        // The dialog has to go first: Advance then finds the screen free and can present the next
        // step in the same call. Tests rely on this when they check the next window right after
        // Confirm, with no frame between.
        ui->DismissDialog();
        presentations->Advance();
    }

    PresentationQueue* presentations = nullptr;
    engine::Node* mail = nullptr;
};

TEST_F(PresentationQueueTest, TheLeadInDialogIsReadBeforeThePopupItIntroduces) {
    BuildWithQueue();
    // No table is passed, so main_god has to come from the events built in to the manager.
    events->ActivateEvent("main_god");
    events->TriggerEvent("main_god");
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(mainGod->activeSelf()) << "the popup waits for the dialog that leads in to it";
    Frames(30);
    EXPECT_FALSE(mainGod->activeSelf()) << "however long the player reads";
    Confirm();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(mainGod->activeSelf()) << "in the same frame as the dialog goes";
}

TEST_F(PresentationQueueTest, AHintAnnouncesItsWindowWhichComesToTheFrontWhenTheHintIsDismissed) {
    BuildWithQueue({Manual("pink", {{ActionType::ShowDialog, "", "屏幕上突然弹出一个粉色的窗口。", 0},
                                    {ActionType::OpenWindow, "BattlefieldQueue", "", 0}}),
                    Manual("next", {{ActionType::ShowDialog, "", "下一条", 0}})});
    // Something else stands in front of where the window opens.
    engine::Node::Create("OtherWindow", dialog->parent());
    events->TriggerEvent("pink");
    // Triggered while the first hint is still on screen, so its dialog has to line up behind both
    // steps of the first event.
    events->TriggerEvent("next");
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(queue->activeSelf()) << "the hint never covers the window it announces";
    Confirm();
    EXPECT_TRUE(queue->activeSelf());
    // Two siblings, the mail and OtherWindow, were created after this window, so it is last only
    // if opening it moved it.
    EXPECT_EQ(queue->GetSiblingIndex(), static_cast<int>(queue->parent()->children().size()) - 1)
        << "brought to the front";
    EXPECT_TRUE(dialog->activeSelf()) << "then the next dialog, in story order";
    EXPECT_TRUE(log.Contains("[对话框] 下一条"));
}

TEST_F(PresentationQueueTest, WithNothingOnScreenAStepTakesEffectInsideTheCall) {
    BuildWithQueue({Manual("open", {{ActionType::OpenWindow, "BattlefieldQueue", "", 0},
                                    {ActionType::OpenWindow, "email_Novels10", "", 0}})});
    // No frame runs between this call and the checks, so a queue that worked only on frame updates
    // would fail here.
    events->TriggerEvent("open");
    EXPECT_TRUE(queue->activeSelf());
    EXPECT_TRUE(mail->activeSelf()) << "windows that do not hold the screen do not wait for each other";
    EXPECT_TRUE(presentations->Pending().empty());
}

TEST_F(PresentationQueueTest, TheEveningsEndWaitsForItsDialogsAndForTheMailItFollowsButNotForEver) {
    BuildWithQueue({Manual("end", {{ActionType::ShowDialog, "", "零点了。", 0},
                                   {ActionType::OpenWindow, "email_Novels10", "", 0},
                                   {ActionType::ChangeScene, "SecondAct", "", 0}})});
    events->TriggerEvent("end");
    Frames(5);
    EXPECT_FALSE(mail->activeSelf());
    Confirm();
    EXPECT_TRUE(mail->activeSelf()) << "the dialog never covers the mail";
    // 50 frames of 0.1 s stay below the default reading time, which this test leaves unchanged.
    Frames(50);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "") << "5 s: the mail is still being read";
    // The node is switched off directly, without Advance, so the queue has to notice the closed
    // mail by itself during the next frames.
    mail->SetActive(false);  // read and closed
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
}

TEST_F(PresentationQueueTest, AMailLeftOpenHoldsTheEndOnlyForItsReadingTime) {
    BuildWithQueue({Manual(
        "end", {{ActionType::OpenWindow, "email_Novels10", "", 0}, {ActionType::ChangeScene, "SecondAct", "", 0}})});
    presentations->mailReadSeconds = 3;
    events->TriggerEvent("end");
    // 20 frames are 2 s, short of the 3 s limit; the 15 further ones below reach 3.5 s, half a
    // second past it.
    Frames(20);
    EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "SecondAct");
    Frames(15);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SecondAct");
}

TEST_F(PresentationQueueTest, AClosingStepDropsAnOpeningStillWaiting) {
    BuildWithQueue({Manual("later", {{ActionType::ShowDialog, "", "稍等", 0},
                                     {ActionType::OpenWindow, "BattlefieldQueue", "", 0},
                                     {ActionType::CloseWindow, "BattlefieldQueue", "", 0}})});
    // The dialog takes the screen first, so the opening is still waiting when the close for the
    // same window arrives.
    events->TriggerEvent("later");
    Confirm();
    EXPECT_FALSE(queue->activeSelf()) << "the story closed it before it could open";
}

// An ending scene that goes on to act 2 by itself: after a load, a change to it counts as made
// once the game stands in it or in act 2, and is made again from the desk.
TEST_F(PresentationQueueTest, ASceneChangeToAnEndingCountsAsMadeInTheScenesItLeadsTo) {
    BuildWithQueue({Manual("virus", {{ActionType::ChangeScene, "TestEnding", "", 0}})});
    EventManager::SceneLeadsTo("TestEnding", "SecondAct");
    SaveSystem::EventSaveData saved = events->GetSaveData();
    // The state is edited in the save instead of playing the event, which gives a completed event
    // whose scene change never happened in this run.
    for (auto& s : saved.eventStates)
        if (s.eventID == "virus") s.state = "Completed";
    events->LoadSaveData(&saved);
    EXPECT_EQ(events->SceneChangeNotMade("Desktop"), "TestEnding");
    EXPECT_EQ(events->SceneChangeNotMade("TestEnding"), "");
    EXPECT_EQ(events->SceneChangeNotMade("SecondAct"), "") << "an act-2 save does not go back to the ending";
}

}  // namespace
