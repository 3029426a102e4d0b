/*
 * Runs PageManager inside a small UI scene: a window with three tabs and three pages, built by the
 * fixture and driven by frames, clicks and direct calls. Build wires the scene into the manager's
 * pageToggles and records each select and deselect callback by index, and the first host.Step()
 * then runs the manager's start. The tests compare four traces of a switch: which page nodes are
 * active, which unread dots are active, the recorded indices and the log. Build has to come before
 * the first step, since the manager reads its default page and toggles then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/PageManager.h"

using namespace engine;

namespace {

// Caption colours the manager is expected to set: yellow on the selected tab, white on a tab that
// is not selected.
const Color kWhite{1, 1, 1, 1};
const Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

struct Tab {
    Toggle* toggle = nullptr;
    Text* caption = nullptr;
    Image* dot = nullptr;
    Node* page = nullptr;
};

// Tabs along the top of a window, pages below.
Tab MakeTab(Node* window, const std::string& name, int i) {
    Tab t;
    Node* tab = Node::Create("Tab" + name, window);
    // Tabs are 180 wide and 200 apart, so i = 0, 1, 2 start at x = 20, 220, 420 and a click on one
    // tab cannot land on its neighbour.
    tab->rect = RectTransform::TopLeft(20 + 200.0f * static_cast<float>(i), 20, 180, 50);
    tab->AddComponent<Image>();
    t.toggle = tab->AddComponent<Toggle>();
    t.caption = Node::Create("Caption", tab)->AddComponent<Text>(name);
    // The caption and the dot lie on top of the tab. Taking them out of hit testing lets a click
    // there reach the Toggle underneath.
    t.caption->raycastTarget = false;
    Node* dot = Node::Create("Unread", tab);
    dot->rect = RectTransform::TopLeft(160, 0, 16, 16);
    t.dot = dot->AddComponent<Image>();
    t.dot->raycastTarget = false;
    t.page = Node::Create("Page" + name, window);
    t.page->rect = RectTransform::TopLeft(20, 90, 600, 400);
    return t;
}

class PageManagerTest : public ::testing::Test {
protected:
    void Build(int defaultPage = 0, bool withToggleOnTabB = true) {
        // The batch holds back the wake-up of the new components until it goes out of scope, so
        // PageManager finds its fields and list already filled in.
        BuildBatch batch;
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Node* window = Node::Create("Window", canvas);
        window->rect = RectTransform::TopLeft(100, 100, 700, 520);
        pages = window->AddComponent<PageManager>();
        pages->defaultPageIndex = defaultPage;
        for (const char* name : {"A", "B", "C"}) {
            // The size is read before the push, so it is the index of the tab being made: 0, 1,
            // then 2.
            tabs.push_back(MakeTab(window, name, static_cast<int>(tabs.size())));
            PageToggle pt;
            pt.toggle = tabs.back().toggle;
            pt.page = tabs.back().page;
            pt.buttonBackground = tabs.back().toggle->GetComponent<Image>();
            pt.buttonText = tabs.back().caption;
            pt.unreadIcon = tabs.back().dot;
            pages->pageToggles.push_back(pt);
        }
        if (!withToggleOnTabB) {
            // Clears just the manager's reference. The Toggle component stays on TabB in the
            // scene, but the manager no longer knows about it.
            pages->pageToggles[1].toggle = nullptr;
            tabs[1].page->SetActive(false);  // set-up leaves a tab without toggle as it is
        }
        for (std::size_t i = 0; i < pages->pageToggles.size(); ++i) {
            // The index is captured by value, because the handlers run long after this loop has
            // ended. They are attached to the entries in the list, since pt was only a local copy.
            pages->pageToggles[i].onPageSelected.Add([this, i] { selected.push_back(static_cast<int>(i)); });
            pages->pageToggles[i].onPageDeselected.Add([this, i] { deselected.push_back(static_cast<int>(i)); });
        }
    }
    // Which pages are shown, as their letters.
    std::string ShownPages() const {
        // The letters follow tab order, so "BC" would mean that two pages are shown at once.
        // Reading the real node state catches a page that was not hidden on a switch.
        std::string s;
        for (const Tab& t : tabs)
            if (t.page->activeSelf()) s += t.page->name.back();
        return s;
    }
    std::string UnreadDots() const {
        std::string s;
        for (const Tab& t : tabs)
            if (t.dot->node()->activeSelf()) s += t.page->name.back();
        return s;
    }

    // The host must exist before Build creates any node. The raw pointers below refer to objects
    // in its scene, and the fixture does not delete them.
    TestHost host;
    PageManager* pages = nullptr;
    std::vector<Tab> tabs;
    std::vector<int> selected, deselected;
};

TEST_F(PageManagerTest, StartShowsTheDefaultPageAndClicksSwitchTabs) {
    Build();
    // The first frame runs the manager's start: it creates the missing group, selects page 0 and
    // notifies once.
    host.Step();
    EXPECT_TRUE(host.log().Contains("PageManager: 未找到ToggleGroup组件，将自动创建一个"));
    ASSERT_NE(pages->toggleGroup.get(), nullptr);
    EXPECT_EQ(pages->node()->GetComponent<ToggleGroup>(), pages->toggleGroup.get());
    EXPECT_EQ(pages->GetCurrentPageIndex(), 0);
    EXPECT_EQ(ShownPages(), "A");
    EXPECT_EQ(UnreadDots(), "BC") << "opening a tab reads it";
    EXPECT_EQ(tabs[0].caption->color, kYellow);
    EXPECT_EQ(tabs[1].caption->color, kWhite);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(host.log().Count("切换到页面: 0 - PageA"), 1);

    ASSERT_TRUE(host.Click("Canvas/Window/TabB"));
    EXPECT_EQ(ShownPages(), "B");
    EXPECT_EQ(pages->GetCurrentPage(), tabs[1].page);
    EXPECT_EQ(UnreadDots(), "C");
    EXPECT_EQ(tabs[0].caption->color, kWhite);
    EXPECT_EQ(tabs[1].caption->color, kYellow);
    EXPECT_FALSE(tabs[0].toggle->isOn());
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(deselected, std::vector<int>{0});
    EXPECT_EQ(host.log().Count("切换到页面: 1 - PageB"), 1);

    // Emptying the log first lets the check below demand total silence from both routes, the click
    // on the active tab and the call with the current index.
    host.log().Clear();
    ASSERT_TRUE(host.Click("Canvas/Window/TabB"));
    pages->SwitchToPage(1);
    EXPECT_EQ(ShownPages(), "B");
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_TRUE(host.log().Texts().empty()) << "the page already shown: nothing happens, nothing is logged";
}

// Switching by code also turns the toggle on, which could report back to the manager and start the
// switch again. One callback each way and a single log line show that it runs once.
TEST_F(PageManagerTest, SwitchingByCodeRunsOneSwitchAndRefusesUnknownPages) {
    Build();
    host.Step();
    host.log().Clear();
    pages->SwitchToPage(2);
    EXPECT_EQ(ShownPages(), "C");
    EXPECT_TRUE(tabs[2].toggle->isOn());
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(deselected, std::vector<int>{0});
    EXPECT_EQ(host.log().Texts(), std::vector<std::string>{"切换到页面: 2 - PageC"});

    pages->SwitchToPageByName("PageB");
    EXPECT_EQ(pages->GetCurrentPageIndex(), 1);
    host.log().Clear();
    // With three pages the valid indices are 0 to 2, so 3 tests the first value past the end and
    // -1 the one before the start. Both are errors, while an unknown name is a warning, and page B
    // stays shown in each case.
    pages->SwitchToPage(3);
    pages->SwitchToPage(-1);
    pages->SwitchToPageByName("PageZ");
    EXPECT_EQ(host.log().Texts(LogLevel::Error),
              (std::vector<std::string>{"PageManager: 无效的页面索引 3", "PageManager: 无效的页面索引 -1"}));
    EXPECT_EQ(host.log().Texts(LogLevel::Warning), std::vector<std::string>{"PageManager: 未找到名为 PageZ 的页面"});
    EXPECT_EQ(ShownPages(), "B");
}

TEST_F(PageManagerTest, UnreadMarksShowOnlyOnTabsNotSelected) {
    Build();
    host.Step();
    // The flag is stored although the dot stays hidden, so hasUnread and the visible dot may
    // differ for the selected tab.
    pages->SetUnreadStatus(0, true);
    EXPECT_EQ(UnreadDots(), "BC") << "the selected tab shows no mark";
    EXPECT_TRUE(pages->pageToggles[0].hasUnread);
    pages->MarkAllAsRead();
    EXPECT_EQ(UnreadDots(), "");
    pages->SetUnreadStatus(2, true);
    // Index 7 does not exist. The call is ignored, and the dots afterwards are those set by the
    // line above.
    pages->SetUnreadStatus(7, true);
    EXPECT_EQ(UnreadDots(), "C");
    pages->SetUnreadStatus(0, true);
    ASSERT_TRUE(host.Click("Canvas/Window/TabA"));  // already selected: no handler runs
    EXPECT_TRUE(pages->pageToggles[0].hasUnread);
    // Opening C clears its flag and dot. The empty result covers A as well: leaving it does not
    // bring up a dot, although its flag was set before the click.
    ASSERT_TRUE(host.Click("Canvas/Window/TabC"));
    EXPECT_EQ(UnreadDots(), "");
    EXPECT_FALSE(pages->pageToggles[2].hasUnread);
}

// Default 5 lies outside 0 to 2, so no page is opened and the current index stays -1 with a null
// page. The error names the entry by its zero-based index, hence 1 for tab B, and the other tabs
// keep working.
TEST_F(PageManagerTest, DefaultOutOfRangeShowsNoPageAndAMissingToggleIsReported) {
    Build(5, false);
    host.Step();
    EXPECT_EQ(pages->GetCurrentPageIndex(), -1);
    EXPECT_EQ(pages->GetCurrentPage(), nullptr);
    EXPECT_EQ(ShownPages(), "");
    EXPECT_EQ(host.log().Texts(LogLevel::Error),
              std::vector<std::string>{"PageManager: 第 1 个页面没有设置Toggle组件"});
    pages->SwitchToPage(1);
    EXPECT_EQ(ShownPages(), "B") << "a tab without toggle still shows its page";
    ASSERT_TRUE(host.Click("Canvas/Window/TabC"));
    EXPECT_EQ(ShownPages(), "C");
}

TEST_F(PageManagerTest, AddedPageKeepsTheShownPageAndEachTabHandledOnce) {
    Build();
    // The group has to be there before the first step, because that is when the manager looks for
    // one and would otherwise create its own.
    auto* group = pages->node()->AddComponent<ToggleGroup>();
    host.Step();
    EXPECT_EQ(pages->toggleGroup.get(), group) << "the group on the same object is used";
    pages->SwitchToPage(1);
    Tab d = MakeTab(pages->node(), "D", 3);
    pages->AddPage(d.toggle, d.page, nullptr, nullptr, d.caption, d.dot);
    // ShownPages and UnreadDots walk this list, so without the new entry page D would be missing
    // from every later check.
    tabs.push_back(d);
    EXPECT_EQ(ShownPages(), "B");
    EXPECT_EQ(tabs[1].caption->color, kYellow);
    // AddPage was given no background image, so the manager took the Image on the toggle's own
    // node.
    EXPECT_EQ(pages->pageToggles[3].buttonBackground.get(), d.toggle->GetComponent<Image>());
    EXPECT_TRUE(pages->pageToggles[3].hasUnread);

    // Adding a page must not attach the handlers of the older tabs a second time. If it did, the
    // click on A would record 0 twice.
    selected.clear();
    deselected.clear();
    ASSERT_TRUE(host.Click("Canvas/Window/TabA"));
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(deselected, std::vector<int>{1});
    ASSERT_TRUE(host.Click("Canvas/Window/TabD"));
    EXPECT_EQ(ShownPages(), "D");
    // A, B and D have each been opened by now, which leaves C as the one unread tab.
    EXPECT_EQ(UnreadDots(), "C");
    EXPECT_EQ(host.log().Count("切换到页面: 3 - PageD"), 1);
}

}  // namespace
