#pragma once
// The desktop's smaller windows: e-mail icon, inbox and e-mails, the two story
// event collections (tabbed, typed text), the shop and the advertisement
// popups, plus the desktop icons that open them.
#include <array>

#include "platform/core/Node.h"

class PageManager;
class UIManager;

namespace scenes {

struct DesktopExtras {
    engine::Node* magicGirlEvents = nullptr;  // "魔法少女_事件集"
    engine::Node* mainGodEvents = nullptr;    // "主神_事件集"
    engine::Node* shop = nullptr;             // "shop"
    engine::Node* emailIcon = nullptr;        // "图标_邮箱"
    engine::Node* inbox = nullptr;            // opened by the e-mail icon, not by name
    engine::Node* advertisingEmail = nullptr;
    std::array<engine::Node*, 10> novelEmails{};
    std::array<engine::Node*, 11> loveEmails{};
    std::array<engine::Node*, 9> advertisements{};  // in the registry's order
    PageManager* magicGirlPages = nullptr;
    PageManager* mainGodPages = nullptr;
};

// Builds under the desktop canvas. The windows start hidden; the icons sit
// just above the wallpaper, below every window.
DesktopExtras BuildDesktopExtras(engine::Node* canvas);

// Hands the windows to the registry's fields (before it first becomes active).
void AssignDesktopExtras(UIManager& ui, const DesktopExtras& extras);

}  // namespace scenes
