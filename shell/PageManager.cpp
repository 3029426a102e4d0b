/*
 * Switches pages from tab toggles. A click arrives through OnTabChanged, which calls SwitchToPage
 * and then Select; a call from code starts at SwitchToPage, which turns the toggle on and may come
 * back through OnTabChanged. switchingTo_ marks that second path, so that the switch is not
 * started twice. SetUpTabs can run repeatedly, because it removes each tab's old handler before
 * adding a new one.
 */
#include "shell/PageManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/ToggleGroup.h"

using engine::Log;

// The group has to exist before SetUpTabs, which assigns it to every tab's toggle. A default index
// out of range, such as -1, opens no page.
void PageManager::Start() {
    if (!toggleGroup) toggleGroup = GetComponent<engine::ToggleGroup>();
    if (!toggleGroup) {
        Log::Warning("PageManager: 未找到ToggleGroup组件，将自动创建一个");
        toggleGroup = node()->AddComponent<engine::ToggleGroup>();
    }
    SetUpTabs();
    if (InRange(defaultPageIndex)) SwitchToPage(defaultPageIndex);
}

void PageManager::OnDestroy() {
    for (std::size_t i = 0; i < hooks_.size(); ++i) Unhook(i);
}

// The hook remembers the toggle it was added to, so the handler is removed from the right one even
// if the tab has since been given another toggle. Clearing the hook makes a second call harmless.
void PageManager::Unhook(std::size_t i) {
    if (engine::Toggle* t = hooks_[i].toggle.get()) t->onValueChanged.Remove(hooks_[i].token);
    hooks_[i] = {};
}

void PageManager::SetUpTabs() {
    // The list never shrinks, so handlers of tabs that were since taken out of pageToggles can
    // still be removed in OnDestroy.
    hooks_.resize(std::max(hooks_.size(), pageToggles.size()));
    for (std::size_t i = 0; i < pageToggles.size(); ++i) {
        PageToggle& tab = pageToggles[i];
        Unhook(i);
        engine::Toggle* toggle = tab.toggle.get();
        if (!toggle) {
            Log::Error("PageManager: 第 {0} 个页面没有设置Toggle组件", i);
            continue;
        }
        toggle->SetGroup(toggleGroup.get());
        const engine::Ref<PageManager> self(this);
        // The handler captures the index and not a reference to the tab, because AddPage may move
        // the tabs in memory when the vector grows.
        const int index = static_cast<int>(i);
        hooks_[i] = {toggle, toggle->onValueChanged.Add([self, index](bool on) {
                         if (self) self->OnTabChanged(index, on);
                     })};
        ApplyLook(tab, false);
        if (engine::Node* page = tab.page.get()) page->SetActive(false);
    }
    // Setting up again (after AddPage) keeps the page that is shown, so exactly one stays shown.
    if (InRange(currentPageIndex_)) {
        PageToggle& current = pageToggles[static_cast<std::size_t>(currentPageIndex_)];
        if (engine::Node* page = current.page.get()) page->SetActive(true);
        ApplyLook(current, true);
    }
}

void PageManager::OnTabChanged(int i, bool on) {
    // Guards against a handler whose index no longer has a tab.
    if (!InRange(i)) return;
    if (on) {
        // SwitchToPage turning this toggle on is already switching to it.
        if (switchingTo_ != i) SwitchToPage(i);
        Select(i);
    } else {
        Deselect(i);
    }
}

void PageManager::ApplyLook(PageToggle& tab, bool selected) {
    if (engine::Image* background = tab.buttonBackground.get())
        background->sprite = selected ? tab.selectedBackground : tab.normalBackground;
    if (engine::Text* caption = tab.buttonText.get())
        caption->color = selected ? tab.selectedTextColor : tab.normalTextColor;
}

void PageManager::Select(int i) {
    PageToggle& tab = pageToggles[static_cast<std::size_t>(i)];
    ApplyLook(tab, true);
    // Opening a tab counts as reading it, so the marker is hidden and the flag dropped before the
    // listeners run.
    if (engine::Image* icon = tab.unreadIcon.get(); icon && tab.hasUnread) {
        icon->node()->SetActive(false);
        tab.hasUnread = false;
    }
    tab.onPageSelected.Invoke();
}

void PageManager::Deselect(int i) {
    PageToggle& tab = pageToggles[static_cast<std::size_t>(i)];
    ApplyLook(tab, false);
    tab.onPageDeselected.Invoke();
}

void PageManager::SwitchToPage(int pageIndex) {
    if (!InRange(pageIndex)) {
        Log::Error("PageManager: 无效的页面索引 {0}", pageIndex);
        return;
    }
    // Asking for the page already shown changes nothing and does not call OnPageSwitched.
    if (pageIndex == currentPageIndex_) return;
    if (engine::Node* old = GetCurrentPage()) old->SetActive(false);
    PageToggle& tab = pageToggles[static_cast<std::size_t>(pageIndex)];
    if (engine::Node* page = tab.page.get()) page->SetActive(true);
    // Saved and restored so that nested switches keep their markers: if turning on tab 2 runs a
    // listener that switches to tab 0, the value goes from -1 to 2, 0, 2 and back to -1.
    const int outer = switchingTo_;
    switchingTo_ = pageIndex;
    if (engine::Toggle* toggle = tab.toggle.get()) toggle->SetIsOn(true);
    switchingTo_ = outer;
    // Set before OnPageSwitched, which reads the new page through GetCurrentPage.
    currentPageIndex_ = pageIndex;
    OnPageSwitched(pageIndex);
}

void PageManager::SwitchToPageByName(const std::string& pageName) {
    // Compares node names, not captions; if two pages share a name, the first one wins.
    for (std::size_t i = 0; i < pageToggles.size(); ++i) {
        const engine::Node* page = pageToggles[i].page.get();
        if (page && page->name == pageName) {
            SwitchToPage(static_cast<int>(i));
            return;
        }
    }
    Log::Warning("PageManager: 未找到名为 " + pageName + " 的页面");
}

void PageManager::SetUnreadStatus(int pageIndex, bool hasUnread) {
    if (!InRange(pageIndex)) return;
    PageToggle& tab = pageToggles[static_cast<std::size_t>(pageIndex)];
    tab.hasUnread = hasUnread;
    // The page on screen gets the flag but shows no marker.
    if (engine::Image* icon = tab.unreadIcon.get())
        icon->node()->SetActive(hasUnread && pageIndex != currentPageIndex_);
}

void PageManager::MarkAllAsRead() {
    for (std::size_t i = 0; i < pageToggles.size(); ++i) SetUnreadStatus(static_cast<int>(i), false);
}

engine::Node* PageManager::GetCurrentPage() const {
    return InRange(currentPageIndex_) ? pageToggles[static_cast<std::size_t>(currentPageIndex_)].page.get() : nullptr;
}

void PageManager::AddPage(engine::Toggle* toggle, engine::Node* page,
                          std::shared_ptr<const engine::Sprite> normalBackground,
                          std::shared_ptr<const engine::Sprite> selectedBackground, engine::Text* buttonText,
                          engine::Image* unreadIcon) {
    PageToggle tab;
    tab.toggle = toggle;
    tab.page = page;
    // Without a background to show them on, the two background looks would go nowhere.
    if (toggle) tab.buttonBackground = toggle->GetComponent<engine::Image>();
    tab.normalBackground = std::move(normalBackground);
    tab.selectedBackground = std::move(selectedBackground);
    tab.buttonText = buttonText;
    tab.unreadIcon = unreadIcon;
    pageToggles.push_back(std::move(tab));
    SetUpTabs();
}

void PageManager::OnPageSwitched(int newPageIndex) {
    const engine::Node* page = GetCurrentPage();
    Log::Info("切换到页面: {0} - {1}", newPageIndex, page ? page->name : std::string());
}
