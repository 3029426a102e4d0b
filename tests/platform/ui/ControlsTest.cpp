/*
 * Checks toggles, sliders, scroll views, buttons and animators by calling their handlers and
 * setters directly, then reading back values, rectangles and recorded callbacks. Nodes are built
 * under the fixture's root, whose canvas puts two canvas units on one screen pixel, so pointer
 * positions and drag deltas are half of the canvas figures. Scrolling tests start from one shared
 * view with eight rows and shift its content. Results are mostly read at once; where an effect
 * belongs to the frame pass, the test calls world.Step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"

using namespace engine;

namespace {

class ControlsTest : public uitest::UiFixture {};

TEST_F(ControlsTest, ToggleGroupKeepsOneOnAndTurnsTheOldOneOffFirst) {
    auto* group = root->AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> tabs;
    std::vector<Image*> checks;
    for (int i = 0; i < 3; ++i) {
        Node* n = Box(root, "tab", 0, 0, 10, 10, true);
        auto* t = n->AddComponent<Toggle>();
        checks.push_back(Box(n, "check", 0, 0, 5, 5)->AddComponent<Image>());
        t->graphic = checks.back();
        t->SetGroup(group);
        // i is captured by value because the loop variable is gone when the callbacks run; log is
        // shared by reference, so it shows the order of events across the three toggles.
        t->onValueChanged.Add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    tabs[1]->OnPointerClick({});
    EXPECT_EQ(log, (std::vector<std::string>{"0 on", "0 off", "1 on"}));
    EXPECT_FALSE(checks[0]->enabled());
    EXPECT_TRUE(checks[1]->enabled());

    // Refused changes have to be silent as well: a listener told of them would act on a state that
    // never came about.
    log.clear();
    tabs[1]->OnPointerClick({});  // the one on cannot be clicked off
    tabs[1]->SetIsOn(false);
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_TRUE(log.empty());

    group->allowSwitchOff = true;
    tabs[1]->OnPointerClick({});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"1 off"}));

    // With switching off allowed and no tab on, the group has no reason to refuse, so what keeps
    // this tab off is its own interactable flag.
    tabs[2]->interactable = false;
    tabs[2]->OnPointerClick({});
    EXPECT_FALSE(tabs[2]->isOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsThePointer) {
    Node* n = Box(root, "slider", 100, 100, 400, 40, true);
    auto* slider = n->AddComponent<Slider>();
    Node* handle = n->CreateChild("handle");
    handle->rect.sizeDelta = {20, 40};
    slider->handleRect = handle;
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

    // Values are rounded and clamped before they are compared: 3.6 becomes 4, 20 becomes 10 and -1
    // becomes 0. The last one, -5, also ends at 0, which is no change, so four calls give three
    // notifications.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    for (float v : {3.6f, 20.0f, -1.0f, -5.0f}) slider->SetValue(v);
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0}));
    EXPECT_FLOAT_EQ(handle->rect.anchorMin.x, 0);

    // The track is the handle's parent: canvas x 100..500 = screen 50..250.
    slider->wholeNumbers = false;
    slider->maxValue = 1;
    PointerEventData e;
    // Screen x 100 is (100 - 50) / 200 = 0.25 along the track; the press alone moves the value,
    // before a drag.
    e.position = {100, 60};
    slider->OnPointerDown(e);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(handle->rect.anchorMin.x, 0.25f);
    e.position = {900, 60};
    slider->OnDrag(e);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    // The direction changes how a place is turned into a value, not where the handle goes: a
    // quarter from the left now means 1 - 0.25 = 0.75, while the anchor stays at 0.25 under the
    // pointer.
    slider->direction = SliderDirection::RightToLeft;
    e.position = {100, 60};
    slider->OnDrag(e);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(handle->rect.anchorMin.x, 0.25f);
}

// A viewport 100 high over a content of eight rows of 50: two rows fill it, and the content can
// travel 400 - 100 = 300 units, the limit that the expected offsets come from.
class ScrollTest : public uitest::UiFixture {
protected:
    ScrollTest() {
        Node* viewNode = Box(root, "view", 100, 100, 200, 100, true);
        view = viewNode->AddComponent<ScrollView>();
        content = Box(viewNode, "content", 0, 0, 200, 400);
        view->content = content;
        for (int i = 0; i < 8; ++i)
            rows.push_back(Box(content, "row", 0, 50.0f * static_cast<float>(i), 200, 50, true));
    }
    // How far the content's top lies above the viewport's top, in canvas units. It uses resolved
    // rectangles, so it holds however the content was moved.
    float Offset() const { return UiLayout::WorldRect(view->node()).y - UiLayout::WorldRect(content).y; }
    ScrollView* view = nullptr;
    Node* content = nullptr;
    std::vector<Node*> rows;
};

TEST_F(ScrollTest, NormalisedPositionRunsFromTopToBottomAndIsClamped) {
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    // The offset is (1 - position) * 300, so 0 gives 300 and 0.5 gives 150; 7 is clamped to 1 and
    // gives 0.
    view->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 300);
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Offset(), 150);
    view->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(Offset(), 0);

    content->rect.anchoredPosition.y = -1000;  // pushed past the end by hand
    view->ClampContent();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(Offset(), 300);

    // Content smaller than the viewport stays at the top.
    content->rect.sizeDelta.y = 60;
    view->ClampContent();
    EXPECT_FLOAT_EQ(Offset(), 0);
    // A content of 60 in a viewport of 100 has no range to divide by, so the position is defined
    // as 1, the top.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, WheelAndDragMoveTheContentWithinBounds) {
    view->OnScroll({}, 1);  // already at the top
    EXPECT_FLOAT_EQ(Offset(), 0);
    // Negative wheel steps move towards the end, 40 units a step.
    view->OnScroll({}, -2);
    EXPECT_FLOAT_EQ(Offset(), 80);
    PointerEventData drag;
    drag.delta = {0, -50};  // screen pixels: 100 canvas units up
    view->OnDrag(drag);
    EXPECT_FLOAT_EQ(Offset(), 180);
    // This asks for 1000 units more on top of 180; the drag stops at 300 at once instead of
    // running past and coming back.
    drag.delta = {0, -500};
    view->OnDrag(drag);
    EXPECT_FLOAT_EQ(Offset(), 300);
}

TEST_F(ScrollTest, OnlyWhatIsInsideTheViewportIsDrawn) {
    // No frame is stepped in this test, so Start is called by hand; without the clip, rows below
    // the viewport would count as drawn.
    view->Start();  // the viewport gets its clip
    EXPECT_TRUE(UiVisibility::IsDrawn(rows[1]));
    EXPECT_FALSE(UiVisibility::IsDrawn(rows[2]));  // starts right at the viewport's bottom edge
    view->SetVerticalNormalizedPosition(0);
    EXPECT_FALSE(UiVisibility::IsDrawn(rows[1]));
    EXPECT_TRUE(UiVisibility::IsDrawn(rows[7]));
    rows[6]->AddComponent<OpacityGroup>()->alpha = 0.5f;
    // Order counts as well as membership: the parent comes before its children. The content node
    // draws nothing itself and is absent, and the opacity of 0.5 reaches row 6 but not its
    // sibling.
    std::vector<std::pair<const Node*, float>> drawn;
    for (const DrawItem& item : UiSystem::CollectDrawList()) drawn.emplace_back(item.node, item.alpha);
    EXPECT_EQ(drawn,
              (std::vector<std::pair<const Node*, float>>{{view->node(), 1.0f}, {rows[6], 0.5f}, {rows[7], 1.0f}}));

    rows[7]->SetActive(false);
    EXPECT_FALSE(UiVisibility::IsDrawn(rows[7]));
    auto* fade = rows[6]->GetComponent<OpacityGroup>();
    ASSERT_NE(fade, nullptr);
    fade->alpha = 0;
    EXPECT_FALSE(UiVisibility::IsDrawn(rows[6]));
    fade->alpha = 0.3f;
    EXPECT_TRUE(UiVisibility::IsDrawn(rows[6]));
    EXPECT_FALSE(UiVisibility::IsDrawn(Node::Create("not on a canvas")));
}

TEST_F(ScrollTest, EntriesWhollyOutsideTheViewportAreVisitedWithoutTheirChildren) {
    std::vector<Node*> marks;
    for (Node* row : rows) marks.push_back(Box(row, "mark", 0, 0, 20, 20, true));
    auto visited = [](const Node* n) {
        for (const UiNodeVisit& v : UiTraversal::DrawOrder())
            if (v.node == n) return true;
        return false;
    };
    auto marksVisited = [&] {
        std::vector<bool> out;
        for (Node* m : marks) out.push_back(visited(m));
        return out;
    };
    view->Start();
    // Row 2 starts on the viewport's bottom edge: touching is not apart.
    EXPECT_EQ(marksVisited(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    for (Node* row : rows) EXPECT_TRUE(visited(row)) << "an entry itself is always listed";
    // At offset 300, row 5 (250 to 300) touches the top edge and is entered, although its mark at
    // 250 to 270 lies wholly outside: the entry's rectangle decides, not the child's.
    view->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(marksVisited(), (std::vector<bool>{false, false, false, false, false, true, true, true}));

    // Without an enabled scroll view its content's children are plain nodes.
    view->SetEnabled(false);
    EXPECT_EQ(marksVisited(), std::vector<bool>(8, true));
    // Enabled again so that the last check depends on the clip alone.
    view->SetEnabled(true);
    // Without a clip nothing is outside.
    view->node()->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(marksVisited(), std::vector<bool>(8, true));
}

TEST_F(ScrollTest, TheFramePassKeepsEnabledViewsAndSlidersInPlace) {
    world.layoutAndDraw = [&] { UiSystem::LayoutAll(world); };
    Node* track = Box(root, "slider", 0, 300, 100, 10);
    auto* slider = track->AddComponent<Slider>();
    Node* fill = track->CreateChild("fill");
    slider->fillRect = fill;
    slider->SetValue(0.5f);

    content->rect.anchoredPosition.y = -1000;
    fill->rect.anchorMax.x = 0.9f;
    // Both components are disabled while their nodes are out of place, so the first frame has to
    // leave the wrong values alone and the second, after enabling, has to correct them.
    view->SetEnabled(false);
    slider->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Offset(), 1000) << "a disabled view was clamped";
    EXPECT_FLOAT_EQ(fill->rect.anchorMax.x, 0.9f) << "a disabled slider was updated";

    view->SetEnabled(true);
    slider->SetEnabled(true);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Offset(), 300);
    EXPECT_FLOAT_EQ(fill->rect.anchorMax.x, 0.5f);

    // A view in another world is that world's business.
    content->rect.anchoredPosition.y = -1000;
    {
        // The enabled views are listed in one place for all worlds, so LayoutAll has to pick those
        // of the world it is given; an empty world must leave the offset of 1000 as it is.
        World other;
        UiSystem::LayoutAll(other);
    }
    EXPECT_FLOAT_EQ(Offset(), 1000);

    Destroy(view->node());
    Destroy(track);
    world.Step(0.1f);
    world.Step(0.1f);  // nothing left to visit
    EXPECT_TRUE(ScrollView::EnabledViews().empty());
    EXPECT_TRUE(Slider::EnabledSliders().empty());
}

TEST_F(ControlsTest, ButtonTintFollowsStateAndGroupInteraction) {
    Node* n = Box(root, "button", 0, 0, 100, 40);
    Image* image = n->AddComponent<Image>();
    auto* button = n->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    image->color = Color::FromBytes(10, 20, 30);
    button->OnPointerEnter({});
    EXPECT_EQ(image->stateTint, button->colors.highlighted);
    button->OnPointerDown({});
    EXPECT_EQ(image->stateTint, button->colors.pressed);
    button->OnPointerUp({});
    button->OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->color, Color::FromBytes(10, 20, 30));  // the game's colour is untouched

    // A group above the button blocks it while the button's own flag stays as it was. The click is
    // refused at once; the tint is looked at after a frame.
    root->AddComponent<OpacityGroup>()->interactable = false;
    button->OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    world.Step(0.1f);
    EXPECT_EQ(image->stateTint, button->colors.disabled);
}

TEST_F(ControlsTest, AnimatorReportsOnlyRealChanges) {
    auto* anim = root->AddComponent<Animator>();
    std::vector<std::string> log;
    anim->onParameterChanged.Add([&](const std::string& name, bool v) { log.push_back(name + (v ? "=1" : "=0")); });
    EXPECT_FALSE(anim->GetBool("Blink"));
    // An unset parameter reads as false, so writing false is no change. Four calls leave two
    // entries.
    anim->SetBool("Blink", false);
    anim->SetBool("Blink", true);
    anim->SetBool("Blink", true);
    anim->SetBool("Blink", false);
    EXPECT_EQ(log, (std::vector<std::string>{"Blink=1", "Blink=0"}));
}

}  // namespace
