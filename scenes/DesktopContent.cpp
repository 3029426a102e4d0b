/*
 * Turns the desktop's JSON files into plain structs, gathering findings on the way instead of
 * stopping at the first problem. Load pairs each path with a reader function; a reader fills a
 * fresh struct per entry and moves it into the result once the entry's checks pass, so a broken
 * entry drops out alone. The shop is the exception and is filled in place. Findings build up
 * inside the ContentJson document, so they are copied out only after the reader has run. The
 * playlist takes the same road through its own entry point.
 */
#include "scenes/DesktopContent.h"

#include <fmt/format.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/io/ContentJson.h"
#include "platform/ui/RichText.h"
#include "scenes/MailTime.h"

using engine::ContentJson;

namespace scenes {
namespace {

using Json = ContentJson::Json;
constexpr bool kRequired = ContentJson::kRequired;

// The whole file is needed: its absence is worth a line of its own.
ContentJson Open(const char* path) {
    ContentJson doc = ContentJson::Load(path);
    if (doc.missing()) doc.Error("", "内容文件缺失，这部分内容不会出现");
    return doc;
}

// "button": { "caption": …, "opens": … }; a broken one fails its entry.
bool ReadLink(ContentJson& doc, ContentJson::Object& o, std::optional<DesktopContent::Link>& out) {
    std::string pointer;
    const Json* j = o.Child("button", pointer);
    if (!j) return true;
    ContentJson::Object b = doc.Read(*j, pointer);
    DesktopContent::Link link;
    link.line = doc.LineOf(pointer);
    b.Text("caption", link.caption, kRequired);
    b.Text("opens", link.opens, kRequired);
    // Both texts are read before the verdict, and out is set only after it, so a half-filled
    // button never reaches the entry. The false return is what the callers test next to their own
    // Finish.
    if (!b.Finish()) {
        o.Fail("", "按钮 \"button\" 有误，整条跳过");
        return false;
    }
    out = std::move(link);
    return true;
}

// "theme": { "titleBar": "#RRGGBB", "frame": "#RRGGBB" }. A colour that cannot be read is reported and
// left out: the window itself still comes, in the desk's colours.
void ReadTheme(ContentJson& doc, ContentJson::Object& o, DesktopContent::Theme& out) {
    std::string pointer;
    const Json* j = o.Child("theme", pointer);
    if (!j) return;
    ContentJson::Object t = doc.Read(*j, pointer);
    out.line = doc.LineOf(pointer);
    // Pairs each key with the optional it fills, so both colours go through the same parse. An
    // absent key or a colour that cannot be parsed leaves its optional unset, and the other key is
    // still read.
    for (const auto& [key, field] : {std::pair{"titleBar", &out.titleBar}, std::pair{"frame", &out.frame}}) {
        std::string color;
        if (!t.Text(key, color)) continue;
        if (auto parsed = engine::RichText::ParseColor(color))
            *field = *parsed;
        else
            t.Fail(key, fmt::format("颜色 \"{0}\" 无法识别，应写 #RRGGBB 或颜色名；窗口用默认配色", color));
    }
    // The result is not used: a bad colour is failed on t, the theme's own object, while the entry
    // is judged by o's Finish in the caller.
    t.Finish();
}

// Entries whose registry name repeats an earlier one are refused: the second
// window would silently replace the first.
bool Unique(ContentJson& doc, std::set<std::string>& names, const std::string& name, const std::string& pointer) {
    // insert reports false when the name is already in the set, so the first entry wins. Callers
    // ask this last in their && chain: an entry dropped for another reason never claims its name,
    // and a later good entry with the same name can still come in.
    if (names.insert(name).second) return true;
    doc.Error(ContentJson::Append(pointer, "window"), fmt::format("窗口名 \"{0}\" 重复，这一条跳过", name));
    return false;
}

void ReadMails(DesktopContent& c, ContentJson& doc) {
    std::set<std::string> names;
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "emails", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, pointer);
        DesktopContent::Mail m;
        m.line = doc.LineOf(pointer);
        o.Text("window", m.window, kRequired);
        o.Text("sender", m.sender, kRequired);
        o.Text("subject", m.subject, kRequired);
        // The && keeps a missing time from being reported a second time as unreadable. An
        // unreadable one is only a warning, so the mail is kept.
        if (o.Text("time", m.time, kRequired) && !MailTime::Parse(m.time))
            doc.Warning(
                ContentJson::Append(pointer, "time"),
                fmt::format("时间 \"{0}\" 看不懂，收件箱把这封邮件排在最下面（{1}）", m.time, MailTime::Expected()));
        o.Text("body", m.body, kRequired);
        o.Text("picture", m.picture);
        o.Bool("inbox", m.inInbox);
        const bool linked = ReadLink(doc, o, m.link);
        ReadTheme(doc, o, m.theme);
        // Finish stands first so it also runs for an entry with a broken button; Unique stands
        // last because it records the name. The move empties m, which is made anew for each entry.
        if (o.Finish() && linked && Unique(doc, names, m.window, pointer)) c.mails.push_back(std::move(m));
    }
}

void ReadAds(DesktopContent& c, ContentJson& doc) {
    std::set<std::string> names;
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "ads", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, pointer);
        DesktopContent::Ad a;
        a.line = doc.LineOf(pointer);
        o.Text("window", a.window, kRequired);
        o.Text("headline", a.headline, kRequired);
        o.Text("slogan", a.slogan, kRequired);
        std::string color;
        // Without a colour the struct's default of 60, 70, 80 stays. Unlike a theme colour, a bad
        // one is failed on the ad's own object, whose Finish decides below whether the ad is kept.
        if (o.Text("color", color)) {
            if (auto parsed = engine::RichText::ParseColor(color))
                a.color = *parsed;
            else
                o.Fail("color", fmt::format("颜色 \"{0}\" 无法识别，应写 #RRGGBB 或颜色名", color));
        }
        const bool linked = ReadLink(doc, o, a.link);
        ReadTheme(doc, o, a.theme);
        if (o.Finish() && linked && Unique(doc, names, a.window, pointer)) c.ads.push_back(std::move(a));
    }
}

void ReadCollections(DesktopContent& c, ContentJson& doc) {
    std::set<std::string> names;
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "collections", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, pointer);
        DesktopContent::Collection col;
        col.line = doc.LineOf(pointer);
        o.Text("window", col.window, kRequired);
        o.Text("title", col.title, kRequired);
        o.Text("icon", col.icon);
        ReadTheme(doc, o, col.theme);
        // The pages are fetched through doc rather than through o, so o is told of the key here,
        // before its Finish.
        o.Allow("pages");
        // An entry may be some other JSON value than an object, such as a string; its pages are
        // then not looked for.
        const Json* object = entry->is_object() ? entry : nullptr;
        if (object)
            for (const auto& [pagePointer, pageEntry] : doc.Entries(*object, pointer, "pages", kRequired)) {
                ContentJson::Object p = doc.Read(*pageEntry, pagePointer);
                DesktopContent::Page page;
                page.line = doc.LineOf(pagePointer);
                p.Text("caption", page.caption, kRequired);
                p.Text("text", page.text, kRequired);
                if (p.Finish()) col.pages.push_back(std::move(page));
            }
        if (o.Finish() && Unique(doc, names, col.window, pointer)) c.collections.push_back(std::move(col));
    }
}

void ReadShop(DesktopContent& c, ContentJson& doc) {
    if (!doc.valid()) return;
    ContentJson::Object o = doc.Read(doc.Root(), "");
    DesktopContent::Shop& shop = c.shop;
    shop.line = 1;
    o.Text("title", shop.title, kRequired);
    o.Text("icon", shop.icon);
    o.Text("balance", shop.balance);
    o.Text("refusal", shop.refusal, kRequired);
    ReadTheme(doc, o, shop.theme);
    o.Allow("items");
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "items", kRequired)) {
        ContentJson::Object i = doc.Read(*entry, pointer);
        DesktopContent::ShopItem item;
        item.line = doc.LineOf(pointer);
        i.Text("name", item.name, kRequired);
        i.Text("price", item.price, kRequired);
        i.Text("note", item.note);
        i.Text("picture", item.picture);
        if (i.Finish()) shop.items.push_back(std::move(item));
    }
    // There is a single shop and its fields are already in c.shop, so the result is not used: a
    // shop with a missing text keeps whatever could be read.
    o.Finish();
}

void ReadPopup(ContentJson& doc, ContentJson::Object& root, const char* key, DesktopContent::Popup& out,
               bool messageRequired) {
    std::string pointer;
    const Json* j = root.Child(key, pointer);
    if (!j) {
        doc.Error("", fmt::format("缺少 \"{0}\"", key));
        return;
    }
    ContentJson::Object o = doc.Read(*j, pointer);
    DesktopContent::Popup popup;
    popup.line = doc.LineOf(pointer);
    o.Text("title", popup.title, kRequired);
    o.Text("message", popup.message, messageRequired);
    o.Text("again", popup.again);
    o.Text("refused", popup.refused);
    ReadTheme(doc, o, popup.theme);
    if (o.Finish()) out = std::move(popup);
}

void ReadPopups(DesktopContent& c, ContentJson& doc) {
    if (!doc.valid()) return;
    ContentJson::Object root = doc.Read(doc.Root(), "");
    ReadPopup(doc, root, "mainGod", c.mainGod, kRequired);
    ReadPopup(doc, root, "dialog", c.dialog, false);
    root.Finish();
}

// Takes the bare vector, not a DesktopContent, so the playlist can be read on its own. Tracks are
// not checked for repeats: the same music may stand in the list twice.
void ReadTracks(std::vector<DesktopContent::Track>& out, ContentJson& doc) {
    for (const auto& [pointer, entry] : doc.Entries(doc.Root(), "", "tracks", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, pointer);
        DesktopContent::Track t;
        t.line = doc.LineOf(pointer);
        o.Text("music", t.music, kRequired);
        o.Text("name", t.name, kRequired);
        o.Text("artist", t.artist);
        if (o.Finish()) out.push_back(std::move(t));
    }
}

void Take(DesktopContent& c, const ContentJson& doc) {
    c.findings.insert(c.findings.end(), doc.findings().begin(), doc.findings().end());
}

}  // namespace

DesktopContent DesktopContent::Load() {
    DesktopContent c;
    struct Reader {
        const char* path;
        void (*read)(DesktopContent&, ContentJson&);
    };
    for (const Reader& r :
         {Reader{kMailsPath, ReadMails}, Reader{kAdsPath, ReadAds}, Reader{kCollectionsPath, ReadCollections},
          Reader{kShopPath, ReadShop}, Reader{kPopupsPath, ReadPopups}}) {
        ContentJson doc = Open(r.path);
        // A document that is not valid skips its reader and leaves that part of c at its defaults,
        // yet its findings are still taken.
        if (doc.valid()) r.read(c, doc);
        Take(c, doc);
    }
    return c;
}

std::vector<DesktopContent::Track> DesktopContent::LoadPlaylist(std::vector<engine::ContentFinding>& findings) {
    std::vector<Track> tracks;
    ContentJson doc = Open(kPlaylistPath);
    if (doc.valid()) ReadTracks(tracks, doc);
    findings.insert(findings.end(), doc.findings().begin(), doc.findings().end());
    return tracks;
}

void DesktopContent::LogFindings() const {
    for (const engine::ContentFinding& f : findings) {
        if (f.severity == engine::ContentFinding::Severity::Error)
            engine::Log::Error(f.Text());
        else
            engine::Log::Warning(f.Text());
    }
}

}  // namespace scenes
