/*
 * Pins down how rectangles are resolved and how layout groups and fitters set them, with expected
 * numbers that can be worked out by hand. The RectTest cases write anchors, pivots and scales and
 * read the result straight away, with no rebuild. The LayoutTest cases arrange children through
 * RebuildNow or a stepped frame and read them through the same UiLayout functions. World
 * rectangles are in canvas units and screen rectangles in pixels, half as large at the fixture's
 * scale of 0.5, and y grows downwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

class RectTest : public uitest::UiFixture {};

TEST_F(RectTest, CanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(UiLayout::WorldRect(root), (Rect{0, 0, 1920, 1080}));
    // The canvas node's own RectTransform does not matter.
    root->rect = RectTransform::TopLeft(300, 300, 10, 10);
    EXPECT_EQ(UiLayout::ScreenRect(root), (Rect{0, 0, 960, 540}));
    // A wider screen is limited by its height.
    Canvas::SetScreenSize({2560, 1080});
    // The width alone would allow 2560 / 1920 = 1.33, the height 1080 / 1080 = 1. The smaller
    // factor wins, so a full 1920 x 1080 still fits and the spare width becomes extra canvas.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(UiLayout::WorldRect(root), (Rect{0, 0, 2560, 1080}));
    // A factor set by hand replaces the computed one: 2560 / 2 = 1280 and 1080 / 2 = 540.
    canvas->SetScaleFactor(2);
    EXPECT_EQ(UiLayout::WorldRect(root), (Rect{0, 0, 1280, 540}));
}

// The size is the span between the anchors plus sizeDelta; the pivot sits at its own fraction of
// that span, moved by anchoredPosition. For the bottom-right case both anchors are at (500, 500),
// the move gives (490, 490), and pivot (1, 1) puts the 50 x 40 box up and left of it, at (440,
// 450).
TEST_F(RectTest, AnchorsPivotAndStretchResolveInsideTheParent) {
    Node* window = Box(root, "window", 100, 200, 400, 300);
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // canvas units
    };
    // On stretched anchors a negative sizeDelta is a margin: 400 - 20 = 380 wide, with 10 on
    // either side because the pivot is centred. Where both anchors are equal the span is 0 and
    // sizeDelta is the size itself.
    const Case cases[] = {
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 210, 380, 280}},
        {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}, {440, 450, 50, 40}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -30}, {100, 60}, {270, 290, 100, 60}},
        {"right half, top half", {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {300, 200, 200, 150}},
        {"top strip, pivot at its top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {100, 205, 400, 30}},
    };
    for (const Case& c : cases) {
        Node* n = window->CreateChild(c.what);
        n->rect.anchorMin = c.anchorMin;
        n->rect.anchorMax = c.anchorMax;
        n->rect.pivot = c.pivot;
        n->rect.anchoredPosition = c.position;
        n->rect.sizeDelta = c.size;
        EXPECT_EQ(UiLayout::WorldRect(n), c.expected) << c.what;
        const Rect s = UiLayout::ScreenRect(n);
        EXPECT_EQ(s, (Rect{c.expected.x / 2, c.expected.y / 2, c.expected.width / 2, c.expected.height / 2})) << c.what;
    }
}

TEST_F(RectTest, ScaleGrowsAboutThePivotAndReachesChildren) {
    Node* window = Box(root, "window", 100, 100, 200, 100);
    window->rect.pivot = {0.5f, 0.5f};
    window->rect.anchoredPosition = {200, 150};  // centre stays at (200, 150)
    window->rect.scale = {2, 2};
    // Doubled about (200, 150), the box reaches 200 to the left and 100 up, hence the corner at
    // (0, 50).
    EXPECT_EQ(UiLayout::WorldRect(window), (Rect{0, 50, 400, 200}));
    Node* child = Box(window, "child", 10, 10, 20, 20);
    // The child's offset is scaled along with its size: 0 + 10 * 2 = 20 and 50 + 10 * 2 = 70.
    EXPECT_EQ(UiLayout::WorldRect(child), (Rect{20, 70, 40, 40}));
}

TEST_F(RectTest, ScreenAndLocalPointsConvertAtScaleHalf) {
    Node* window = Box(root, "window", 100, 200, 400, 300);
    Node* centred = window->CreateChild("centred");
    centred->rect = RectTransform::Centered(100, 50);
    // Canvas (300, 350) is screen (150, 175): 200 and 150 units into the window,
    // which is exactly the centre of `centred` (its pivot).
    EXPECT_EQ(UiLayout::ScreenToLocal(window, {150, 175}), (Vector2{200, 150}));
    EXPECT_EQ(UiLayout::ScreenToLocal(centred, {150, 175}), (Vector2{0, 0}));
    // Local points are measured from the node's own pivot in canvas units, so ten pixels right and
    // five up become 20 and -10.
    EXPECT_EQ(UiLayout::ScreenToLocal(centred, {160, 170}), (Vector2{20, -10}));
    EXPECT_EQ(UiLayout::LocalToScreen(centred, {20, -10}), (Vector2{160, 170}));

    // Following the pointer: the pivot lands under the screen point.
    centred->rect.anchoredPosition = UiLayout::ScreenToAnchoredPosition(centred, {100, 120});
    const Rect r = UiLayout::ScreenRect(centred);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 100);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, 120);
}

TEST_F(RectTest, ReparentingCanKeepTheScreenRectangle) {
    Node* window = Box(root, "window", 100, 200, 400, 300);
    // The old parent shrinks its children and the new one does not, so keeping the position would
    // not be enough: the card is 300 x 200 inside the window but 150 x 100 on the canvas, and that
    // size has to survive the move.
    window->rect.scale = {0.5f, 0.5f};
    Node* card = window->CreateChild("card");
    card->rect = RectTransform::Stretch();
    card->rect.sizeDelta = {-100, -100};
    const Rect before = UiLayout::ScreenRect(card);
    // Stops here on failure, because comparing rectangles means nothing if the card has not moved.
    ASSERT_TRUE(UiLayout::SetParentKeepScreenRect(card, root));
    EXPECT_EQ(card->parent(), root);
    const Rect after = UiLayout::ScreenRect(card);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.width, before.width);
    EXPECT_FLOAT_EQ(after.height, before.height);
}

class LayoutTest : public uitest::UiFixture {
protected:
    Text* AddText(Node* parent, const char* name, const std::string& s, float w, float h) {
        Node* n = Box(parent, name, 0, 0, w, h);
        Text* t = n->AddComponent<Text>(s);
        t->fontSize = 20;  // headless: CJK 20 wide, ASCII 10, lines 24 apart
        return t;
    }
};

TEST_F(LayoutTest, VerticalGroupPlacesActiveChildrenWithPaddingSpacingAndAlignment) {
    Node* content = Box(root, "content", 0, 0, 200, 400);
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom. The four values differ, so a mixed-up side would show in the
    // positions.
    group->padding = {10, 20, 5, 15};
    group->spacing = 4;
    group->childAlignment = Alignment::UpperCenter;
    Node* a = Box(content, "a", 0, 0, 100, 30);
    // The inactive child and the one that ignores layout take neither room nor spacing, so b
    // follows a directly at 5 + 30 + 4 = 39.
    Box(content, "hidden", 0, 0, 100, 500)->SetActive(false);
    Box(content, "ignored", 7, 7, 100, 500)->AddComponent<LayoutElement>()->ignoreLayout = true;
    Node* b = Box(content, "b", 0, 0, 60, 50);

    LayoutRebuilder::RebuildNow(content);
    // Centred in the space between the paddings: 10 + (200 - 30 - width) / 2.
    EXPECT_EQ(UiLayout::WorldRect(a), (Rect{45, 5, 100, 30}));
    EXPECT_EQ(UiLayout::WorldRect(b), (Rect{65, 39, 60, 50}));
    EXPECT_EQ(UiLayout::WorldRect(content->FindChild("ignored")), (Rect{7, 7, 100, 500}));
    // Axis 1 is the vertical one. The preferred height of 104 comes from the children and does not
    // depend on the content's own 400.
    const LayoutSizes h = LayoutRebuilder::GetSizes(content, 1);
    EXPECT_FLOAT_EQ(h.preferred, 5 + 30 + 4 + 50 + 15);

    // A child that becomes active takes its place in the next layout pass.
    content->FindChild("hidden")->SetActive(true);
    world.layoutAndDraw = [&] { UiSystem::LayoutAll(world); };
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).y, 5 + 30 + 4 + 500 + 4);
}

TEST_F(LayoutTest, HorizontalGroupAlignsTheBlockOrSharesSpaceOut) {
    Node* row = Box(root, "row", 0, 0, 300, 100);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // The block is 50 + 10 + 70 = 130 wide and starts at 300 - 130 = 170. Vertically each child is
    // aligned by itself: 100 - 20 = 80 and 100 - 40 = 60.
    group->childAlignment = Alignment::LowerRight;
    Node* a = Box(row, "a", 0, 0, 50, 20);
    Node* b = Box(row, "b", 0, 0, 70, 40);
    LayoutRebuilder::RebuildNow(row);
    EXPECT_EQ(UiLayout::WorldRect(a), (Rect{170, 80, 50, 20}));
    EXPECT_EQ(UiLayout::WorldRect(b), (Rect{230, 60, 70, 40}));

    // Driven widths: preferred sizes plus an equal share of what is left.
    group->controlChildWidth = group->childForceExpandWidth = true;
    auto* aSize = a->AddComponent<LayoutElement>();
    auto* bSize = b->AddComponent<LayoutElement>();
    aSize->preferredWidth = 50;
    bSize->preferredWidth = 70;
    LayoutRebuilder::RebuildNow(row);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(a).x, 0);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(a).width, 135);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).x, 145);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).width, 155);

    // Too little room: children shrink from preferred towards their minimum.
    group->childForceExpandWidth = false;
    aSize->minWidth = 30;
    bSize->minWidth = 50;
    // Of the 40 between minimum and preferred only 110 - 90 = 20 are there, so each child gets
    // half of its own range: 30 + 10 and 50 + 10.
    row->rect.sizeDelta.x = 110;  // min total 90, preferred 130
    LayoutRebuilder::RebuildNow(row);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(a).width, 40);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).width, 60);
}

TEST_F(LayoutTest, DrivenTextWrapsAtTheGroupWidthAndFitterTakesTheHeightAtOnce) {
    Node* content = Box(root, "content", 0, 0, 200, 10);
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->controlChildWidth = group->controlChildHeight = true;
    content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    Text* long_ = AddText(content, "long", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 0, 0);
    Text* short_ = AddText(content, "short", "hello", 0, 0);

    // A wrapped text's height depends on its width, so this one call has to settle the widths
    // first, then count lines, then fit the content.
    LayoutRebuilder::RebuildNow(content);
    // 30 CJK characters of 20 at a width of 200: three lines.
    EXPECT_EQ(UiLayout::WorldRect(long_->node()), (Rect{0, 0, 200, 72}));
    // Without force-expand a driven child gets its preferred width, at most the room there is.
    EXPECT_EQ(UiLayout::WorldRect(short_->node()), (Rect{0, 72, 50, 24}));
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(content).height, 96);
    EXPECT_EQ(long_->Lines().size(), 3u);
}

TEST_F(LayoutTest, NestedFittersAreRightAfterOneRebuild) {
    // Chat-style entries: each entry fits its height around a self-sizing label.
    Node* content = Box(root, "content", 0, 0, 300, 10);
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 6;
    content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (const char* name : {"first", "second"}) {
        // The starting height of 1 is far from the result, so a stale size used on the way up
        // would show in the sums below.
        Node* entry = Box(content, name, 0, 0, 300, 1);
        auto* row = entry->AddComponent<HorizontalLayoutGroup>();
        row->padding = {10, 10, 5, 5};
        entry->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
        Text* label = AddText(entry, "label", "一二三四五六七八九十一二", 100, 1);
        label->node()->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    }
    // Heights go up from label to entry to content, then positions come down: the second entry
    // starts at 82 + 6 = 88, which needs the first entry's final height.
    LayoutRebuilder::RebuildNow(content);
    // Label: 12 characters, 5 a line -> 3 lines = 72; entry = 72 + 10.
    const Node* second = content->FindChild("second");
    EXPECT_EQ(UiLayout::WorldRect(second->FindChild("label")), (Rect{10, 88 + 5, 100, 72}));
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(second).height, 82);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(content).height, 82 + 6 + 82);
}

}  // namespace
