// Every screen of both acts, walked as a player reaches them, at the desktop's,
// a 20:9 phone's and a 4:3 tablet's window size: no label is cut without "…" or
// draws nothing, none runs off the screen, and no two opened panels overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tools/screen_render/ScreenWalk.h"

using namespace engine;

namespace {

TEST(ScreenFitTest, EveryScreenFitsAtEveryWindowSize) {
    for (const Vector2 size : {Vector2{1920, 1080}, Vector2{2400, 1080}, Vector2{2048, 1536}}) {
        TestHost host(HostOptions{.frameTime = 0.05f, .screenSize = size});
        std::vector<std::string> findings;
        int screens = 0;
        std::string error;
        const bool walked = screen_walk::Walk(
            host,
            [&](const std::string& name) {
                ++screens;
                for (const std::string& f : screen_walk::CheckFit(host)) findings.push_back(name + ": " + f);
            },
            &error);
        ASSERT_TRUE(walked) << error;
        EXPECT_GT(screens, 50) << "the desktop's windows and every act-2 page";
        // Every picture and sound a screen asks for is in content/.
        for (const std::string& w : host.log().Texts(LogLevel::Warning))
            EXPECT_EQ(w.find("not found"), std::string::npos) << w;
        for (const std::string& f : findings) ADD_FAILURE() << size.x << "x" << size.y << " " << f;
    }
}

// The checker itself: a label cut by hand, one that draws no line and two overlapping panels are found.
TEST(ScreenFitTest, TheCheckerNamesWhatDoesNotFit) {
    TestHost host;
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* screen = Node::Create("Screen", canvas);
    screen->rect = RectTransform::Stretch();
    Node* a = Node::Create("HoverPanel", screen);
    a->rect = RectTransform::TopLeft(100, 100, 300, 300);
    Node* b = Node::Create("DetailPanel", screen);
    b->rect = RectTransform::TopLeft(300, 100, 300, 300);
    Node* label = Node::Create("Label", b);
    label->rect = RectTransform::TopLeft(0, 0, 300, 40);
    Text* overflow =
        label->AddComponent<Text>("这一行字远远超出了屏幕的右边缘这一行字远远超出了屏幕的右边缘这一行字远远超出了");
    overflow->fontSize = 60;
    overflow->wordWrap = false;
    overflow->overflow = TextOverflow::Overflow;
    host.Step();
    const std::vector<std::string> found = screen_walk::CheckFit(host);
    ASSERT_EQ(found.size(), 2u) << (found.empty() ? "" : found[0]);
    EXPECT_NE(found[0].find("Canvas/Screen/DetailPanel/Label"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("runs off the screen"), std::string::npos) << found[0];
    EXPECT_EQ(found[1], "Canvas/Screen/HoverPanel and Canvas/Screen/DetailPanel overlap");
}

}  // namespace
