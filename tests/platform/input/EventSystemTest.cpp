/*
 * Checks how pointer and key events travel from a queue to the components under the pointer and to
 * the key state. Tests lay out boxes on a canvas, queue raw events and run a frame; the World then
 * calls the event system through its routeInput hook, and handlers on the hit nodes or their
 * parents are called. Handlers write to a shared log or move their node, and tests compare the
 * log, the positions or the list of hits. Event positions are screen points while boxes are in
 * canvas units, so a screen distance counts double on the canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiLayout.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Logs the pointer events named in its mask as "<node> <event>".
struct Probe : Component {
    explicit Probe(std::uint32_t m) : mask(m) {}
    std::uint32_t mask;
    PointerEventData last;
    std::uint32_t PointerMask() const override { return mask; }
    void Log(const char* what, const PointerEventData& e) {
        last = e;
        g_log.push_back(node()->name + " " + what);
    }
    void OnPointerEnter(const PointerEventData& e) override { Log("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Log("exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Log("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Log("begin", e); }
    void OnDrag(const PointerEventData& e) override { Log("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Log("end", e); }
};

// Moves its window by the pointer movement in canvas units, like a desktop window.
struct WindowDragger : Component {
    std::uint32_t PointerMask() const override { return kPointerBeginDrag | kPointerDrag; }
    // Last among its siblings means drawn in front of them, so a dragged window comes to the top.
    void OnBeginDrag(const PointerEventData&) override { node()->SetSiblingIndex(node()->parent()->childCount() - 1); }
    void OnDrag(const PointerEventData& e) override {
        // The delta is in screen pixels: at scale 0.5, 100 of them become 200 canvas units.
        node()->rect.anchoredPosition += e.delta / UiLayout::ScaleFactor(node());
    }
};

// Keeps its pivot under the pointer while dragged, like a card.
struct Follower : Component {
    std::uint32_t PointerMask() const override { return kPointerDrag | kPointerClick; }
    // Sets the place from the pointer's position rather than adding up deltas, so no error can
    // build up over many moves.
    void OnDrag(const PointerEventData& e) override {
        node()->rect.anchoredPosition = UiLayout::ScreenToAnchoredPosition(node(), e.position);
    }
};

// 960x540 screen, scale 0.5: screen point (x, y) is canvas (2x, 2y).
class EventSystemTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas is made, and the hook lets Step deliver whatever is
    // queued, so tests need not call RouteInput themselves.
    EventSystemTest() {
        g_log.clear();
        Canvas::SetScreenSize({960, 540});
        world.routeInput = [this] { events.RouteInput(); };
        root = Canvas_("canvas", 0);
    }
    // The screen size is static and would carry over into other tests, so it goes back to the
    // reference size.
    ~EventSystemTest() override { Canvas::SetScreenSize(Canvas::kReferenceResolution); }

    Node* Canvas_(const char* name, int order) {
        Node* n = Node::Create(name);
        n->AddComponent<Canvas>()->sortingOrder = order;
        return n;
    }
    // Box in canvas units with an image that takes hits.
    static Node* Box(Node* parent, const char* name, float x, float y, float w, float h) {
        Node* n = parent->CreateChild(name);
        n->rect = RectTransform::TopLeft(x, y, w, h);
        n->AddComponent<Image>();
        return n;
    }
    std::vector<std::string> Hits(Vector2 p) {
        std::vector<std::string> out;
        for (const RaycastHit& h : EventSystem::RaycastAll(p)) out.push_back(h.node->name);
        return out;
    }
    void Frame() { world.Step(1.0f / 60); }

    World world;
    EventSystem events;
    Node* root = nullptr;
};

TEST_F(EventSystemTest, RaycastListsEveryHitFrontToBack) {
    Box(root, "back", 0, 0, 1920, 1080);
    Node* window = Box(root, "window", 100, 100, 400, 400);
    Box(window, "button", 10, 10, 100, 100);
    Box(root, "later", 0, 0, 200, 200);
    Node* overlayCanvas = Canvas_("overlay", 5);
    Box(overlayCanvas, "tip", 0, 0, 200, 200);
    // A canvas created earlier but sorted lower still draws below.
    Node* under = Canvas_("under", -1);
    Box(under, "wallpaper", 0, 0, 1920, 1080);

    // Screen (60, 60) is canvas (120, 120), inside all six boxes. The canvas order counts first,
    // then later siblings cover earlier ones, and a child covers its parent.
    EXPECT_EQ(Hits({60, 60}), (std::vector<std::string>{"tip", "later", "button", "window", "back", "wallpaper"}));

    // Three different ways to drop out of the hits: an inactive node, a disabled canvas and an
    // image that is no raycast target.
    window->FindChild("button")->SetActive(false);
    overlayCanvas->GetComponent<Canvas>()->SetEnabled(false);
    root->FindChild("later")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Hits({60, 60}), (std::vector<std::string>{"window", "back", "wallpaper"}));

    // Pointer hits pass through a group that does not block them.
    window->AddComponent<OpacityGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Hits({60, 60}), (std::vector<std::string>{"back", "wallpaper"}));
}

TEST_F(EventSystemTest, ClippedElementsTakeNoHits) {
    Node* view = Box(root, "view", 0, 0, 200, 100);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    content->rect = RectTransform::TopLeft(0, 0, 200, 400);
    scroll->content = content;
    Box(content, "inside", 0, 0, 200, 50);
    Box(content, "outside", 0, 150, 200, 50);
    Frame();
    EXPECT_EQ(Hits({50, 10}), (std::vector<std::string>{"inside", "view"}));
    // Without clipping, "outside" would be hit here, as it spans 150 to 200.
    EXPECT_TRUE(Hits({50, 80}).empty());          // canvas y 160: below the viewport
    // The content is 300 taller than the viewport and 1 is the top, so 0.6 moves it up by 0.4 *
    // 300 = 120.
    scroll->SetVerticalNormalizedPosition(0.6f);  // content up by 120: "outside" at 30..80
    EXPECT_EQ(Hits({50, 25}), (std::vector<std::string>{"outside", "view"}));
    EXPECT_EQ(Hits({50, 5}), (std::vector<std::string>{"view"}));
}

TEST_F(EventSystemTest, ListEntriesAreHitDownToTheirChildrenWhereverTheListIsScrolled) {
    Node* view = Box(root, "view", 0, 0, 400, 200);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    content->rect = RectTransform::TopLeft(0, 0, 400, 2000);
    scroll->content = content;
    for (int i = 0; i < 20; ++i) {
        Node* entry = Box(content, "entry", 0, 100.0f * static_cast<float>(i), 400, 100);
        entry->name += std::to_string(i);
        Box(entry, "icon", 300, 25, 50, 50);
    }
    Box(root, "front", 0, 180, 100, 100);  // over the list's bottom-left corner
    Frame();
    EXPECT_EQ(Hits({160, 25}), (std::vector<std::string>{"icon", "entry0", "view"}));
    // Canvas (40, 190) lies in "front", in entry1 (100 to 200) and just inside the viewport's
    // lower edge at 200.
    EXPECT_EQ(Hits({20, 95}), (std::vector<std::string>{"front", "entry1", "view"}));
    // Content is 2000 high in a viewport of 200, so the bottom position moves it up by 1800, and
    // entry 18 lands at 0 to 100.
    scroll->SetVerticalNormalizedPosition(0);  // entries 18 and 19 in view
    EXPECT_EQ(Hits({160, 75}), (std::vector<std::string>{"icon", "entry19", "view"}));
    EXPECT_EQ(Hits({10, 10}), (std::vector<std::string>{"entry18", "view"}));
    EXPECT_EQ(Hits({160, 110}), (std::vector<std::string>{}));  // below the viewport
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
    Node* a = Box(root, "a", 0, 0, 100, 100);
    auto* probe = a->AddComponent<Probe>(kPointerDown | kPointerUp | kPointerClick);
    Node* label = Box(a, "label", 0, 0, 50, 50);  // no handler: the event goes up to `a`
    Node* b = Box(root, "b", 200, 0, 100, 100);
    b->AddComponent<Probe>(kPointerClick);

    events.Queue().PointerDown({10, 10});
    events.Queue().PointerUp({12, 12});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a down", "a up", "a click"}));
    // The press point is kept although the release came at (12, 12), and hovered names the node
    // hit, not the one that handled the event.
    EXPECT_EQ(probe->last.pressPosition, (Vector2{10, 10}));
    EXPECT_EQ(probe->last.hovered, label);

    g_log.clear();
    events.Queue().PointerDown({10, 10});
    Frame();
    // Screen x 110 is canvas 220, on b. The release still goes to a, which was pressed, and b gets
    // no click as the press was not on it.
    events.Queue().PointerMove({110, 10});
    events.Queue().PointerUp({110, 10});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a down", "a up"}));
}

TEST_F(EventSystemTest, ButtonClicksThroughTheQueue) {
    Node* n = Box(root, "ok", 100, 100, 200, 80);
    auto* button = n->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    const Rect r = UiLayout::ScreenRect(n);
    // Queue and ScreenRect both use screen units: the box becomes (50, 50, 100, 40) and its centre
    // (100, 70).
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    events.Queue().PointerDown(centre);
    events.Queue().PointerUp(centre);
    Frame();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    events.Queue().PointerDown(centre);
    events.Queue().PointerUp(centre);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheChainUnderThePointer) {
    Node* panel = Box(root, "panel", 0, 0, 400, 400);
    panel->AddComponent<Probe>(kPointerEnter | kPointerExit);
    Node* button = Box(panel, "button", 0, 0, 100, 100);
    button->AddComponent<Probe>(kPointerEnter | kPointerExit);

    events.Queue().PointerMove({150, 150});
    Frame();
    events.Queue().PointerMove({20, 20});  // onto the child: the panel stays entered
    Frame();
    // Leaving both at once exits the child before the parent.
    events.Queue().PointerMove({600, 20});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"panel enter", "button enter", "button exit", "panel exit"}));

    // Something appearing under a resting pointer is entered on the next frame.
    g_log.clear();
    Node* popup = Box(root, "popup", 1000, 0, 400, 400);
    popup->AddComponent<Probe>(kPointerEnter | kPointerExit);
    // No event is queued: the pointer still rests at canvas (1200, 40), inside the popup, so
    // hovering must be worked out without a move.
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"popup enter"}));
    events.Queue().PointerLeave();
    Frame();
    EXPECT_EQ(g_log.back(), "popup exit");
    EXPECT_FALSE(events.IsPointerOverElement());
}

TEST_F(EventSystemTest, WindowDraggedAtHalfScaleMovesTwiceTheScreenDistance) {
    Node* window = Box(root, "window", 100, 100, 400, 300);
    window->AddComponent<WindowDragger>();
    // Gives the window a later sibling, so that coming to the front changes its index from 0 to 1.
    Box(root, "other", 800, 800, 10, 10);
    // No click handler: the drag starts at the first pixel, so nothing is lost.
    events.Queue().PointerDown({100, 100});
    // The steps of 1, 29 and 70 pixels add up to 100, or 200 canvas units, taking x from 100 to
    // 300.
    for (float x : {101.0f, 130.0f, 200.0f}) {
        events.Queue().PointerMove({x, 100});
        Frame();
    }
    events.Queue().PointerUp({200, 100});
    Frame();
    EXPECT_EQ(window->rect.anchoredPosition, (Vector2{300, 100}));
    EXPECT_EQ(window->GetSiblingIndex(), 1);  // brought to the front
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdWhenAClickIsPossible) {
    Node* card = Box(root, "card", 0, 0, 200, 200);
    auto* probe = card->AddComponent<Probe>(kPointerClick | kPointerBeginDrag | kPointerDrag | kPointerEndDrag);
    events.Queue().PointerDown({10, 10});
    // Three pixels stay below the drag threshold, so this is still a click.
    events.Queue().PointerMove({13, 10});
    events.Queue().PointerUp({13, 10});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card click"}));

    g_log.clear();
    events.Queue().PointerDown({10, 10});
    events.Queue().PointerMove({13, 10});
    // Six pixels from the press are enough. The first delta covers them all, so the 3 pixels held
    // back earlier are not lost.
    events.Queue().PointerMove({16, 10});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card begin", "card drag"}));
    EXPECT_TRUE(events.IsDragging());
    EXPECT_EQ(probe->last.delta, (Vector2{6, 0}));  // the whole way from the press
    events.Queue().PointerMove({20, 12});
    Frame();
    EXPECT_EQ(probe->last.delta, (Vector2{4, 2}));
    events.Queue().PointerUp({20, 12});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card begin", "card drag", "card drag", "card end"}));
}

TEST_F(EventSystemTest, DraggedCardKeepsItsPivotUnderThePointer) {
    Node* board = Box(root, "board", 200, 200, 1000, 600);
    Node* card = board->CreateChild("card");
    card->rect = RectTransform::Centered(100, 150);
    card->AddComponent<Image>();
    card->AddComponent<Follower>();
    events.Queue().PointerDown({350, 250});  // the card's centre: canvas (700, 500)
    events.Queue().PointerMove({400, 330});
    Frame();
    const Rect r = UiLayout::ScreenRect(card);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 400);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, 330);
    // Screen (400, 330) is canvas (800, 660), which is (100, 160) from the board's centre at (700,
    // 500).
    EXPECT_EQ(card->rect.anchoredPosition, (Vector2{100, 160}));
}

TEST_F(EventSystemTest, DraggingAScrollViewFromAButtonCancelsTheClick) {
    Node* view = Box(root, "view", 0, 0, 400, 200);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    content->rect = RectTransform::TopLeft(0, 0, 400, 1000);
    scroll->content = content;
    Node* item = Box(content, "item", 0, 0, 400, 100);
    item->AddComponent<Probe>(kPointerDown | kPointerUp | kPointerClick);
    events.Queue().PointerDown({50, 40});
    events.Queue().PointerMove({50, 30});
    events.Queue().PointerMove({50, 20});
    // Released over the item, which has scrolled up by 40 along with the pointer, so only the drag
    // can explain the missing click.
    events.Queue().PointerUp({50, 20});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"item down", "item up"}));
    // 20 pixels upwards are 40 canvas units: the part before the drag began is included.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, -40);
}

TEST_F(EventSystemTest, KeysCountAsPressedOnlyInTheirFrame) {
    events.Queue().KeyDown(Key::Escape);
    events.Queue().KeyDown(Key::F5);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));  // the phone's back key is Escape
    EXPECT_TRUE(Input::GetKeyDown(Key::F5));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // With no new events, the press is over for GetKeyDown while GetKey still reports the key as
    // held.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    events.Queue().KeyDown(Key::Escape);  // system key repeat
    events.Queue().KeyUp(Key::F5);
    Frame();
    // A repeat for a key already held is not a new press.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::F5));
    EXPECT_FALSE(Input::GetKey(Key::F5));

    // Pressed and released within one frame: seen as pressed that frame.
    events.Queue().KeyDown(Key::Space);
    events.Queue().KeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

}  // namespace
