/*
 * Builds the desktop's content windows and its icon row from a DesktopContent, then hands them to
 * the UIManager. BuildDesktopExtras must run first: it creates each window hidden, with its
 * buttons wired, and returns the nodes in a DesktopExtras, which AssignDesktopExtras sorts into
 * the UIManager's fields by name. Link buttons, inbox rows and shortcut icons hold only a window
 * name and go through OpenByName when clicked, so a window may link to one built after it. Sizes
 * and places come from the layout tables at the top, and a theme is applied last, over the
 * defaults.
 */
#include "scenes/DesktopExtras.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/io/Resources.h"
#include "platform/media/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/DesktopContent.h"
#include "scenes/MailTime.h"
#include "scenes/SoundCues.h"
#include "scenes/StoryFacts.h"
#include "scenes/TextBox.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/ExtraWindows.h"
#include "shell/PageManager.h"
#include "shell/TypewriterEffect.h"
#include "shell/UIManager.h"
#include "shell/WindowDrag.h"
#include "shell/WindowFrame.h"

using namespace engine;
using namespace ui_kit;
namespace boxes = scenes::text_boxes;

namespace scenes {
namespace {

// Each window's boxes (ui_kit::Box), in 1920x1080 canvas units: the look of a window is changed in its table.

struct IconLayout {
    // y on a 1080-high desktop; the row keeps its distance from the bottom, so on taller
    // screens it stays just above the taskbar.
    float y = 780, screenHeight = 1080, width = 104, height = 120;
    Box picture{20, 4, 64, 64};
    float captionY = 74;
    float emailX = 890, firstShortcutX = 1010, step = 120;
};
constexpr IconLayout kIcon{};

struct MailLayout {
    Box window{460, 150, 820, 560};
    float cascade = 28;    // each further mail opens this much lower and to the right…
    int cascadeCount = 8;  // …and every eighth starts over
    float textX = 24, headerY = 16, bodyY = 64;
    Box rule{24, 54, 772, 2};  // between the sender line and the body
    Box picture{24, 264, 772, 140};
    // Centred in the window: (820 - 200) / 2 = 310. MailFit treats this y as the lowest place the
    // button may take.
    Box link{310, 420, 200, 56};
    // A mail without a picture is only as tall as its text needs, down to this.
    float minHeight = 280, gap = 24, titleBar = 52;
};
constexpr MailLayout kMail{};

struct AdLayout {
    Box window{180, 120, 600, 360};
    float stepX = 110, stepY = 60;
    // The ninth ad is shifted by 8 × 110 = 880 and 8 × 60 = 480, so its right edge is at 1660 and
    // its bottom at 960, still on the 1920x1080 canvas; the tenth is back at the first place.
    int steps = 9;
    float sloganX = 24, sloganY = 24;
    Box link{200, 220, 200, 56};
    Box tag{536, 272, 52, 26};  // the small "广告" mark in the body's bottom-right corner
};
constexpr AdLayout kAd{};

struct CollectionLayout {
    Box window{300, 180, 720, 520};  // x of the first; the others open further right
    float stepX = 120;
    Box tab{20, 16, 140, 48};
    float tabStep = 150, tabCaptionX = 4;
    Box unread{120, 6, 14, 14};
    Box page{20, 80, 680, 360};
    float textX = 20, textY = 20;
};
constexpr CollectionLayout kCollection{};

struct ShopLayout {
    Box window{600, 200, 700, 560};
    float balanceX = 24, balanceY = 16;
    Box list{10, 56, 680, 384};
    float listSpacing = 12;
    float tipX = 24, tipY = 448;
    Box row{0, 0, 652, 80};
    Box picture{12, 8, 64, 64};
    float textX = 16, textBesidePictureX = 92, nameY = 8, noteY = 44;
    float priceX = 340, priceY = 20;
    Box buy{500, 14, 136, 52};
};
constexpr ShopLayout kShop{};

struct InboxLayout {
    Box window{320, 110, 760, 780};
    float margin = 20, spacing = 6;
    Box entry{0, 0, 700, 64};
    float labelX = 12, timeX = 540;
};
constexpr InboxLayout kInbox{};

Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The window's own colours from its content entry (the story's pink window is pink).
void ApplyTheme(Node* window, const DesktopContent::Theme& theme) {
    if (theme.titleBar)
        if (auto* frame = window->GetComponent<WindowFrame>()) {
            frame->focusedColor = *theme.titleBar;
            // Out of focus it keeps its colour, paler, so it is still seen as itself.
            frame->unfocusedColor = Mix(*theme.titleBar, colors::kTitleBarUnfocused, 0.5f);
        }
    if (theme.frame)
        if (Image* background = WindowBackground(window)) background->color = *theme.frame;
}

// Desktop controls open windows by name through the registry, and bring them to the front.
void OpenByName(const std::string& name) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->OpenWindow(name);
    // Asks for the window again after opening, since the name may be unknown or the window may
    // have stayed closed; only one that is on show is raised.
    if (Node* w = ui->GetWindow(name); w && w->activeSelf()) WindowDrag::BringToFront(w);
}

// Closing only hides the node, so the window can be opened again. The handler holds a Ref and
// tests it at each click, as the click comes long after this call has returned.
Button* CloseButton(Node* window, float width) {
    Button* close = TitleBarCloseButton(window, width);
    const Ref<Node> target(window);
    close->onClick.Add([target] {
        if (Node* w = target.get()) w->SetActive(false);
    });
    return close;
}

// The window's title label, narrowed so the title never runs under the close button.
void FitTitle(Node* window, const TextBox& box) {
    if (Node* title = window->FindChild("TitleBar/Title")) title->rect = RectTransform::TopLeft(18, 8, box.width, 40);
}

Node* DesktopIcon(Node* parent, const std::string& name, float x, const std::string& caption, Color c) {
    // With the anchor at the bottom edge, y becomes an offset of 780 - 1080 = -300. A 1080-high
    // desktop puts the icon at 780, a 1200-high one at 900.
    RectTransform place = RectTransform::TopLeft(x, kIcon.y - kIcon.screenHeight, kIcon.width, kIcon.height);
    place.anchorMin = place.anchorMax = {0, 1};
    Node* icon = Panel(name, parent, place, Color{0, 0, 0, 0});
    // The icon's own panel is fully transparent and serves as the click area; its picture is not a
    // raycast target, so a click on it goes to this button.
    icon->AddComponent<Button>();
    if (Image* picture = PanelImage(Panel("Picture", icon, At(kIcon.picture), c))) {
        picture->raycastTarget = false;
        // "EmailIcon" shows Images/Desktop/Icon_Email, "CollectionIcon1" Icon_Collection1; the colour
        // stays for a missing picture.
        std::string stem = name;
        if (const auto at = stem.find("Icon"); at != std::string::npos) stem.erase(at, 4);
        if ((picture->sprite = Resources::LoadSprite("Images/Desktop/Icon_" + stem))) picture->color = Color::White();
    }
    boxes::kIconCaption.Place("Caption", icon, 0, kIcon.captionY, caption, Color::White(), Alignment::UpperCenter);
    return icon;
}

// Fits a mail window without a picture to its text once the text can be measured (and again
// when the fonts change): short mails get a short window, the button sits under the text.
class MailFit : public Component {
public:
    Ref<Text> body;
    Ref<Node> link;

    // OnEnable fits the window as it is shown, Update follows later font changes; the generation
    // test in Fit makes the other frames cheap.
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        const int generation = TextMetrics::Generation();
        Text* text = body.get();
        // Nothing to do for sizes already measured with these fonts. While body is unset the
        // generation is not recorded, so a call made before MailWindow fills in the fields does
        // not use up the fit.
        if (generation == generation_ || !text) return;
        generation_ = generation;
        const TextBox& box = boxes::kMailBody;
        // At least one line, even for an empty mail, and at most the body box. std::clamp needs
        // its limits in order, so the box must not be lower than one line.
        const float textHeight = std::clamp(text->PreferredSize(box.width).y, text->LineHeight(), box.height);
        text->node()->rect.sizeDelta.y = textHeight;
        // Heights here are counted inside the body. For a text 100 high, bottom is 164, the button
        // goes to 188 and ends at 244, and the window becomes 52 + 244 + 24 = 320. Without a
        // button, 52 + 164 + 24 = 240 is raised to the minimum of 280.
        float bottom = kMail.bodyY + textHeight;
        if (Node* button = link.get()) {
            // min keeps the button from going below its table place at 420. There it ends at 476,
            // and 52 + 476 + 24 = 552 still fits the full height of 560.
            button->rect.anchoredPosition.y = std::min(bottom + kMail.gap, kMail.link.y);
            bottom = button->rect.anchoredPosition.y + kMail.link.h;
        }
        node()->rect.sizeDelta.y = std::clamp(kMail.titleBar + bottom + kMail.gap, kMail.minHeight, kMail.window.h);
    }

    // -1 until the first fit, then the TextMetrics generation the sizes belong to.
    int generation_ = -1;
};

void LinkButton(Node* parent, const RectTransform& r, const DesktopContent::Link& link) {
    Button* b =
        TextButton("Link", parent, r, link.caption, boxes::kLinkCaption.fontSize, Color::FromBytes(255, 214, 102));
    // The handler takes its own copy of the name, as link belongs to content that may be gone by
    // the time of the click. The node name "Link" above matters too: MailWindow finds the button
    // by it.
    const std::string window = link.opens;
    b->onClick.Add([window] { OpenByName(window); });
}

Node* MailWindow(Node* canvas, const DesktopContent::Mail& mail, int index) {
    // Mail 7 is shifted by 7 × 28 = 196 both ways; mail 8 opens where mail 0 does.
    const float offset = static_cast<float>(index % kMail.cascadeCount) * kMail.cascade;
    Box box = kMail.window;
    box.x += offset;
    box.y += offset;
    Node* body = nullptr;
    Node* w = Window(mail.window, canvas, At(box), mail.subject, &body);
    FitTitle(w, boxes::kMailSubject);
    CloseButton(w, box.w);
    boxes::kMailHeader.Place("From", body, kMail.textX, kMail.headerY, "发件人：" + mail.sender + "    " + mail.time,
                             colors::kMutedInk);
    if (Image* rule = PanelImage(Panel("Rule", body, At(kMail.rule), Color::FromBytes(214, 218, 228))))
        rule->raycastTarget = false;
    // The picture starts at 264 and the text at 64, so a mail with a picture has 200 for its text
    // and uses the other text box.
    const bool withPicture = !mail.picture.empty();
    Text* text = (withPicture ? boxes::kMailBodyWithPicture : boxes::kMailBody)
                     .Place("Body", body, kMail.textX, kMail.bodyY, mail.body, colors::kInk);
    if (withPicture) {
        Node* picture = Panel("Picture", body, At(kMail.picture), Color::White());
        if (Image* image = PanelImage(picture)) {
            image->sprite = Resources::LoadSprite(mail.picture);
            image->preserveAspect = true;
            image->raycastTarget = false;
        }
    }
    if (mail.link) LinkButton(body, At(kMail.link), *mail.link);
    if (!withPicture) {
        auto* fit = w->AddComponent<MailFit>();
        fit->body = text;
        // A mail without a link has no such child; Fit then sizes the window by the text alone.
        fit->link = body->FindChild("Link");
    }
    ApplyTheme(w, mail.theme);
    w->SetActive(false);
    story_facts::MarkReadWhenShown(w, mail.window);
    return w;
}

Node* AdWindow(Node* canvas, const DesktopContent::Ad& ad, int index) {
    const float step = static_cast<float>(index % kAd.steps);
    Box box = kAd.window;
    box.x += step * kAd.stepX;
    box.y += step * kAd.stepY;
    Node* body = nullptr;
    Node* w = Window(ad.window, canvas, At(box), ad.headline, &body);
    FitTitle(w, boxes::kAdHeadline);
    if (Image* background = WindowBackground(w)) background->color = ad.color;
    CloseButton(w, box.w);
    // Light over the ad's colour, so every popup shouts like a web ad.
    if (auto light = Resources::LoadSprite("Images/UI/AdFlash")) {
        // Made before the tag, the slogan and the button, which puts it behind them as an earlier
        // sibling.
        Node* flash = Panel("Flash", body, RectTransform::Stretch(), Color::White());
        if (Image* image = PanelImage(flash)) {
            image->sprite = light;
            image->raycastTarget = false;
        }
    }
    Node* tag = Panel("Tag", body, At(kAd.tag), Color{0, 0, 0, 0.35f});
    if (Image* image = PanelImage(tag)) image->raycastTarget = false;
    Label("Text", tag, RectTransform::Stretch(), "广告", 16, Color{1, 1, 1, 0.8f}, Alignment::MiddleCenter);
    boxes::kAdSlogan.Place("Slogan", body, kAd.sloganX, kAd.sloganY, ad.slogan, Color::White());
    if (ad.link) LinkButton(body, At(kAd.link), *ad.link);
    // Runs after the ad's colour was set above, so a theme frame takes its place on the
    // background.
    ApplyTheme(w, ad.theme);
    w->SetActive(false);
    return w;
}

// A window whose body switches between tabs; each page types its text in.
Node* EventCollection(Node* canvas, const DesktopContent::Collection& c, float x, PageManager** pagesOut) {
    Box box = kCollection.window;
    box.x = x;
    Node* body = nullptr;
    Node* w = Window(c.window, canvas, At(box), c.title, &body);
    FitTitle(w, boxes::kCollectionTitle);
    CloseButton(w, box.w);
    auto* pages = body->AddComponent<PageManager>();
    pages->toggleGroup = body->AddComponent<ToggleGroup>();
    const std::size_t shown = std::min<std::size_t>(c.pages.size(), boxes::kMaxTabs);
    // Without both tab pictures the tabs stay plain colours.
    auto tabPicture = Resources::LoadSprite("Images/UI/Tab");
    auto openTabPicture = Resources::LoadSprite("Images/UI/TabSelected");
    // One picture without the other would make a tab change style when selected, so both are
    // dropped.
    if (!tabPicture || !openTabPicture) tabPicture = openTabPicture = nullptr;
    const auto unreadPicture = Resources::LoadSprite("Images/UI/UnreadDot");
    for (std::size_t i = 0; i < shown; ++i) {
        const DesktopContent::Page& p = c.pages[i];
        Box tabBox = kCollection.tab;
        tabBox.x += static_cast<float>(i) * kCollection.tabStep;
        Node* tab = Panel(std::string("Tab") + std::to_string(i + 1), body, At(tabBox), Color::FromBytes(60, 66, 80));
        auto* toggle = tab->AddComponent<Toggle>();
        Text* caption = boxes::kTabCaption.Place("Caption", tab, kCollection.tabCaptionX, 0, p.caption, Color::White(),
                                                 Alignment::MiddleCenter);
        if (Image* face = PanelImage(tab); face && tabPicture) {
            face->sprite = tabPicture;
            face->color = Color::White();
        }
        Node* dot = Panel("Unread", tab, At(kCollection.unread), Color::FromBytes(236, 72, 72));
        if (Image* marker = PanelImage(dot)) {
            marker->raycastTarget = false;
            if ((marker->sprite = unreadPicture)) marker->color = Color::White();
        }

        // A themed window's pages take a light shade of its frame, so the whole window wears its colour.
        const Color paper =
            c.theme.frame ? Mix(*c.theme.frame, Color::White(), 0.55f) : Color::FromBytes(246, 247, 250);
        // With a themed frame, a channel of 0.2 gives paper of 0.2 + 0.8 × 0.55 = 0.64.
        Node* page = Panel(std::string("Page") + std::to_string(i + 1), body, At(kCollection.page), paper);
        Text* text = boxes::kPageText.Place("Text", page, kCollection.textX, kCollection.textY, p.text, colors::kInk);
        auto* typer = text->node()->AddComponent<TypewriterEffect>();
        typer->typingSpeed = 0.04f;
        if (AudioManager* audio = AudioManager::Instance()) {
            // The key sound goes through the effects player, so it follows the effects volume.
            typer->typingSound = AudioClips::Load(std::string("Audio/SFX/") + sfx::kTypewriter);
            typer->audioSource = audio->soundEffectSource;
        }

        // Ties one tab to its page for the PageManager. The entries are added in tab order, so
        // place i in pageToggles is page i of the content.
        PageToggle pt;
        pt.toggle = toggle;
        pt.page = page;
        pt.buttonBackground = tab->GetComponent<Image>();
        pt.normalBackground = tabPicture;
        pt.selectedBackground = openTabPicture;
        pt.buttonText = caption;
        pt.unreadIcon = dot->GetComponent<Image>();
        pages->pageToggles.push_back(std::move(pt));
    }
    *pagesOut = pages;
    ApplyTheme(w, c.theme);
    w->SetActive(false);
    return w;
}

Node* Shop(Node* canvas, const DesktopContent::Shop& shop) {
    Node* body = nullptr;
    Node* w = Window("ShopWindow", canvas, At(kShop.window), shop.title, &body);
    FitTitle(w, boxes::kShopTitle);
    CloseButton(w, kShop.window.w);
    boxes::kShopBalance.Place("Balance", body, kShop.balanceX, kShop.balanceY, shop.balance, colors::kMutedInk);
    Text* tip = boxes::kShopTip.Place("Tip", body, kShop.tipX, kShop.tipY, "", Color::FromBytes(200, 60, 60),
                                      Alignment::MiddleCenter);
    // A list, so a writer can stock as many items as they like.
    Node* content = nullptr;
    ScrollList("Items", body, At(kShop.list), Color::FromBytes(236, 238, 244), kShop.listSpacing, &content);
    for (std::size_t i = 0; i < shop.items.size(); ++i) {
        const DesktopContent::ShopItem& item = shop.items[i];
        Node* row =
            Panel(std::string("Item") + std::to_string(i + 1), content, At(kShop.row), Color::FromBytes(246, 247, 250));
        row->AddComponent<LayoutElement>()->preferredHeight = kShop.row.h;
        // A picture that cannot be found leaves the row as text only (the log names the file).
        auto picture = item.picture.empty() ? nullptr : Resources::LoadSprite(item.picture);
        if (picture) {
            Node* frame = Panel("Picture", row, At(kShop.picture), Color::White());
            if (Image* image = PanelImage(frame)) {
                image->sprite = picture;
                image->preserveAspect = true;
                image->raycastTarget = false;
            }
        }
        // A row without a picture, or whose picture was not found, starts its text near the left
        // edge instead of leaving a hole.
        const float textX = picture ? kShop.textBesidePictureX : kShop.textX;
        boxes::kShopName.Place("Name", row, textX, kShop.nameY, item.name, colors::kInk);
        boxes::kShopNote.Place("Note", row, textX, kShop.noteY, item.note, colors::kMutedInk);
        boxes::kShopPrice.Place("Price", row, kShop.priceX, kShop.priceY, item.price, colors::kInk,
                                Alignment::MiddleRight);
        Button* buy = TextButton("Buy", row, At(kShop.buy), "购买", 24);
        const Ref<Text> tipRef(tip);
        const std::string refusal = shop.refusal;
        // No purchase goes through: each click shows the refusal and sets the same story fact. The
        // handler copies the text and holds the tip by Ref, so it needs neither shop nor this
        // call's locals later.
        buy->onClick.Add([tipRef, refusal] {
            if (Text* t = tipRef.get()) t->SetText(refusal);
            story_facts::Set(story_facts::kShop, "被拒");
        });
    }
    ApplyTheme(w, shop.theme);
    w->SetActive(false);
    return w;
}

Node* Inbox(Node* canvas, const DesktopContent& c) {
    Node* body = nullptr;
    Node* w = Window("Inbox", canvas, At(kInbox.window), "邮箱 · 收件箱", &body);
    CloseButton(w, kInbox.window.w);
    Node* content = nullptr;
    RectTransform r = RectTransform::Stretch();
    // On a stretched rectangle a negative size is an inset: the list is 20 narrower and 20 lower
    // than the body.
    r.sizeDelta = {-kInbox.margin, -kInbox.margin};
    ScrollList("List", body, r, Color::FromBytes(244, 245, 248), kInbox.spacing, &content);
    int row = 0;
    // Newest first, by each mail's own time.
    std::vector<std::string> times;
    // Mails kept out of the inbox are listed too, because NewestFirst returns places in this list
    // that are then used on c.mails. Leaving them out here would shift the places; they are
    // skipped inside the loop.
    for (const DesktopContent::Mail& mail : c.mails) times.push_back(mail.time);
    for (const std::size_t index : MailTime::NewestFirst(times)) {
        const DesktopContent::Mail& mail = c.mails[index];
        if (!mail.inInbox) continue;
        Node* entry = Panel("Mail" + std::to_string(++row), content, At(kInbox.entry), Color::White());
        entry->AddComponent<LayoutElement>()->preferredHeight = kInbox.entry.h;
        Button* b = entry->AddComponent<Button>();
        boxes::kInboxEntry.Place("Label", entry, kInbox.labelX, 0, mail.sender + " · " + mail.subject, colors::kInk,
                                 Alignment::MiddleLeft);
        boxes::kInboxTime.Place("Time", entry, kInbox.timeX, 0, mail.time, colors::kMutedInk, Alignment::MiddleRight);
        const std::string name = mail.window;
        b->onClick.Add([name] { OpenByName(name); });
    }
    w->SetActive(false);
    return w;
}

}  // namespace

DesktopExtras BuildDesktopExtras(Node* canvas, const DesktopContent& content) {
    DesktopExtras x;

    Node* icons = Node::Create("DesktopIcons", canvas);
    icons->rect = RectTransform::Stretch();
    // Placed right after the wallpaper among the canvas's children, so the icons lie over it and
    // under the windows built below.
    if (Node* wallpaper = canvas->FindChild("Wallpaper")) icons->SetSiblingIndex(wallpaper->GetSiblingIndex() + 1);

    int index = 0;
    // index only drives the cascade and follows the file's order, not the inbox's sorting; it
    // restarts for the ads below.
    for (const DesktopContent::Mail& mail : content.mails)
        x.mails.emplace_back(mail.window, MailWindow(canvas, mail, index++));
    x.inbox = Inbox(canvas, content);
    x.shop = Shop(canvas, content.shop);
    float collectionX = kCollection.window.x;
    for (const DesktopContent::Collection& c : content.collections) {
        PageManager* pages = nullptr;
        x.collections.emplace_back(c.window, EventCollection(canvas, c, collectionX, &pages));
        // Pushed for each collection along with its window, so collectionPages[i] belongs to
        // collections[i].
        x.collectionPages.push_back(pages);
        collectionX += kCollection.stepX;
    }
    index = 0;
    for (const DesktopContent::Ad& ad : content.ads) x.ads.emplace_back(ad.window, AdWindow(canvas, ad, index++));

    x.emailIcon = DesktopIcon(icons, "EmailIcon", kIcon.emailX, "邮箱", Color::FromBytes(70, 130, 220));
    const Ref<Node> inbox(x.inbox);
    x.emailIcon->GetComponent<Button>()->onClick.Add([inbox] {
        Node* w = inbox.get();
        if (!w) return;
        // The mail icon is a toggle: a second click hides the inbox, and it is raised only when it
        // has just been shown.
        w->SetActive(!w->activeSelf());
        if (w->activeSelf()) WindowDrag::BringToFront(w);
    });
    struct Shortcut {
        std::string node;
        std::string caption;
        std::string window;
        Color color;
    };
    std::vector<Shortcut> shortcuts;
    if (!content.shop.icon.empty())
        shortcuts.push_back({"ShopIcon", content.shop.icon, "shop", Color::FromBytes(240, 150, 60)});
    const Color collectionColors[] = {Color::FromBytes(236, 120, 180), Color::FromBytes(255, 214, 102),
                                      Color::FromBytes(120, 200, 160), Color::FromBytes(160, 140, 230)};
    for (std::size_t i = 0; i < content.collections.size(); ++i) {
        const DesktopContent::Collection& c = content.collections[i];
        if (c.icon.empty()) continue;
        // Number and colour come from the collection's place in the file, counting those without
        // an icon. If the first has none, the second is still CollectionIcon2, with its own
        // picture and colour, but takes the next free place in the row.
        shortcuts.push_back({"CollectionIcon" + std::to_string(i + 1), c.icon, c.window, collectionColors[i % 4]});
    }
    float iconX = kIcon.firstShortcutX;
    for (const Shortcut& s : shortcuts) {
        Node* icon = DesktopIcon(icons, s.node, iconX, s.caption, s.color);
        iconX += kIcon.step;
        const std::string name = s.window;
        icon->GetComponent<Button>()->onClick.Add([name] { OpenByName(name); });
    }
    return x;
}

void AssignDesktopExtras(UIManager& ui, const DesktopExtras& x) {
    ui.shopWindow = x.shop;
    ui.Icon_Email = x.emailIcon;
    std::vector<std::pair<std::string, Ref<Node>>> extra;
    auto assign = [&](const DesktopExtras::Named& named) {
        const auto& [name, window] = named;
        // The string decides, not the field's name: inventoryWindow and settingsWindow hold event
        // collections here.
        if (name == "魔法少女_事件集") {
            ui.inventoryWindow = window;
        } else if (name == "主神_事件集") {
            ui.settingsWindow = window;
        } else if (name == "email_Advertising1") {
            ui.email_Advertising1 = window;
        } else {
            // The names are numbered from 1, so email_Novels1 goes to slot 0. return void(...)
            // stores the window and leaves the lambda, which keeps a placed window out of extra; a
            // number past the list's size falls through to it.
            for (std::size_t i = 0; i < ui.email_Novels.size(); ++i)
                if (name == "email_Novels" + std::to_string(i + 1)) return void(ui.email_Novels[i] = window);
            for (std::size_t i = 0; i < ui.email_Love.size(); ++i)
                if (name == "email_Love" + std::to_string(i + 1)) return void(ui.email_Love[i] = window);
            // Here the names come from a table that must run parallel to advertisingWindows, place
            // i to place i.
            for (std::size_t i = 0; i < ui.advertisingWindows.size(); ++i)
                if (name == UIManager::kAdvertisingWindowNames[i]) return void(ui.advertisingWindows[i] = window);
            extra.emplace_back(name, window);
        }
    };
    for (const auto* list : {&x.mails, &x.ads, &x.collections})
        for (const DesktopExtras::Named& named : *list) assign(named);
    // Added only when some window found no field of its own; extra is moved from and must not be
    // used after this.
    if (!extra.empty()) ui.node()->AddComponent<ExtraWindows>()->windows = std::move(extra);
}

}  // namespace scenes
