#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Records where a keyboard drag went, as a card on a board would.
struct Card : Component {
    std::vector<std::string> log;
    Vector2 droppedAt;
    std::uint32_t PointerMask() const override { return kPointerBeginDrag | kPointerDrag | kPointerEndDrag; }
    void OnBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(const PointerEventData& e) override {
        log.push_back("end");
        droppedAt = e.position;
    }
};

// 960x540 screen, scale 0.5: canvas units are twice the screen pixels.
class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        Canvas::SetScreenSize({960, 540});
        world.routeInput = [this] { events.RouteInput(); };
        world.layoutAndDraw = [this] { UiSystem::LayoutAll(world); };
        root = Node::Create("canvas");
        root->AddComponent<Canvas>();
    }
    ~FocusTest() override { Canvas::SetScreenSize(Canvas::kReferenceResolution); }

    Button* MakeButton(Node* parent, const char* name, float x, float y, float w = 200, float h = 80) {
        Node* n = parent->CreateChild(name);
        n->rect = RectTransform::TopLeft(x, y, w, h);
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks.emplace_back(name); });
        return b;
    }
    Node* Panel(Node* parent, const char* name, float x, float y, float w, float h) {
        Node* n = parent->CreateChild(name);
        n->rect = RectTransform::TopLeft(x, y, w, h);
        n->AddComponent<Image>();
        return n;
    }
    void Frame() { world.Step(1.0f / 60); }
    // A press in one frame, its release in the next; modifiers held around it.
    void Press(Key key, const std::vector<Key>& held = {}) {
        for (Key h : held) events.Queue().KeyDown(h);
        events.Queue().KeyDown(key);
        Frame();
        events.Queue().KeyUp(key);
        for (Key h : held) events.Queue().KeyUp(h);
        Frame();
    }
    // The press's own frame, to see what the screen would still read.
    void PressOnly(Key key) {
        events.Queue().KeyDown(key);
        Frame();
    }
    std::string Focused() {
        Node* n = events.Focus().Focused();
        return n ? n->name : "";
    }

    World world;
    EventSystem events;
    Node* root = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, TabGoesInReadingOrderOverWhatCanBeClickedAndEnterClicks) {
    MakeButton(root, "right", 600, 100);
    MakeButton(root, "left", 100, 100);
    MakeButton(root, "below", 100, 400);
    MakeButton(root, "off", 400, 400)->interactable = false;
    MakeButton(root, "covered", 100, 700);
    Panel(root, "cover", 50, 650, 400, 200);  // drawn later, on top of "covered"
    Frame();

    // The first press only shows where the focus is.
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "left");
    EXPECT_TRUE(events.Focus().RingShown());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "right");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "below");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "left");  // round again: "off" and "covered" are never visited
    Press(Key::Tab, {Key::LeftShift});
    EXPECT_EQ(Focused(), "below");

    PressOnly(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));  // answered: the screen does not also read it
    Frame();
    Press(Key::Space);
    Press(Key::PadA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "below", "below"}));
}

TEST_F(FocusTest, ArrowsAndThePadGoToTheNearestElementThatWay) {
    // a b
    // c   d (d a little lower, further right)
    MakeButton(root, "a", 100, 100);
    MakeButton(root, "b", 500, 100);
    MakeButton(root, "c", 100, 400);
    MakeButton(root, "d", 900, 460);
    Frame();
    Press(Key::Down);  // shows the ring on "a"
    const std::vector<std::pair<Key, std::string>> steps = {
        {Key::Right, "b"}, {Key::Down, "c"},    {Key::Right, "d"},   {Key::Up, "b"},
        {Key::Up, "b"},    {Key::PadLeft, "a"}, {Key::PadDown, "c"}, {Key::Left, "c"},
    };
    for (const auto& [key, expected] : steps) {
        Press(key);
        EXPECT_EQ(Focused(), expected) << "after key " << static_cast<int>(key);
    }
}

TEST_F(FocusTest, AWindowInFrontTakesTheFocusAndGivesItBackWhenItCloses) {
    MakeButton(root, "desk1", 100, 900);
    MakeButton(root, "desk2", 400, 900);
    Node* window = Panel(root, "window", 500, 100, 800, 600);
    auto* scope = window->AddComponent<FocusScope>();
    Button* close = MakeButton(window, "close", 700, 10, 80, 60);
    close->onClick.Add([window] { window->SetActive(false); });
    scope->cancel = close;
    MakeButton(window, "ok", 100, 300);
    window->SetActive(false);
    Frame();
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "desk2");

    window->SetActive(true);
    for (int i = 0; i < 10; ++i) Frame();  // it is noticed within a few frames, without a key
    EXPECT_EQ(Focused(), "close");         // first in reading order
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "close");  // Tab stays inside the window

    // Esc is the window's close; the key does not go on to the screen.
    PressOnly(Key::Escape);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    events.Queue().KeyUp(Key::Escape);
    Frame();
    Frame();
    EXPECT_EQ(Focused(), "desk2");

    // With no window that closes, Esc is left to the screen (the pause menu).
    PressOnly(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame();
}

TEST_F(FocusTest, WindowKeysGoRoundTheWindowsAndRaiseThem) {
    MakeButton(root, "desk", 100, 900);
    int raised = 0;
    auto window = [&](const char* name, float x) {
        Node* w = Panel(root, name, x, 100, 500, 500);
        w->AddComponent<FocusScope>()->raise = [&raised, w] {
            ++raised;
            w->SetAsLastSibling();
        };
        MakeButton(w, (std::string(name) + "-ok").c_str(), 100, 100);
        return w;
    };
    window("w1", 100);
    window("w2", 1000);
    Frame();
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "w2-ok");  // the front window's
    Press(Key::Tab, {Key::LeftControl});
    EXPECT_EQ(Focused(), "desk");
    Press(Key::PadRightShoulder);
    EXPECT_EQ(Focused(), "w1-ok");
    EXPECT_EQ(root->child(root->childCount() - 1)->name, "w1");  // raised to the front
    Press(Key::Tab, {Key::LeftControl, Key::LeftShift});
    EXPECT_EQ(Focused(), "desk");
    EXPECT_EQ(raised, 1);

    // A window with tabs turns its tabs with the shoulder buttons instead.
    int tabs = 0;
    root->FindChild("w1")->GetComponent<FocusScope>()->cycleTabs = [&](int d) { tabs += d; };
    Press(Key::PadLeftShoulder);  // from the screen's group back to w2
    Press(Key::PadLeftShoulder);  // w1: now its tabs
    EXPECT_EQ(Focused(), "w1-ok");
    Press(Key::PadLeftShoulder);
    EXPECT_EQ(tabs, -1);
}

TEST_F(FocusTest, NumberKeysPickTheNthChoiceOfTheFrontList) {
    Node* list = Panel(root, "replies", 100, 100, 800, 600);
    list->AddComponent<NumberedChoices>();
    MakeButton(list, "second", 0, 200);
    MakeButton(list, "first", 0, 0);
    MakeButton(root, "elsewhere", 1200, 100);
    Frame();
    PressOnly(Key::Digit2);
    EXPECT_FALSE(Input::GetKeyDown(Key::Digit2));
    Frame();
    Press(Key::Digit1);
    Press(Key::Digit3);  // no third: nothing happens
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));
}

TEST_F(FocusTest, ACardIsDraggedByKeysFromAreaToArea) {
    Node* left = Panel(root, "left", 100, 100, 400, 800);
    Node* right = Panel(root, "right", 1000, 100, 400, 800);
    left->AddComponent<DropArea>();
    right->AddComponent<DropArea>();
    Node* cardNode = Panel(left, "card", 50, 50, 300, 150);
    cardNode->AddComponent<KeyboardDrag>();
    auto* card = cardNode->AddComponent<Card>();
    Frame();
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "card");
    Press(Key::Return);  // picked up: the focus goes over the areas, from the one it is in
    EXPECT_EQ(events.Focus().Picked(), cardNode);
    EXPECT_EQ(Focused(), "left");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "right");
    Press(Key::Return);
    EXPECT_EQ(card->log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_TRUE(UiLayout::ScreenRect(right).Contains(card->droppedAt));
    EXPECT_EQ(Focused(), "card");
    EXPECT_EQ(events.Focus().Picked(), nullptr);

    // Esc puts a picked card back without a drag.
    Press(Key::Return);
    Press(Key::Escape);
    EXPECT_EQ(card->log.size(), 3u);
    EXPECT_EQ(Focused(), "card");

    // A card that also opens something on a click keeps Enter for the click; M and the pad's X pick it up.
    auto* button = cardNode->AddComponent<Button>();
    int clicked = 0;
    button->onClick.Add([&] { ++clicked; });
    Press(Key::Return);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(events.Focus().Picked(), nullptr);
    Press(Key::PadX);
    EXPECT_EQ(events.Focus().Picked(), cardNode);
    Press(Key::Left);
    Press(Key::M);
    EXPECT_EQ(card->log.size(), 6u);
    EXPECT_TRUE(UiLayout::ScreenRect(left).Contains(card->droppedAt));
    EXPECT_EQ(clicked, 1);
}

TEST_F(FocusTest, ThePointerHidesTheRingAndTabGoesOnFromWhatItClicked) {
    MakeButton(root, "a", 100, 100);
    MakeButton(root, "b", 500, 100);
    MakeButton(root, "c", 900, 100);
    Frame();
    Press(Key::Tab);
    Frame();
    ASSERT_NE(World::Current()->PersistentRoot()->GetComponentInChildren<FocusRing>(), nullptr);
    EXPECT_TRUE(World::Current()->PersistentRoot()->GetComponentInChildren<FocusRing>()->IsShown());
    events.Queue().PointerDown({300, 90});  // "b" in screen pixels
    events.Queue().PointerUp({300, 90});
    Frame();
    EXPECT_FALSE(events.Focus().RingShown());
    EXPECT_FALSE(World::Current()->PersistentRoot()->GetComponentInChildren<FocusRing>()->IsShown());
    Press(Key::Tab);  // shows the ring where the click was
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "c");
}

TEST_F(FocusTest, ASliderTakesLeftAndRight) {
    Node* n = Panel(root, "volume", 100, 100, 600, 40);
    auto* slider = n->AddComponent<Slider>();
    slider->SetValue(0.5f);
    MakeButton(root, "below", 100, 400);
    Frame();
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "volume");
    Press(Key::Right);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5);
    Press(Key::PadLeft);
    Press(Key::PadLeft);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "below");
}

TEST_F(FocusTest, MovingDownALongListScrollsItAlong) {
    Node* view = Panel(root, "view", 100, 100, 600, 400);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    content->rect = RectTransform::TopLeft(0, 0, 600, 0);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->controlChildWidth = layout->controlChildHeight = false;
    content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = content;
    for (int i = 0; i < 12; ++i) MakeButton(content, ("e" + std::to_string(i)).c_str(), 0, 0, 600, 100);
    Frame();
    Press(Key::Down);
    EXPECT_EQ(Focused(), "e0");
    for (int i = 1; i < 12; ++i) {
        // An entry below the viewport comes into it: one press scrolls, the next moves on.
        for (int tries = 0; tries < 3 && Focused() != "e" + std::to_string(i); ++tries) Press(Key::Down);
        ASSERT_EQ(Focused(), "e" + std::to_string(i));
        const Rect port = UiLayout::ScreenRect(view);
        const Rect entry = UiLayout::ScreenRect(events.Focus().Focused());
        EXPECT_GE(entry.y, port.y - 0.5f);
        EXPECT_LE(entry.Bottom(), port.Bottom() + 0.5f);
    }
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.01f);
}

TEST_F(FocusTest, ThePadsButtonsAreTheKeysAndMarkThePadAsInUse) {
    Node* window = Panel(root, "window", 100, 100, 800, 600);
    auto* scope = window->AddComponent<FocusScope>();
    Button* close = MakeButton(window, "close", 10, 10);
    close->onClick.Add([window] { window->SetActive(false); });
    scope->cancel = close;
    Input::SetPadCount(1);
    Frame();
    EXPECT_FALSE(Input::UsingPad());
    Press(Key::PadB);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(Input::UsingPad());
    events.Queue().PointerDown({10, 10});
    Frame();
    EXPECT_FALSE(Input::UsingPad());
    Input::SetPadCount(0);
}

}  // namespace
