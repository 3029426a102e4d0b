/*
 * Turns the desktop's content into windows on the canvas, with the icons that open them. A table
 * of window types names a layer and a build function for each; a pass over one layer runs its
 * builders in table order, enters the named windows in the registry and then makes their icons.
 * The caller makes one pass per layer, and since later canvas children lie above earlier ones, the
 * order of passes and of table rows decides what covers what. Links, inbox rows and most icons
 * hold just a window's name and look it up in the registry when clicked. The main-god popup keeps
 * the player's answer as a story fact and works out its look from that fact each time it is shown.
 */
#include "scenes/DesktopWindows.h"

#include <algorithm>
#include <optional>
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
#include "scenes/BattlefieldQueueWindow.h"
#include "scenes/DesktopContent.h"
#include "scenes/MailTime.h"
#include "scenes/ScreenGlitch.h"
#include "scenes/SoundCues.h"
#include "scenes/StoryFacts.h"
#include "scenes/TextBox.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/PageManager.h"
#include "shell/TypewriterEffect.h"
#include "shell/UIManager.h"
#include "shell/WindowDrag.h"
#include "shell/WindowFrame.h"
#include "story/AchievementSystem.h"
#include "story/PresentationQueue.h"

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
    // Centred in the icon: 20 left, 64 picture, 20 right make up the width of 104.
    Box picture{20, 4, 64, 64};
    float captionY = 74;
    // The e-mail icon has a place of its own, one step left of the shortcuts: 890 + 120 = 1010,
    // and the next shortcuts follow at 1130 and 1250.
    float emailX = 890, firstShortcutX = 1010, step = 120;
};
constexpr IconLayout kIcon{};

struct MailLayout {
    Box window{460, 150, 820, 560};
    float cascade = 28;    // each further mail opens this much lower and to the right…
    int cascadeCount = 8;  // …and every eighth starts over
    float textX = 24, headerY = 16, bodyY = 64;
    Box rule{24, 54, 772, 2};  // between the sender line and the body
    // The picture ends at 264 + 140 = 404, which leaves 16 above the link at 420. The link ends at
    // 476, inside the 508 that the title bar leaves of the window's 560.
    Box picture{24, 264, 772, 140};
    Box link{310, 420, 200, 56};
    // A mail without a picture is only as tall as its text needs, down to this.
    float minHeight = 280, gap = 24, titleBar = 52;
};
constexpr MailLayout kMail{};

struct AdLayout {
    Box window{180, 120, 600, 360};
    // Nine places before the ads start over: index 8 stands at (180 + 880, 120 + 480) = (1060,
    // 600) and ends at (1660, 960), still on a 1080-high canvas. More steps or wider ones must be
    // checked against the screen's edge.
    float stepX = 110, stepY = 60;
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
    // Tabs start at 20, 170, 320 and 470. The fourth ends at 610 in the 720 wide window; a fifth
    // would end at 760, so more tabs need a smaller step or a wider window.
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
    // Text beside a picture keeps the same gap of 16 that it has from the row's edge: 12 + 64 + 16
    // = 92. Moving or resizing the picture means changing this number too.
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

struct DialogLayout {
    CenteredBox panel{880, 440};  // room for a story dialog of six lines
    float barHeight = 52;
    float titleX = 90, titleY = 6, messageX = 40, messageY = 80;
    // Centred by hand in the 880 wide panel: 340 + 200 + 340. It has to follow any change of the
    // panel's width.
    Box ok{340, 360, 200, 56};
};
constexpr DialogLayout kDialog{};

struct MainGodLayout {
    CenteredBox popup{760, 380, 0, -40};
    float barHeight = 64;
    float textX = 24, titleY = 8, messageY = 84;
    // The pair is centred in 760: 120, button 220, gap 80, button 220, 120.
    Box yes{120, 280, 220, 64}, no{420, 280, 220, 64};
};
constexpr MainGodLayout kMainGod{};

// Moves from a (t = 0) towards b (t = 1), alpha included. t is not clamped, so it must stay within
// 0 to 1. A channel of 0.2 mixed 0.55 towards white gives 0.2 + 0.8 * 0.55 = 0.64.
Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The window's own colours from its content entry (the story's pink window is pink).
void ApplyTheme(Node* window, const DesktopContent::Theme& theme) {
    // Both colours are optional, and one that is absent leaves the window as it was built. Callers
    // run this after setting colours of their own, so a theme wins over them.
    if (theme.titleBar)
        if (auto* frame = window->GetComponent<WindowFrame>()) {
            // The colours go into the frame component, which holds one for each focus state, and
            // not straight onto the title bar's image.
            frame->focusedColor = *theme.titleBar;
            // Out of focus it keeps its colour, paler, so it is still seen as itself.
            frame->unfocusedColor = Mix(*theme.titleBar, colors::kTitleBarUnfocused, 0.5f);
        }
    if (theme.frame)
        if (Image* background = WindowBackground(window)) background->color = *theme.frame;
}

// Desktop controls open windows by name through the registry, and bring them to the front.
void OpenByName(const std::string& name) {
    // The lookup happens at the click, so a link may name a window that is built after the link
    // itself. Without a registry the click does nothing.
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->OpenWindow(name);
    // Checked again after the opening: a name that gives no window, or a window that is still
    // hidden, is not brought forward.
    if (Node* w = ui->GetWindow(name); w && w->activeSelf()) WindowDrag::BringToFront(w);
}

Button* CloseButton(Node* window, float width) {
    Button* close = TitleBarCloseButton(window, width);
    // The handler keeps a Ref and asks it at each click, so it does not rely on a raw pointer
    // staying valid. Closing hides the window and keeps its node, which is what lets it be opened
    // again.
    const Ref<Node> target(window);
    close->onClick.Add([target] {
        if (Node* w = target.get()) w->SetActive(false);
    });
    return close;
}

// The window's title label, narrowed so the title never runs under the close button.
void FitTitle(Node* window, const TextBox& box) {
    // Only the width comes from the text box; place and height are the same for all titles that
    // pass through here.
    if (Node* title = window->FindChild("TitleBar/Title")) title->rect = RectTransform::TopLeft(18, 8, box.width, 40);
}

Node* DesktopIcon(Node* parent, const DesktopIconEntry& entry, float x) {
    // Measured from the bottom-left anchor set below: 780 - 1080 = -300. On a 1080-high canvas the
    // icon's top is at 780, on a 1200-high one at 900, and its lower edge is 180 above the bottom
    // in both.
    RectTransform place = RectTransform::TopLeft(x, kIcon.y - kIcon.screenHeight, kIcon.width, kIcon.height);
    place.anchorMin = place.anchorMax = {0, 1};
    // Fully transparent, yet it carries the button, so the whole 104 by 120 area is the icon's and
    // not just the picture.
    Node* icon = Panel(entry.node, parent, place, Color{0, 0, 0, 0});
    icon->AddComponent<Button>();
    if (Image* picture = PanelImage(Panel("Picture", icon, At(kIcon.picture), entry.color))) {
        // Clicks on the picture have to reach the button on the panel behind it.
        picture->raycastTarget = false;
        // The colour stays for a missing picture.
        if ((picture->sprite = Resources::LoadSprite(entry.picture))) picture->color = Color::White();
    }
    boxes::kIconCaption.Place("Caption", icon, 0, kIcon.captionY, entry.caption, Color::White(),
                              Alignment::UpperCenter);
    return icon;
}

// Fits a mail window without a picture to its text once the text can be measured (and again
// when the fonts change): short mails get a short window, the button sits under the text.
class MailFit : public Component {
public:
    // Both are filled in after the component has been added, so it may run before they are set. A
    // mail without a link leaves the second one null for good.
    Ref<Text> body;
    Ref<Node> link;

    // Fitting on showing catches a font change that came while the mail was hidden, and the update
    // catches one that comes while it is open. When nothing changed, a pass costs one comparison
    // of numbers.
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        const int generation = TextMetrics::Generation();
        Text* text = body.get();
        // A pass without a body must not record the generation, or the pass that has one would
        // take the work as done.
        if (generation == generation_ || !text) return;
        generation_ = generation;
        const TextBox& box = boxes::kMailBody;
        // An empty body still takes one line, and a long one stops at the box's height. std::clamp
        // needs its lower bound not to exceed the upper, so the box must be at least one line
        // high.
        const float textHeight = std::clamp(text->PreferredSize(box.width).y, text->LineHeight(), box.height);
        text->node()->rect.sizeDelta.y = textHeight;
        // Counted in the body's units. A text 100 high ends at 64 + 100 = 164, which puts the link
        // at 164 + 24 = 188 and its end at 188 + 56 = 244.
        float bottom = kMail.bodyY + textHeight;
        if (Node* button = link.get()) {
            // The link moves up with a short text but not below its place in the table. There it
            // ends at 476, and 52 + 476 + 24 = 552 still fits the window's 560.
            button->rect.anchoredPosition.y = std::min(bottom + kMail.gap, kMail.link.y);
            bottom = button->rect.anchoredPosition.y + kMail.link.h;
        }
        // The title bar is added because bottom is measured inside the body. With the link ending
        // at 244 the window is 52 + 244 + 24 = 320 high; the same text without a link gives 52 +
        // 164 + 24 = 240, raised to the minimum of 280.
        node()->rect.sizeDelta.y = std::clamp(kMail.titleBar + bottom + kMail.gap, kMail.minHeight, kMail.window.h);
    }

    // Stands for "not fitted yet", so that the first pass with a body is not skipped.
    int generation_ = -1;
};

Node* LinkButton(Node* parent, const RectTransform& r, const DesktopContent::Link& link) {
    Button* b =
        TextButton("Link", parent, r, link.caption, boxes::kLinkCaption.fontSize, Color::FromBytes(255, 214, 102));
    // Captured by value: the content is a local of the function that builds the desktop and is
    // gone by the time the player clicks.
    const std::string window = link.opens;
    b->onClick.Add([window] { OpenByName(window); });
    return b->node();
}

// The index is the mail's place in the content and sets only where the window opens. Mails that
// the inbox leaves out count as well.
Node* MailWindow(Node* canvas, const DesktopContent::Mail& mail, int index, bool keptInSave) {
    // Index 7 is shifted by 7 * 28 = 196 both ways, to (656, 346); index 8 is back at (460, 150).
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
    // Decided by what the content names, not by whether the picture loads, so the text box and the
    // fixed places below it go together.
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
    Node* link = mail.link ? LinkButton(body, At(kMail.link), *mail.link) : nullptr;
    // A mail with a picture keeps the full window, because its picture and link stand at fixed
    // heights that the fitting would not move together.
    if (!withPicture) {
        auto* fit = w->AddComponent<MailFit>();
        fit->body = text;
        fit->link = link;
    }
    ApplyTheme(w, mail.theme);
    w->SetActive(false);
    // Hidden first and watched afterwards, so that being built does not look like being shown to
    // the player. The flag comes from the type's table row.
    if (keptInSave) story_facts::MarkReadWhenShown(w, mail.window);
    return w;
}

Node* AdWindow(Node* canvas, const DesktopContent::Ad& ad, int index) {
    // The place repeats every ninth ad: index 9 opens where index 0 did.
    const float step = static_cast<float>(index % kAd.steps);
    Box box = kAd.window;
    box.x += step * kAd.stepX;
    box.y += step * kAd.stepY;
    Node* body = nullptr;
    Node* w = Window(ad.window, canvas, At(box), ad.headline, &body);
    FitTitle(w, boxes::kAdHeadline);
    // The ad's own colour goes on first, and a frame colour in its theme replaces it further down.
    if (Image* background = WindowBackground(w)) background->color = ad.color;
    CloseButton(w, box.w);
    // Light over the ad's colour, so every popup shouts like a web ad.
    if (auto light = Resources::LoadSprite("Images/UI/AdFlash")) {
        // Made before the mark, the slogan and the link, so it lies under them. Added later, it
        // would wash over the text.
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
    // An ad without a link gets no button and can just be closed.
    if (ad.link) LinkButton(body, At(kAd.link), *ad.link);
    ApplyTheme(w, ad.theme);
    w->SetActive(false);
    return w;
}

// A window whose body switches between tabs; each page types its text in.
Node* EventCollection(Node* canvas, const DesktopContent::Collection& c, float x, PageManager** pagesOut) {
    // The page manager and its toggle group sit on the body. The loop makes one tab and one page
    // per content entry and hands each pair over as a PageToggle; switching between them is left
    // to the page manager, which the caller also receives through pagesOut.
    Box box = kCollection.window;
    box.x = x;
    Node* body = nullptr;
    Node* w = Window(c.window, canvas, At(box), c.title, &body);
    FitTitle(w, boxes::kCollectionTitle);
    CloseButton(w, box.w);
    auto* pages = body->AddComponent<PageManager>();
    pages->toggleGroup = body->AddComponent<ToggleGroup>();
    // Pages past the limit are not built at all, neither tab nor text, since the row has room for
    // a limited number.
    const std::size_t shown = std::min<std::size_t>(c.pages.size(), boxes::kMaxTabs);
    // Without both tab pictures the tabs stay plain colours.
    auto tabPicture = Resources::LoadSprite("Images/UI/Tab");
    auto openTabPicture = Resources::LoadSprite("Images/UI/TabSelected");
    // One missing picture drops the other too, so that a picture for one state is never paired
    // with a plain colour for the other.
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
        // The image's colour tints its sprite, so it turns white to show the picture as drawn. The
        // dark fill stays when there is no picture.
        if (Image* face = PanelImage(tab); face && tabPicture) {
            face->sprite = tabPicture;
            face->color = Color::White();
        }
        Node* dot = Panel("Unread", tab, At(kCollection.unread), Color::FromBytes(236, 72, 72));
        if (Image* marker = PanelImage(dot)) {
            // A click on the dot must count as a click on the tab under it.
            marker->raycastTarget = false;
            if ((marker->sprite = unreadPicture)) marker->color = Color::White();
        }

        // A themed window's pages take a light shade of its frame, so the whole window wears its colour.
        const Color paper =
            c.theme.frame ? Mix(*c.theme.frame, Color::White(), 0.55f) : Color::FromBytes(246, 247, 250);
        // All pages take the same box, so they lie over one another and have to be shown one at a
        // time.
        Node* page = Panel(std::string("Page") + std::to_string(i + 1), body, At(kCollection.page), paper);
        Text* text = boxes::kPageText.Place("Text", page, kCollection.textX, kCollection.textY, p.text, colors::kInk);
        auto* typer = text->node()->AddComponent<TypewriterEffect>();
        typer->typingSpeed = 0.04f;
        // The audio manager has to exist before the windows are built, as it does when the
        // managers are made first. Otherwise the typing effect is left without a sound and a
        // source.
        if (AudioManager* audio = AudioManager::Instance()) {
            // The key sound goes through the effects player, so it follows the effects volume.
            typer->typingSound = AudioClips::Load(std::string("Audio/SFX/") + sfx::kTypewriter);
            typer->audioSource = audio->soundEffectSource;
        }

        PageToggle pt;
        pt.toggle = toggle;
        pt.page = page;
        pt.buttonBackground = tab->GetComponent<Image>();
        // Both backgrounds are null when the tab pictures are missing, and set together otherwise.
        pt.normalBackground = tabPicture;
        pt.selectedBackground = openTabPicture;
        pt.buttonText = caption;
        pt.unreadIcon = dot->GetComponent<Image>();
        // Pages are handed over in the content's order, the same order in which the tabs stand.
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
    // One line shared by all items. It starts empty and is filled by the first press of a Buy
    // button.
    Text* tip = boxes::kShopTip.Place("Tip", body, kShop.tipX, kShop.tipY, "", Color::FromBytes(200, 60, 60),
                                      Alignment::MiddleCenter);
    // A list, so a writer can stock as many items as they like.
    Node* content = nullptr;
    ScrollList("Items", body, At(kShop.list), Color::FromBytes(236, 238, 244), kShop.listSpacing, &content);
    for (std::size_t i = 0; i < shop.items.size(); ++i) {
        const DesktopContent::ShopItem& item = shop.items[i];
        Node* row =
            Panel(std::string("Item") + std::to_string(i + 1), content, At(kShop.row), Color::FromBytes(246, 247, 250));
        // Rows are all made at (0, 0) and the list stacks them by this height. With the spacing of
        // 12, one row starts 92 below the last.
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
        // Goes by the picture that was really loaded, so a row whose picture failed does not keep
        // an empty gap on the left.
        const float textX = picture ? kShop.textBesidePictureX : kShop.textX;
        boxes::kShopName.Place("Name", row, textX, kShop.nameY, item.name, colors::kInk);
        boxes::kShopNote.Place("Note", row, textX, kShop.noteY, item.note, colors::kMutedInk);
        boxes::kShopPrice.Place("Price", row, kShop.priceX, kShop.priceY, item.price, colors::kInk,
                                Alignment::MiddleRight);
        Button* buy = TextButton("Buy", row, At(kShop.buy), "购买", 24);
        const Ref<Text> tipRef(tip);
        // A copy for the handler, which outlives the content it came from.
        const std::string refusal = shop.refusal;
        buy->onClick.Add([tipRef, refusal] {
            if (Text* t = tipRef.get()) t->SetText(refusal);
            // No item can be bought: every Buy press shows the refusal and records the same fact,
            // whichever row it came from.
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
    r.sizeDelta = {-kInbox.margin, -kInbox.margin};
    ScrollList("List", body, r, Color::FromBytes(244, 245, 248), kInbox.spacing, &content);
    int row = 0;
    // Newest first, by each mail's own time.
    std::vector<std::string> times;
    // Includes the mails the inbox leaves out, since the indices that come back are used on the
    // content's own list. Filtering here would shift them onto the wrong mails.
    for (const DesktopContent::Mail& mail : c.mails) times.push_back(mail.time);
    for (const std::size_t index : MailTime::NewestFirst(times)) {
        const DesktopContent::Mail& mail = c.mails[index];
        // Left out after sorting and before the row counter moves on, so rows are numbered without
        // gaps: of three mails with the middle one left out, the entries are Mail1 and Mail2.
        if (!mail.inInbox) continue;
        Node* entry = Panel("Mail" + std::to_string(++row), content, At(kInbox.entry), Color::White());
        entry->AddComponent<LayoutElement>()->preferredHeight = kInbox.entry.h;
        // The button sits on the entry itself, so the whole row opens the mail and not just its
        // label.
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

// Its own colours are optional, but the desk's must both be present: the argument of value_or is
// evaluated even when it is not needed, and reading an empty optional there is undefined. The
// table row for the dialog supplies both.
Node* BuildDialog(Node* canvas, const DesktopContent::Popup& texts, const DesktopContent::Theme& desk) {
    Node* dialog = Dialog("DialogPanel", canvas, At(kDialog.panel), texts.theme.frame.value_or(*desk.frame),
                          texts.theme.titleBar.value_or(*desk.titleBar), kDialog.barHeight);
    dialog->tag = WindowDrag::kStaysInFrontTag;  // the story's words are never hidden under a window
    text_boxes::kDialogTitle.Place("Title", dialog->FindChild("TitleBar"), kDialog.titleX, kDialog.titleY, texts.title,
                                   Color::White(), Alignment::MiddleCenter);
    text_boxes::kDialogMessage.Place("Message", dialog, kDialog.messageX, kDialog.messageY, texts.message, colors::kInk,
                                     Alignment::MiddleCenter);
    Button* ok = TextButton("OK", dialog, At(kDialog.ok), "确定", 26, colors::kAccent);
    if (Text* t = ButtonLabel(ok)) t->color = Color::White();
    // The raw pointer is fine to hold here because the button is a child of the dialog and goes
    // with it.
    ok->onClick.Add([dialog] {
        // Dismissing has to come before the queue advances. The next message may use this same
        // panel, and dismissing afterwards would close that one unread. Without a registry the
        // panel is simply hidden.
        if (UIManager* ui = UIManager::Instance())
            ui->DismissDialog();
        else
            dialog->SetActive(false);
        // What waited for the dialog comes in the same frame: the next message replaces this one.
        if (PresentationQueue* queue = PresentationQueue::Instance()) queue->Advance();
    });
    dialog->SetActive(false);
    return dialog;
}

// Brings the main-god popup back after the first 否, a moment later, as the chat warned. Sits on the canvas:
// a sequence on the hidden popup itself would stop with it.
class MainGodReturn : public Component {
public:
    Ref<Node> popup;
    // Called once the popup has been hidden. The wait runs on this component's node, so it goes on
    // while the popup is inactive.
    void BringBack() { StartSequence(BringBackSoon()); }

private:
    engine::Sequence BringBackSoon() {
        co_await engine::WaitSeconds(kMainGodReturnSeconds);
        // Asked after the wait, since the popup may have gone in the meantime.
        if (Node* p = popup.get()) {
            // Showing it runs the popup's OnEnable, which finds the recorded 否 and greys the
            // button. Nothing has to be passed along here.
            p->SetActive(true);
            WindowDrag::BringToFront(p);
        }
    }
    static constexpr float kMainGodReturnSeconds = 0.6f;
};

// 是 unlocks the achievement; the first 否 closes the popup, which comes back with 否 greyed out, and that 否
// only gives a tip. What the player did is a story fact the chat answers.
class MainGodPopupBehaviour : public Component {
public:
    Ref<Text> message;
    Ref<Button> no;
    // A copy, because the texts are needed at clicks long after the content is gone.
    DesktopContent::Popup texts;
    Ref<MainGodReturn> returner;

    // Worked out anew at each showing from the story fact. It also tolerates message and no being
    // unset, since the component is added before they are filled in.
    void OnEnable() override { ShowState(); }

    void OnYes() {
        // The earlier answer is read before the new one overwrites it: a 是 after a 否 is stored as
        // 被迫, a 是 straight away as 是.
        story_facts::Set(story_facts::kMainGod, Declined() ? "被迫" : "是");
        if (AchievementSystem* a = AchievementSystem::Instance()) a->UnlockAchievement("main_god");
        node()->SetActive(false);
    }

    void OnNo() {
        // Second 否: the popup stays open and the fact stays as it is, so 是 is the button that
        // closes it from here. An empty tip text leaves the message unchanged.
        if (Declined()) {
            if (Text* m = message.get(); m && !texts.refused.empty()) m->SetText(texts.refused);
            return;
        }
        // Recorded before the popup returns, because its next showing reads this fact. Without it
        // the popup would come back as if never answered, and could be declined again and again.
        story_facts::Set(story_facts::kMainGod, "否");
        node()->SetActive(false);
        if (MainGodReturn* r = returner.get()) r->BringBack();
    }

private:
    // True for the plain 否 alone. No answer yet, 是 and 被迫 all show the popup in its first form.
    static bool Declined() { return story_facts::Get(story_facts::kMainGod) == "否"; }

    void ShowState() {
        const bool declined = Declined();
        // Without a text for the second showing the first message is used again.
        if (Text* m = message.get()) m->SetText(declined && !texts.again.empty() ? texts.again : texts.message);
        if (Button* b = no.get()) {
            // The button's own colours are kept once, before the first change. Taking them at each
            // showing would save the grey as the normal look after one refusal.
            if (!resting_) resting_ = b->colors;
            // Greyed, yet it still answers a click with the tip.
            b->colors = declined ? GreyedOut() : *resting_;
            if (Text* caption = ButtonLabel(b)) caption->color = declined ? kGreyInk : colors::kInk;
        }
    }
    static engine::ColorBlock GreyedOut() {
        engine::ColorBlock c;
        // The same grey in all three states, so the button does not react to hovering or pressing
        // and looks switched off.
        c.normal = c.highlighted = c.pressed = Color{0.5f, 0.5f, 0.53f, 1};
        return c;
    }
    static constexpr Color kGreyInk = Color::FromBytes(120, 120, 126);
    std::optional<engine::ColorBlock> resting_;
};

// Follows the dialog's rule for colours: the desk theme must hold both. The behaviour goes on the
// popup to notice each showing, and the returner on the canvas to outlast its hiding.
Node* BuildMainGod(Node* canvas, const DesktopContent::Popup& texts, const DesktopContent::Theme& desk) {
    Node* popup = Dialog("MainGodPopup", canvas, At(kMainGod.popup), texts.theme.frame.value_or(*desk.frame),
                         texts.theme.titleBar.value_or(*desk.titleBar), kMainGod.barHeight);
    popup->tag = WindowDrag::kStaysInFrontTag;
    text_boxes::kPopupTitle.Place("Title", popup->FindChild("TitleBar"), kMainGod.textX, kMainGod.titleY, texts.title,
                                  Color::FromBytes(255, 214, 102), Alignment::MiddleCenter);
    Text* message = text_boxes::kPopupMessage.Place("Message", popup, kMainGod.textX, kMainGod.messageY, texts.message,
                                                    Color::White(), Alignment::MiddleCenter);
    Button* yes = TextButton("Yes", popup, At(kMainGod.yes), "是", 28, Color::FromBytes(255, 214, 102));
    Button* no = TextButton("No", popup, At(kMainGod.no), "否", 28);
    auto* returner = canvas->AddComponent<MainGodReturn>();
    returner->popup = Ref<Node>(popup);
    auto* behaviour = popup->AddComponent<MainGodPopupBehaviour>();
    behaviour->message = message;
    behaviour->no = no;
    behaviour->texts = texts;
    behaviour->returner = returner;
    // Both handlers go through a Ref, so a click does nothing if the behaviour is gone.
    const Ref<MainGodPopupBehaviour> self(behaviour);
    yes->onClick.Add([self] {
        if (self) self->OnYes();
    });
    no->onClick.Add([self] {
        if (self) self->OnNo();
    });
    popup->SetActive(false);
    return popup;
}

// --- Each type's builder: its windows from the content, with their names and entries. ---

std::vector<BuiltWindow> BuildMails(Node* canvas, const DesktopContent& content, const DesktopWindowType& type) {
    std::vector<BuiltWindow> out;
    // Counts in the content's order, which sets the cascade. The inbox sorts by time on its own,
    // so neighbours there need not open side by side.
    int index = 0;
    for (const DesktopContent::Mail& mail : content.mails)
        out.push_back({mail.window, MailWindow(canvas, mail, index++, type.keptInSave)});
    return out;
}

std::vector<BuiltWindow> BuildInbox(Node* canvas, const DesktopContent& content, const DesktopWindowType&) {
    // Opened by the e-mail icon, not by name; the icon itself is a registry window.
    BuiltWindow inbox{"", Inbox(canvas, content)};
    // The empty name keeps the window out of the registry and makes its icon show and hide it. The
    // icon is registered under a name of its own, and its fixed x means it takes no place in the
    // row of shortcuts.
    inbox.icon = DesktopIconEntry{"EmailIcon", "邮箱",      "Images/Desktop/Icon_Email", Color::FromBytes(70, 130, 220),
                                  "图标_邮箱", kIcon.emailX};
    return {inbox};
}

std::vector<BuiltWindow> BuildShop(Node* canvas, const DesktopContent& content, const DesktopWindowType&) {
    BuiltWindow shop{"shop", Shop(canvas, content.shop)};
    // Without a caption the shop gets no icon, but it is still registered and can be opened by
    // name from a link.
    if (!content.shop.icon.empty())
        shop.icon =
            DesktopIconEntry{"ShopIcon", content.shop.icon, "Images/Desktop/Icon_Shop", Color::FromBytes(240, 150, 60)};
    return {shop};
}

std::vector<BuiltWindow> BuildCollections(Node* canvas, const DesktopContent& content, const DesktopWindowType&) {
    // Picked with i % 4 below, so the number of colours and that divisor must change together. A
    // fifth collection gets the first colour again.
    static constexpr Color kIconColors[] = {Color::FromBytes(236, 120, 180), Color::FromBytes(255, 214, 102),
                                            Color::FromBytes(120, 200, 160), Color::FromBytes(160, 140, 230)};
    std::vector<BuiltWindow> out;
    // Windows open at 300, 420, 540 and so on, with no starting over: the sixth would begin at
    // 900.
    float x = kCollection.window.x;
    for (std::size_t i = 0; i < content.collections.size(); ++i) {
        const DesktopContent::Collection& c = content.collections[i];
        BuiltWindow built{c.window};
        built.window = EventCollection(canvas, c, x, &built.pages);
        x += kCollection.stepX;
        const std::string number = std::to_string(i + 1);
        // The number is the collection's place in the content, icon or not. If the second of three
        // has no icon, the others still use the pictures numbered 1 and 3.
        if (!c.icon.empty())
            built.icon = DesktopIconEntry{"CollectionIcon" + number, c.icon, "Images/Desktop/Icon_Collection" + number,
                                          kIconColors[i % 4]};
        out.push_back(std::move(built));
    }
    return out;
}

std::vector<BuiltWindow> BuildAds(Node* canvas, const DesktopContent& content, const DesktopWindowType&) {
    std::vector<BuiltWindow> out;
    int index = 0;
    for (const DesktopContent::Ad& ad : content.ads) out.push_back({ad.window, AdWindow(canvas, ad, index++)});
    return out;
}

std::vector<BuiltWindow> BuildQueue(Node* canvas, const DesktopContent&, const DesktopWindowType&) {
    // Takes nothing from the content. The desktop fetches the queue window from the registry right
    // after this layer is built, to give it a taskbar button.
    return {{"battlefieldqueue", BuildBattlefieldQueueWindow(canvas)}};
}

std::vector<BuiltWindow> BuildStoryDialog(Node* canvas, const DesktopContent& content, const DesktopWindowType& type) {
    // The row's theme supplies the colours that the content does not set.
    return {{"dialogPanel", BuildDialog(canvas, content.dialog, type.theme)}};
}

std::vector<BuiltWindow> BuildMainGodPopup(Node* canvas, const DesktopContent& content, const DesktopWindowType& type) {
    return {{"maingodpopup", BuildMainGod(canvas, content.mainGod, type.theme)}};
}

std::vector<BuiltWindow> BuildGlitch(Node* canvas, const DesktopContent&, const DesktopWindowType&) {
    return {{kScreenGlitchWindow, BuildScreenGlitch(canvas)}};
}

// Within one layer the row order is the build order and so the stacking order: the main-god popup
// is made after the dialog and lies above it. A builder receives its own row, from which the mails
// take the save flag and the two popups their default colours.
std::vector<DesktopWindowType> MakeWindowTypes() {
    using E = DesktopWindowType::Entry;
    using L = DesktopWindowType::Layer;
    using T = DesktopContent::Theme;
    // The dialog and the popup stand over everything the player opened, so they come after the
    // music player and the achievements; the glitch comes last of all.
    return {
        {"mail", L::Desk, E::Inbox, true, T{}, BuildMails},
        {"inbox", L::Desk, E::DesktopIcon, false, T{}, BuildInbox},
        {"shop", L::Desk, E::DesktopIcon, false, T{}, BuildShop},
        {"collection", L::Desk, E::DesktopIcon, false, T{}, BuildCollections},
        {"ad", L::Desk, E::None, false, T{}, BuildAds},
        {"queue", L::Front, E::Taskbar, false, T{}, BuildQueue},
        {"dialog", L::Front, E::None, false, T{colors::kTitleBar, Color::FromBytes(250, 250, 252), 0},
         BuildStoryDialog},
        {"mainGod", L::Front, E::None, false, T{Color::FromBytes(92, 60, 140), Color::FromBytes(32, 24, 48), 0},
         BuildMainGodPopup},
        {"glitch", L::Last, E::None, false, T{}, BuildGlitch},
    };
}

}  // namespace

const std::vector<DesktopWindowType>& DesktopWindowTypes() {
    // Made at the first call and kept, so the reference stays valid for the rest of the program.
    static const std::vector<DesktopWindowType> types = MakeWindowTypes();
    return types;
}

std::vector<BuiltWindow> BuildDesktopWindows(Node* canvas, const DesktopContent& content, UIManager& ui,
                                             DesktopWindowType::Layer layer) {
    // Runs once per layer. The desktop makes its music player, achievements and taskbar between
    // the passes, and that is how they come to lie between the layers.
    std::vector<BuiltWindow> built;
    for (const DesktopWindowType& type : DesktopWindowTypes())
        if (type.layer == layer)
            for (BuiltWindow& w : type.build(canvas, content, type)) built.push_back(std::move(w));
    // All windows of the layer are registered before an icon is made. Windows with an empty name
    // are left to whoever holds their node.
    for (const BuiltWindow& w : built)
        if (!w.name.empty()) ui.Assign(w.name, w.window);

    // The icons sit just above the wallpaper, below every window.
    Node* icons = canvas->FindChild("DesktopIcons");
    // Starts over on each call, so types with shortcut icons belong in one layer; now they are all
    // in Desk. With a shop and two collections the icons stand at 1010, 1130 and 1250.
    float nextX = kIcon.firstShortcutX;
    for (const BuiltWindow& w : built) {
        if (!w.icon) continue;
        // Made when the first icon needs it and found again by later passes. A new node is the
        // last on the canvas and would cover the windows just built, so it is moved down to just
        // after the wallpaper.
        if (!icons) {
            icons = Node::Create("DesktopIcons", canvas);
            icons->rect = RectTransform::Stretch();
            if (Node* wallpaper = canvas->FindChild("Wallpaper"))
                icons->SetSiblingIndex(wallpaper->GetSiblingIndex() + 1);
        }
        float x = nextX;
        // An icon with its own x does not move the row on, so the first shortcut still gets 1010
        // after the e-mail icon.
        if (w.icon->x)
            x = *w.icon->x;
        else
            nextX += kIcon.step;
        Node* icon = DesktopIcon(icons, *w.icon, x);
        // Puts the icon itself in the registry, so that it can be reached by name like a window.
        if (!w.icon->registryName.empty()) ui.Assign(w.icon->registryName, icon);
        Button* button = icon->GetComponent<Button>();
        if (!w.name.empty()) {
            // The handler needs its own copy, since this list goes away when its holder is done
            // with it.
            const std::string name = w.name;
            button->onClick.Add([name] { OpenByName(name); });
        } else {
            // A window the registry does not hold: its icon shows and hides it.
            const Ref<Node> window(w.window);
            // Unlike the named windows, which a click opens or brings forward, this one is closed
            // by a second click on its icon.
            button->onClick.Add([window] {
                Node* target = window.get();
                if (!target) return;
                target->SetActive(!target->activeSelf());
                if (target->activeSelf()) WindowDrag::BringToFront(target);
            });
        }
    }
    return built;
}

}  // namespace scenes
