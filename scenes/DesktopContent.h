#pragma once
// What the desktop's smaller windows say, read from content files at start-up:
// the e-mails, the advertisement popups, the story event collections, the shop
// and the main-god popup. A bad entry is reported with its file and line and
// left out; everything else still loads.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/ContentFinding.h"

namespace scenes {

class DesktopContent {
public:
    // A button inside a window that opens another window by its registry name.
    struct Link {
        std::string caption;
        std::string opens;
        int line = 0;
    };
    // A window's own colours, where the story gives it some ("a pink window"); unset parts keep the desk's.
    struct Theme {
        std::optional<engine::Color> titleBar;
        std::optional<engine::Color> frame;
        int line = 0;
        bool empty() const { return !titleBar && !frame; }
    };
    struct Mail {
        std::string window;  // registry name, e.g. "email_Novels1"
        std::string sender;
        std::string subject;
        std::string time;  // as the inbox shows it
        std::string body;
        std::string picture;  // image resource path; empty for none
        bool inInbox = true;  // false: only a story step opens it
        std::optional<Link> link;
        Theme theme;
        int line = 0;
    };
    struct Ad {
        std::string window;
        std::string headline;
        std::string slogan;
        engine::Color color = engine::Color::FromBytes(60, 70, 80);
        std::optional<Link> link;
        Theme theme;
        int line = 0;
    };
    struct Page {
        std::string caption;
        std::string text;
        int line = 0;
    };
    struct Collection {
        std::string window;
        std::string title;
        std::string icon;  // desktop icon caption; empty: no icon
        std::vector<Page> pages;
        Theme theme;
        int line = 0;
    };
    struct ShopItem {
        std::string name;
        std::string price;
        std::string note;
        std::string picture;  // image resource path; empty for none
        int line = 0;
    };
    struct Shop {
        std::string title;
        std::string icon;
        std::string balance;
        std::string refusal;  // the tip a purchase gets
        std::vector<ShopItem> items;
        Theme theme;
        int line = 0;
    };
    struct Popup {
        std::string title;
        std::string message;
        // The main-god popup only: its message when it comes back after a 否, and the tip the greyed-out 否
        // gives then (empty: the first message, and no tip).
        std::string again;
        std::string refused;
        Theme theme;
        int line = 0;
    };
    struct Track {
        std::string music;  // audio resource path, e.g. "Audio/Music/keyboard_rain"
        std::string name;
        std::string artist;
        int line = 0;
    };

    // Resource paths, without extension.
    static constexpr const char* kMailsPath = "Data/Desktop/Emails";
    static constexpr const char* kAdsPath = "Data/Desktop/Ads";
    static constexpr const char* kCollectionsPath = "Data/Desktop/EventCollections";
    static constexpr const char* kShopPath = "Data/Desktop/Shop";
    static constexpr const char* kPopupsPath = "Data/Desktop/Popups";
    static constexpr const char* kPlaylistPath = "Data/Desktop/Playlist";

    std::vector<Mail> mails;  // in file order; the inbox sorts them by their time, newest first
    std::vector<Ad> ads;
    std::vector<Collection> collections;
    Shop shop;
    Popup mainGod;
    Popup dialog;  // the story's dialog panel; its message comes from the story step

    // Every problem found while reading, in file order.
    std::vector<engine::ContentFinding> findings;

    // Reads the five files from the resource root.
    static DesktopContent Load();
    // Writes each finding to the log (errors as errors, warnings as warnings).
    void LogFindings() const;

    // The music player's tracks, in playing order; what is wrong goes to `findings`.
    static std::vector<Track> LoadPlaylist(std::vector<engine::ContentFinding>& findings);
};

}  // namespace scenes
