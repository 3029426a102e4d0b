#pragma once
// The desktop's window types, one descriptor each: the e-mails and their inbox,
// the shop, the story event collections, the advertisement popups, the server
// queue, the story's dialog, the main-god popup and the screen glitch. The
// desktop builds them from this table, hands each window to the registry under
// its name and puts its entry (a desktop icon, the inbox) on the desk. What
// they say comes from the desktop's content files.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "scenes/DesktopContent.h"

class PageManager;
class UIManager;

namespace scenes {

// A desktop icon that opens a window.
struct DesktopIconEntry {
    std::string node;     // e.g. "ShopIcon"
    std::string caption;  // under the picture
    std::string picture;  // image resource path; its colour stands in for a missing picture
    engine::Color color;
    std::string registryName{};  // the icon itself is a registry window under this name (empty: not)
    std::optional<float> x{};    // where it stands; unset: the next place in the row of shortcuts
};

// A window a builder made, and what stands for it elsewhere.
struct BuiltWindow {
    std::string name;  // registry name; empty: only its entry opens it
    engine::Node* window = nullptr;
    std::optional<DesktopIconEntry> icon{};
    PageManager* pages = nullptr;  // a collection's tabs
};

struct DesktopWindowType {
    // How the player reaches it, besides the story opening it by name.
    enum class Entry {
        None,         // only by name (story steps, links in other windows)
        Inbox,        // a line in the inbox, when its entry says so
        DesktopIcon,  // an icon on the desk, when its entry gives one a caption
        Taskbar,      // a taskbar button
    };
    // When it is built: with the desk's windows, in front of them (below the taskbar), or last
    // of all, over the taskbar too.
    enum class Layer { Desk, Front, Last };

    const char* type;
    Layer layer;
    Entry entry;
    // Whether a save keeps that it has been seen (the chat and the endings read it).
    bool keptInSave;
    // Its colours where its content entry gives none (unset: the desk's).
    DesktopContent::Theme theme;
    std::vector<BuiltWindow> (*build)(engine::Node* canvas, const DesktopContent& content,
                                      const DesktopWindowType& type);
};

// Every desktop window type, in building order.
const std::vector<DesktopWindowType>& DesktopWindowTypes();

// Builds the windows of the types of `layer` under the canvas, in the table's order, hands them
// to the registry and puts their desktop icons just above the wallpaper, below every window.
std::vector<BuiltWindow> BuildDesktopWindows(engine::Node* canvas, const DesktopContent& content, UIManager& ui,
                                             DesktopWindowType::Layer layer);

}  // namespace scenes
