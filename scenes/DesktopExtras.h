#pragma once
// The desktop's smaller windows: e-mail icon, inbox and e-mails, the story
// event collections (tabbed, typed text), the shop and the advertisement
// popups, plus the desktop icons that open them. What they say comes from the
// desktop's content files.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Node.h"

class PageManager;
class UIManager;

namespace scenes {

class DesktopContent;

struct DesktopExtras {
    using Named = std::pair<std::string, engine::Node*>;  // registry name, window

    engine::Node* shop = nullptr;       // "shop"
    engine::Node* emailIcon = nullptr;  // "图标_邮箱"
    engine::Node* inbox = nullptr;      // opened by the e-mail icon, not by name
    std::vector<Named> mails;           // in the content's order
    std::vector<Named> ads;
    std::vector<Named> collections;
    std::vector<PageManager*> collectionPages;  // one per collection
};

// Builds under the desktop canvas. The windows start hidden; the icons sit
// just above the wallpaper, below every window.
DesktopExtras BuildDesktopExtras(engine::Node* canvas, const DesktopContent& content);

// Hands the windows to the registry: those it has fields for before it first
// becomes active, any others once it has.
void AssignDesktopExtras(UIManager& ui, const DesktopExtras& extras);

}  // namespace scenes
