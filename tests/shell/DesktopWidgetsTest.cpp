/*
 * Tests the desktop's small widgets on a scene built in code: dragging windows, quitting and a
 * list that opens at its end. The fixture registers the scene by name, each test creates its own
 * host, loads the scene and steps once so that the components can start, then acts through the
 * pointer or keys. The quit request is global state, so it is cleared after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/io/Application.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "shell/ScrollToBottom.h"
#include "shell/SimpleQuit.h"
#include "shell/WindowDrag.h"

using namespace engine;

namespace {

void BuildDesk() {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (const char* name : {"Back", "Front"}) {
        Node* w = Node::Create(name, canvas);
        // Back stands at x 100 and Front at x 1000, both 400 wide, so they do not overlap and a
        // drag meets the window it names.
        w->rect = RectTransform::TopLeft(name[0] == 'B' ? 100.f : 1000.f, 100, 400, 300);
        w->AddComponent<Image>();
        w->AddComponent<WindowDrag>();
    }
    Node* quit = Node::Create("Quit", canvas);
    quit->rect = RectTransform::TopLeft(1700, 900, 100, 60);
    quit->AddComponent<Image>();
    canvas->AddComponent<SimpleQuit>()->quitButton = quit->AddComponent<Button>();
    Node* list = Node::Create("List", canvas);
    list->rect = RectTransform::TopLeft(100, 500, 400, 200);
    Node* content = Node::Create("Content", list);
    // The content is 2000 high in a view of 200, so top and bottom are different positions and the
    // scrolling can be seen.
    content->rect = RectTransform::TopLeft(0, 0, 400, 2000);
    list->AddComponent<ScrollView>()->content = content;
    list->AddComponent<ScrollToBottom>();
}

class DesktopWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::Register("Desk", BuildDesk); }
    void TearDown() override {
        SceneManager::Unregister("Desk");
        Application::ResetQuit();
    }
};

TEST_F(DesktopWidgetsTest, WindowsDragByScreenDeltaOverScaleAndComeToTheFront) {
    TestHost host(HostOptions{.screenSize = {960, 540}});  // scale 0.5
    ASSERT_TRUE(host.LoadScene("Desk"));
    host.Step();
    EXPECT_TRUE(host.log().Contains("窗口拖拽组件初始化完成：Back"));
    ASSERT_TRUE(host.Drag("Canvas/Back", {50, 20}));
    Node* back = host.Find("Canvas/Back");
    // The pointer moves in screen pixels, the window in canvas units: 50 / 0.5 = 100 and 20 / 0.5
    // = 40, so (100, 100) becomes (200, 140).
    EXPECT_FLOAT_EQ(back->rect.anchoredPosition.x, 200);
    EXPECT_FLOAT_EQ(back->rect.anchoredPosition.y, 140);
    EXPECT_EQ(back->GetSiblingIndex(), back->parent()->childCount() - 1) << "a dragged window comes to the front";
    EXPECT_TRUE(host.log().Contains("开始拖拽窗口：Back"));

    // A taskbar tagged to stay in front stays above the window dragged next.
    Node* taskbar = Node::Create("Taskbar", host.Find("Canvas"));
    taskbar->tag = WindowDrag::kStaysInFrontTag;
    ASSERT_TRUE(host.Drag("Canvas/Front", {10, 10}));
    Node* front = host.Find("Canvas/Front");
    // The taskbar was added last and stays last; the dragged window goes directly below it and
    // above Back.
    EXPECT_EQ(front->GetSiblingIndex(), taskbar->GetSiblingIndex() - 1);
    EXPECT_GT(front->GetSiblingIndex(), back->GetSiblingIndex());
}

TEST_F(DesktopWidgetsTest, ADraggedWindowKeepsItsHandleOnTheDesktopAboveTheTaskbar) {
    TestHost host(HostOptions{.screenSize = {960, 540}});  // scale 0.5: 1920 x 1080 canvas units
    ASSERT_TRUE(host.LoadScene("Desk"));
    host.Step();
    Node* back = host.Find("Canvas/Back");
    back->GetComponent<WindowDrag>()->reservedBottom = 56;
    struct Case {
        Vector2 screenDelta;
        Vector2 position;
    };
    // The cases build on each other: each drag starts where the one before stopped. In the first,
    // 600 pixels are 1200 units down, which would give y 1300 and is held at 1080 - 56 - 300 =
    // 724.
    const Case cases[] = {
        {{0, 600}, {100, 1080 - 56 - 300}},  // down into the taskbar: stops on it
        {{-400, 0}, {0, 1080 - 56 - 300}},   // off the left edge
        {{2000, -2000}, {1920 - 400, 0}},    // up and right past both edges
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(host.Drag("Canvas/Back", c.screenDelta));
        EXPECT_EQ(back->rect.anchoredPosition, c.position) << c.screenDelta.x << "," << c.screenDelta.y;
    }
}

TEST_F(DesktopWidgetsTest, DragWithoutSurfaceIsRefused) {
    TestHost host;
    Node* loose = Node::Create("Loose");  // no canvas above it
    auto* drag = loose->AddComponent<WindowDrag>();
    host.Step();
    // The handler is called directly, since a node without a canvas gets no pointer events through
    // the host.
    drag->OnDrag(PointerEventData{});
    EXPECT_TRUE(host.log().Contains("拖拽组件未正确初始化！"));
    EXPECT_EQ(loose->rect.anchoredPosition, (Vector2{0, 0}));
}

TEST_F(DesktopWidgetsTest, QuitByButtonOrBackKeyAndScrollStartsAtTheBottom) {
    TestHost host;
    ASSERT_TRUE(host.LoadScene("Desk"));
    host.Step();
    // A normalized position of 0 is the bottom of the list, 1 the top.
    EXPECT_FLOAT_EQ(host.Find("Canvas/List")->GetComponent<ScrollView>()->verticalNormalizedPosition(), 0.0f);
    EXPECT_FALSE(Application::IsQuitRequested());
    host.PressKey(Key::Back);
    EXPECT_TRUE(Application::IsQuitRequested());
    // The request from the key is cleared, or the button's check below would pass without the
    // button doing anything.
    Application::ResetQuit();
    EXPECT_TRUE(host.Click("Canvas/Quit"));
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
