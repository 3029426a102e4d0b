// The per-frame layout only redoes what changed: a change made between frames
// ends where a layout of everything would, and a quiet frame enters nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Gives the tests a settled window with 40 entries and two readings of it: Rects as the last frame
// left it, and RectsAfterFullLayout once the whole tree has been marked dirty. A difference
// between the two means that a partial pass missed a node. The constructor ends with two frames so
// that work left over from building is not counted in a test.
class IncrementalLayoutTest : public uitest::UiFixture {
protected:
    IncrementalLayoutTest() {
        world.layoutAndDraw = [this] { UiSystem::LayoutAll(world); };
        // A chat window: a stretched list whose entries are rows of an avatar
        // and a column of a name and a wrapped line, every level fitted.
        window = Box(root, "window", 40, 40, 600, 900);
        content = window->CreateChild("content");
        // Anchored along the parent's top edge from side to side: the width follows the window and
        // the height is left to the fitter. With the pivot at the top, the list grows downwards
        // and its first entry stays put.
        RectTransform r = RectTransform::Stretch();
        r.anchorMax = {1, 0};
        r.pivot = {0.5f, 0};
        content->rect = r;
        auto* list = content->AddComponent<VerticalLayoutGroup>();
        list->padding = {14, 14, 14, 14};
        list->spacing = 10;
        list->controlChildWidth = list->controlChildHeight = true;
        list->childForceExpandWidth = true;
        content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 40; ++i) AddEntry(content, "entry" + std::to_string(i), Line(i));
        Frames(2);
    }

    // Repeats four texts by index, which must not be negative. The second has 30 characters, 600
    // units at size 20, and so takes three lines at the preferred width of 240.
    static std::string Line(int i) {
        static const char* const kLines[] = {"收到", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
                                             "hello there", "明早九点要用会议室"};
        return kLines[i % 4];
    }

    // The row positions avatar and column without sizing them, so the column has to fit itself on
    // both axes. A changed line therefore works its way up through text, column, entry and list.
    static Node* AddEntry(Node* list, const std::string& name, const std::string& line) {
        Node* entry = list->CreateChild(name);
        auto* row = entry->AddComponent<HorizontalLayoutGroup>();
        row->padding = {10, 10, 5, 5};
        row->spacing = 10;
        entry->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
        Box(entry, "avatar", 0, 0, 48, 48, true);
        Node* column = entry->CreateChild("column");
        auto* col = column->AddComponent<VerticalLayoutGroup>();
        col->spacing = 4;
        col->controlChildWidth = col->controlChildHeight = true;
        auto* fit = column->AddComponent<SizeFitter>();
        fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
        Node* sender = column->CreateChild("sender");
        sender->AddComponent<Text>("小美")->fontSize = 16;
        Node* text = column->CreateChild("text");
        text->AddComponent<Text>(line)->fontSize = 20;
        // Replaces the text's own preferred width, that of the unwrapped line, so long lines wrap
        // at 240 and short ones are given the same width.
        text->AddComponent<LayoutElement>()->preferredWidth = 240;
        return entry;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    // Every node's rectangle on the canvas, in tree order.
    std::vector<std::pair<std::string, Rect>> Rects() const {
        std::vector<std::pair<std::string, Rect>> out;
        std::function<void(const Node*)> walk = [&](const Node* n) {
            // Hidden and destroyed nodes are left out with their subtrees, so both readings
            // compare just what is shown.
            if (n->IsDestroyed() || !n->activeInHierarchy()) return;
            out.emplace_back(n->Path(), UiLayout::WorldRect(n));
            for (const auto& c : n->children()) walk(c.get());
        };
        walk(root);
        return out;
    }

    // What a layout of everything from scratch makes of the tree as it is.
    std::vector<std::pair<std::string, Rect>> RectsAfterFullLayout() {
        std::function<void(Node*)> mark = [&](Node* n) {
            n->MarkLayoutDirty();
            for (const auto& c : n->children()) mark(c.get());
        };
        mark(root);
        Frames(2);
        return Rects();
    }

    Text* TextOf(int entry) const {
        // The entry must still be in this list under its name: entry7 and entry12 cannot be looked
        // up after the cases that destroy and move them.
        return content->FindChild("entry" + std::to_string(entry) + "/column/text")->GetComponent<Text>();
    }

    Node* window = nullptr;
    Node* content = nullptr;
};

TEST_F(IncrementalLayoutTest, ChangesBetweenFramesEndWhereALayoutOfEverythingDoes) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one tree and build on each other: entry2 has to be hidden before
    // it can show again. The lambdas capture by reference, so other is declared outside them.
    Node* other = nullptr;
    const Case cases[] = {
        {"a line grows to three rows", [&] { TextOf(0)->SetText(Line(1) + Line(1)); }},
        {"a line shrinks to one row", [&] { TextOf(1)->SetText("好"); }},
        {"an entry is hidden", [&] { content->FindChild("entry2")->SetActive(false); }},
        {"it shows again", [&] { content->FindChild("entry2")->SetActive(true); }},
        {"a picture hides inside an entry", [&] { content->FindChild("entry5/column/text")->SetActive(false); }},
        {"an entry arrives", [&] { AddEntry(content, "late", Line(1)); }},
        {"an entry goes", [&] { Destroy(content->FindChild("entry7")); }},
        {"an entry moves to the top", [&] { content->FindChild("entry9")->SetSiblingIndex(0); }},
        {"a width override is switched off",
         [&] { TextOf(10)->node()->GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"a height override is added",
         [&] { content->FindChild("entry11/avatar")->AddComponent<LayoutElement>()->preferredHeight = 90; }},
        {"an entry moves to another list",
         [&] {
             other = Box(root, "other", 700, 40, 400, 100);
             auto* g = other->AddComponent<VerticalLayoutGroup>();
             g->controlChildWidth = g->controlChildHeight = true;
             other->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
             content->FindChild("entry12")->SetParent(other);
         }},
        {"the window is resized and says so",
         [&] {
             // The case pairs the write with MarkLayoutDirty, so it does not promise that a bare
             // write to the rectangle is noticed.
             window->rect.sizeDelta.x = 420;
             window->MarkLayoutDirty();
         }},
        {"the screen changes size",
         [&] {
             Canvas::SetScreenSize({1280, 540});
         }},
    };
    for (const Case& c : cases) {
        c.change();
        Frames(1);
        // Read into a variable before the full layout, which marks and steps the same tree;
        // afterwards the result of the single frame would be gone.
        const auto incremental = Rects();
        EXPECT_EQ(incremental, RectsAfterFullLayout()) << c.what;
    }
}

TEST_F(IncrementalLayoutTest, AQuietFrameEntersNothingAndOneChangeStaysOnItsPath) {
    // The counter keeps running across rebuilds, so only differences between two readings mean
    // something.
    const std::uint64_t before = LayoutRebuilder::EnteredNodes();
    Frames(3);
    EXPECT_EQ(LayoutRebuilder::EnteredNodes(), before) << "nothing changed";

    // Entry 20 holds the two-character line, so sixty characters change its height and shift the
    // 19 entries below it. Shifting them must not count as entering them.
    TextOf(20)->SetText(Line(1) + Line(1));
    Frames(1);
    const std::uint64_t one = LayoutRebuilder::EnteredNodes() - before;
    // The path down (canvas, window, list), the entry and its parts, both
    // axes, and the next frame's look at what changed size: never the other 39 entries.
    EXPECT_GT(one, 0u);
    EXPECT_LT(one, 40u);
    Frames(3);
    // Later frames may add up to 20 nodes, because a changed size is looked at again; after that
    // the count has to stand still.
    EXPECT_LE(LayoutRebuilder::EnteredNodes() - before, one + 20) << "it settles";
    const std::uint64_t settled = LayoutRebuilder::EnteredNodes();
    Frames(2);
    EXPECT_EQ(LayoutRebuilder::EnteredNodes(), settled);
}

TEST_F(IncrementalLayoutTest, RebuildNowTakesADirectChangeAtOnceAndRepeatsCheaply) {
    // A row that only positions its children reads their sizes as they are.
    Node* row = Box(root, "row", 0, 0, 600, 40);
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 5;
    Node* a = Box(row, "a", 0, 0, 50, 40);
    Node* b = Box(row, "b", 0, 0, 50, 40);
    Frames(1);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).x, 55);
    a->rect.sizeDelta.x = 120;
    // The new size was written straight to the rectangle, so it has to be read afresh: b moves
    // from 50 + 5 to 120 + 5 with no frame stepped.
    LayoutRebuilder::RebuildNow(row);
    EXPECT_FLOAT_EQ(UiLayout::WorldRect(b).x, 125) << "at once, not on the next frame";

    // Many requests for the same window in one frame (one per new chat entry)
    // do the work once.
    for (int i = 0; i < 100; ++i) AddEntry(content, "burst" + std::to_string(i), Line(i));
    LayoutRebuilder::RebuildNow(window);
    // Taken after the rebuild that does the real work for the new entries. The hundred repeats
    // together must enter fewer than 800 nodes, under 8 a request on average, with 140 entries in
    // the list.
    const std::uint64_t first = LayoutRebuilder::EnteredNodes();
    for (int i = 0; i < 100; ++i) LayoutRebuilder::RebuildNow(window);
    EXPECT_LT(LayoutRebuilder::EnteredNodes() - first, 100u * 8u) << "a few nodes a request, not the list";
    EXPECT_EQ(Rects(), RectsAfterFullLayout());
}

}  // namespace
