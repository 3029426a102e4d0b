/*
 * Drives a small scene through a host object, without a real window or input device, and checks
 * what clicks, drags and key presses do to it. A scene builder is registered before each test and
 * unregistered after it, so loading by name works only within a test. One test finds nodes by
 * slash-separated path and reads results back from labels, positions and a counter; the other
 * creates two hosts in turn to check what ends with a host and what repeats.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

using namespace engine;

namespace {

struct KeyWatcher : Component {
    int escapes = 0;
    void Update() override { escapes += Input::GetKeyDown(Key::Escape) ? 1 : 0; }
};

struct Dragger : Component {
    std::uint32_t PointerMask() const override { return kPointerDrag; }
    void OnDrag(const PointerEventData& e) override {
        // The delta is in screen pixels but the position is in canvas units, hence the division:
        // at scale 0.5, 100 pixels become 200 units.
        node()->rect.anchoredPosition += e.delta / UiLayout::ScaleFactor(node());
    }
};

void BuildScene() {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<KeyWatcher>();
    Node* b = Node::Create("Button", canvas);
    b->rect = RectTransform::TopLeft(100, 100, 200, 80);
    b->AddComponent<Image>();
    auto* button = b->AddComponent<Button>();
    Node* l = Node::Create("Label", b);
    auto* label = l->AddComponent<Text>("0");
    label->raycastTarget = false;
    // The label's text is itself the counter, so it has to start as a number: std::stoi throws on
    // text without one.
    button->onClick.Add([label] { label->SetText(std::to_string(std::stoi(label->text()) + 1)); });
    Node* covered = Node::Create("Covered", canvas);
    covered->rect = RectTransform::TopLeft(400, 100, 200, 80);
    covered->AddComponent<Image>();
    covered->AddComponent<Button>();
    Node* cover = Node::Create("Cover", canvas);
    // Spans x 380 to 680 and y 80 to 280, enclosing the covered button's 400 to 600 and 100 to
    // 180.
    cover->rect = RectTransform::TopLeft(380, 80, 300, 200);
    cover->AddComponent<Image>();
    Node* win = Node::Create("Window", canvas);
    win->rect = RectTransform::TopLeft(800, 100, 300, 200);
    win->AddComponent<Image>();
    win->AddComponent<Dragger>();
}

class TestHostTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::Register("HostTest", BuildScene); }
    void TearDown() override { SceneManager::Unregister("HostTest"); }
};

TEST_F(TestHostTest, DrivesASceneByPath) {
    TestHost host(HostOptions{.screenSize = {960, 540}});
    ASSERT_TRUE(host.LoadScene("HostTest"));
    EXPECT_FALSE(host.LoadScene("NoSuchScene"));
    host.Step();
    EXPECT_TRUE(host.Click("Canvas/Button"));
    EXPECT_TRUE(host.Click("Canvas/Button"));
    EXPECT_EQ(host.Label("Canvas/Button"), "2");
    EXPECT_FALSE(host.Click("Canvas/Covered")) << "another element covers it";
    EXPECT_FALSE(host.Click("Canvas/Missing"));

    // Half-size screen: 100 screen pixels are 200 canvas units.
    EXPECT_TRUE(host.Drag("Canvas/Window", {100, 0}));
    // The window starts at x 800, and 100 / 0.5 adds 200.
    EXPECT_FLOAT_EQ(host.Find("Canvas/Window")->rect.anchoredPosition.x, 1000);

    // The watcher counts Escape, so this also expects Back to arrive as Escape.
    host.PressKey(Key::Back);
    host.Step();
    EXPECT_EQ(host.Find("Canvas")->GetComponent<KeyWatcher>()->escapes, 1) << "pressed this frame only";
}

TEST_F(TestHostTest, TemporaryDataFolderSeededGeneratorAndCapturedLog) {
    std::string folder;
    int first = 0;
    {
        TestHost host;
        folder = host.dataFolder();
        ASSERT_TRUE(DataFolder::WriteText("probe.txt", "x"));
        // Has to stay the first draw under this host, as it is compared with the first draw under
        // the next.
        first = Random::Range(0, 1 << 30);
        Log::Info("captured line");
        EXPECT_TRUE(host.log().Contains("captured line"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the data folder goes with the host";
    TestHost again;
    EXPECT_EQ(Random::Range(0, 1 << 30), first) << "same seed, same draws";
}

}  // namespace
