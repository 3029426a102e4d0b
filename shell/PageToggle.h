#pragma once
// One tab of a PageManager: the tab's toggle, the page it shows, its two looks
// and its unread marker.
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/io/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

struct PageToggle {
    engine::Ref<engine::Toggle> toggle;  // on = selected
    engine::Ref<engine::Node> page;
    engine::Ref<engine::Image> buttonBackground;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Image> unreadIcon;
    engine::Ref<engine::Image> otherIcon;
    std::shared_ptr<const engine::Sprite> normalBackground;
    std::shared_ptr<const engine::Sprite> selectedBackground;
    engine::Color normalTextColor{1, 1, 1, 1};
    engine::Color selectedTextColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Event<> onPageSelected;
    engine::Event<> onPageDeselected;
    bool hasUnread = true;
};
