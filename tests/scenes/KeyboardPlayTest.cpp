// The whole game played with the keyboard only, as a player without a mouse
// would: the title, the evening into act 2, and one whole jam. Every press
// goes through the input queue; the test only reads where the focus is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jam/JamGameStateManager.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "scenes/DesktopScene.h"
#include "scenes/EndingScene.h"
#include "scenes/EpilogueScene.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"
#include "scenes/TitleScene.h"
#include "shell/TimeManager.h"

using namespace engine;

namespace {

constexpr const char* kKeysPrep = "Canvas/PreparationUI";
constexpr const char* kKeysBoard = "Canvas/ProductionUI/Board";

class KeyboardPlayTest : public ::testing::Test {
protected:
    void SetUp() override { scenes::RegisterAll(); }

    // A press and its release, with modifier keys held around it.
    void Press(Key key, const std::vector<Key>& held = {}) {
        for (Key h : held) host.events().Queue().KeyDown(h);
        host.events().Queue().KeyDown(key);
        host.Step();
        host.events().Queue().KeyUp(key);
        for (Key h : held) host.events().Queue().KeyUp(h);
        host.Step();
    }
    FocusManager& Focus() { return host.events().Focus(); }
    bool InFront(const Node* n) {
        for (Node* c : Focus().FrontCandidates())
            if (c == n) return true;
        return false;
    }
    // Moves the focus onto the element by Tab (Ctrl+Tab to reach another window) and presses `key` on it.
    // False when the keys cannot reach it.
    bool KeyTo(const std::string& path, Key key = Key::Return) {
        Node* target = host.Find(path);
        if (!target || !host.IsShown(path)) return false;
        for (int i = 0; i < 120; ++i) {
            if (Focus().Focused() == target && Focus().RingShown()) {
                const FocusRing* ring = World::Current()->PersistentRoot()->GetComponentInChildren<FocusRing>();
                EXPECT_TRUE(ring && ring->IsShown()) << "no ring on " << path;
                Press(key);
                return true;
            }
            if (InFront(target))
                Press(Key::Tab);
            else
                Press(Key::Tab, {Key::LeftControl});
        }
        ADD_FAILURE() << "the keys do not reach " << path;
        return false;
    }
    std::string Scene() const { return SceneManager::GetActiveSceneName(); }
    const Jam::JamGameStateManager* Jam() const { return World::FindInCurrent<Jam::JamGameStateManager>(); }
    void DismissEvent() {
        if (host.IsShown("Canvas/Overlay/EventPopup")) {
            Press(Key::Escape);  // "知道了" is the popup's close
            ASSERT_FALSE(host.IsShown("Canvas/Overlay/EventPopup"));
        }
    }

    void PlayEvening() {
        for (int round = 0; round < 500 && Scene() == scenes::kDesktop; ++round) {
            if (host.IsShown("Canvas/DialogPanel")) {
                // A dialog that opens in front takes the focus by itself.
                host.Step(8);
                ASSERT_EQ(Focus().Focused(), host.Find("Canvas/DialogPanel/OK"));
                Press(Key::Return);
                continue;
            }
            if (host.IsShown("Canvas/MainGodPopup")) {
                if (!KeyTo("Canvas/MainGodPopup/No") || host.IsShown("Canvas/MainGodPopup"))
                    KeyTo("Canvas/MainGodPopup/Yes");
                continue;
            }
            // What the story opens over the two windows closes with Esc when it is in front.
            bool closed = false;
            if (Node* canvas = host.Find("Canvas"))
                for (const auto& w : canvas->children())
                    if (w->activeSelf() && w->name != "ChatWindow" && w->name != "WorkLogWindow" &&
                        host.Find("Canvas/" + w->name + "/TitleBar/Close")) {
                        closed = KeyTo("Canvas/" + w->name + "/TitleBar/Close");
                        break;
                    }
            if (closed) continue;
            // The number keys answer the work log's question or the chat's.
            bool choices = host.IsShown("Canvas/ChatWindow/Body/Reply1");
            for (const char* option : {"OptionA", "OptionB", "OptionC", "OptionD"})
                choices = choices || host.IsShown(std::string("Canvas/WorkLogWindow/Body/") + option);
            if (choices)
                Press(Key::Digit1);
            else if (host.IsShown("Canvas/WorkLogWindow/Body/StartSegment"))
                KeyTo("Canvas/WorkLogWindow/Body/StartSegment");
            host.StepSeconds(2);
        }
    }

    TestHost host;
};

TEST_F(KeyboardPlayTest, TheEveningIntoActTwoAndAWholeJamByKeysOnly) {
    ASSERT_TRUE(host.LoadScene(scenes::kTitle));
    host.Step(3);
    ASSERT_TRUE(KeyTo("Canvas/NewGame"));
    host.StepSeconds(3);
    ASSERT_EQ(Scene(), scenes::kDesktop);

    PlayEvening();
    host.StepSeconds(2);
    ASSERT_EQ(Scene(), scenes::kMidnightEnding)
        << "stuck at minute " << TimeManager::Instance()->GetCurrentTimeInMinutes();
    for (int i = 0; i < 30 && Scene() != scenes::kSecondAct; ++i) {
        if (host.IsShown("Canvas/Continue")) KeyTo("Canvas/Continue");
        host.StepSeconds(1);
    }
    ASSERT_EQ(Scene(), scenes::kSecondAct);
    host.Step(3);

    // Preparation: a profession and a profile, an engine and two recruits, a direction.
    const auto P = [](const std::string& rest) { return std::string(kKeysPrep) + "/" + rest; };
    ASSERT_TRUE(KeyTo(P("ProfessionGroup/程序")));
    ASSERT_TRUE(KeyTo(P("ProfileGroup/Offers/ClassicProfileItem/确定_Button")));
    ASSERT_TRUE(KeyTo(P("TopBar/EndRound")));
    ASSERT_EQ(Jam()->GetCurrentRound(), 2);
    ASSERT_TRUE(KeyTo(P("EngineGroup/Godot")));
    ASSERT_TRUE(KeyTo(P("RecruitGroup/Offers/BoardRecruitCard")));
    ASSERT_TRUE(KeyTo(P("RecruitGroup/Offers/BoardRecruitCard")));
    ASSERT_TRUE(KeyTo(P("TopBar/EndRound")));
    ASSERT_EQ(Jam()->GetCurrentRound(), 3);
    ASSERT_TRUE(KeyTo(P("DirectionGroup/Offers/ClassicDirectionCard")));
    ASSERT_TRUE(KeyTo(P("TopBar/EndRound")));
    ASSERT_EQ(Jam()->GetCurrentPhase(), Jam::JamGamePhase::Production);
    host.Step(3);
    DismissEvent();

    // A card moved by keys: picked up, carried one column to the left, put down there.
    const std::string rest = std::string(kKeysBoard) + "/Columns/休息区";
    ASSERT_TRUE(KeyTo(rest + "/TeammateCard", Key::M));
    ASSERT_NE(Focus().Picked(), nullptr);
    Press(Key::Left);
    ASSERT_EQ(Focus().Focused(), host.Find(std::string(kKeysBoard) + "/Columns/运营区"));
    Press(Key::Return);
    host.Step(2);
    EXPECT_NE(host.Find(std::string(kKeysBoard) + "/Columns/运营区/TeammateCard"), nullptr);

    // The shop opens and closes by keys.
    ASSERT_TRUE(KeyTo(std::string(kKeysBoard) + "/TopBar/Shop"));
    ASSERT_TRUE(host.IsShown(std::string(kKeysBoard) + "/ShopPanel"));
    Press(Key::Escape);
    EXPECT_FALSE(host.IsShown(std::string(kKeysBoard) + "/ShopPanel"));

    for (int round = 1; round <= 21 && Jam()->GetCurrentPhase() == Jam::JamGamePhase::Production; ++round) {
        DismissEvent();
        ASSERT_TRUE(KeyTo(std::string(kKeysBoard) + "/TopBar/EndRound")) << "round " << round;
        host.Step(2);
    }
    ASSERT_EQ(Jam()->GetCurrentPhase(), Jam::JamGamePhase::WrapUp);
    host.Step(2);
    DismissEvent();
    for (int page = 0; page <= 6; ++page)
        ASSERT_TRUE(KeyTo("Canvas/WrapUpUI/WrapUp/Page" + std::to_string(page) + "/Next")) << "page " << page;
    host.Step(3);
    EXPECT_EQ(Scene(), scenes::kEpilogue);
}

}  // namespace
