#pragma once
// Turns a row of tab toggles into a page switcher: one page shown, its tab
// selected, the others normal; a tab's unread marker goes when it is opened.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "shell/PageToggle.h"

namespace engine {
class ToggleGroup;
}

class PageManager : public engine::Component {
public:
    int defaultPageIndex = 0;  // shown at start when in range
    std::vector<PageToggle> pageToggles;
    // The group on this object when unset; created when there is none.
    engine::Ref<engine::ToggleGroup> toggleGroup;

    void SwitchToPage(int pageIndex);
    void SwitchToPageByName(const std::string& pageName);
    void SetUnreadStatus(int pageIndex, bool hasUnread);
    void MarkAllAsRead();
    // -1: no page shown.
    int GetCurrentPageIndex() const { return currentPageIndex_; }
    engine::Node* GetCurrentPage() const;
    // Appends a tab (its background is the toggle's own image) and sets every tab up again.
    void AddPage(engine::Toggle* toggle, engine::Node* page, std::shared_ptr<const engine::Sprite> normalBackground,
                 std::shared_ptr<const engine::Sprite> selectedBackground, engine::Text* buttonText,
                 engine::Image* unreadIcon);

    void Start() override;
    void OnDestroy() override;

protected:
    // Called after every switch.
    virtual void OnPageSwitched(int newPageIndex);

private:
    struct Hook {
        engine::Ref<engine::Toggle> toggle;
        engine::EventToken token;
    };

    void SetUpTabs();
    void Unhook(std::size_t i);
    void OnTabChanged(int i, bool on);
    void Select(int i);
    void Deselect(int i);
    static void ApplyLook(PageToggle& tab, bool selected);
    bool InRange(int i) const { return i >= 0 && i < static_cast<int>(pageToggles.size()); }

    int currentPageIndex_ = -1;
    std::vector<Hook> hooks_;  // one change handler per tab, never two
    int switchingTo_ = -1;     // the tab SwitchToPage is turning on
};
