#include "scenes/DesktopExtras.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/UiKit.h"
#include "shell/PageManager.h"
#include "shell/TypewriterEffect.h"
#include "shell/UIManager.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

struct Mail {
    const char* sender;
    const char* subject;
    const char* body;
};

constexpr Mail kAdvertisingMail = {
    "福利中心", "【恭喜】您已获得加班补贴领取资格！",
    "尊敬的用户：\n系统检测到您已连续加班多日，特为您发放「精神补贴」一份。名额有限，先到先得，点击下方按钮立即领取！\n"
    "（本邮件由系统自动发送，请勿回复，回复了也没人看。）"};

constexpr std::array<Mail, 10> kNovelMails = {{
    {"夜读小说网", "《加班修仙传》更新：第1章 工位有灵根",
     "林小北加班到十点，忽然发现工位下面的插线板在发光。\n系统提示：检测到灵根，属性——摸鱼。"},
    {"夜读小说网", "《加班修仙传》更新：第2章 周报心法",
     "师父说：周报的最高境界，是写满三页，什么也没说。\n林小北当场顿悟，修为突破到练气二层。"},
    {"夜读小说网", "《加班修仙传》更新：第3章 咖啡灵泉",
     "茶水间的咖啡机其实是一口灵泉，只是每天下午三点，就会被行政部准时抽干。"},
    {"夜读小说网", "《加班修仙传》更新：第4章 需求变更劫",
     "天劫降临，产品经理第七次修改需求。\n林小北撑起「已读不回」护盾，硬生生扛下了三道雷。"},
    {"夜读小说网", "《加班修仙传》更新：第5章 会议室秘境",
     "走进会议室的人都说「五分钟就好」。\n等他们出来，外面已经过去了两个小时。"},
    {"夜读小说网", "《加班修仙传》更新：第6章 键盘剑诀",
     "他的机械键盘每敲一下都是一道剑气。\n隔壁工位的同事终于忍不住，默默递来一副耳塞。"},
    {"夜读小说网", "《加班修仙传》更新：第7章 老板神识", "老板的神识能扫过整层楼，却扫不到按下 Alt+Tab 之后的那一秒。"},
    {"夜读小说网", "《加班修仙传》更新：第8章 外卖遁术",
     "外卖小哥踏着电动车御风而来，十点四十准时落地前台。\n林小北感动得差点当场结丹。"},
    {"夜读小说网", "《加班修仙传》更新：第9章 打卡大阵", "公司门口的打卡机是上古大阵。\n迟到一分钟，全勤奖灰飞烟灭。"},
    {"夜读小说网", "《加班修仙传》更新：第10章 下班飞升",
     "十一点五十九分，林小北终于合上电脑，脚下升起七彩祥云。\n——原来只是电梯的灯坏了。（本卷完）"},
}};

constexpr std::array<Mail, 11> kLoveMails = {{
    {"一位不愿透露姓名的同事", "你好", "我注意你很久了。\n每天晚上，你都是整层楼最后一个关灯的人。"},
    {"一位不愿透露姓名的同事", "关于叹气", "今天你在茶水间叹了三口气。\n第二口最好听。"},
    {"一位不愿透露姓名的同事", "键盘声", "你的键盘声像下雨。\n我在旁边听着，连bug都变少了。"},
    {"一位不愿透露姓名的同事", "那颗糖", "我在你桌上放了一颗糖。\n如果被老王吃了，请不要怪他，他也很累。"},
    {"一位不愿透露姓名的同事", "你的周报", "你昨天的周报写得真好，尤其是那句「持续推进中」。\n我反复读了好几遍。"},
    {"一位不愿透露姓名的同事", "天凉了", "天气转凉，记得把空调遥控器从行政姐姐那里抢回来。"},
    {"一位不愿透露姓名的同事", "宵夜", "我想约你吃宵夜。\n可我们俩的会议，都排到了十一点半。"},
    {"一位不愿透露姓名的同事", "已读", "你发的每一条群消息我都点了「已读」。\n这是我能做到的最浪漫的事。"},
    {"一位不愿透露姓名的同事", "一个约定", "如果今晚你能准时下班，我就告诉你我是谁。"},
    {"一位不愿透露姓名的同事", "你又加班了", "好吧，给你一点提示：\n我每天都陪你到最后，而且从来不说话。"},
    {"一位不愿透露姓名的同事", "真相", "我是你的显示器。\n请早点休息吧，我也想关机了。\n——永远为你亮着的我"},
}};

struct Ad {
    const char* headline;
    const char* slogan;
    Color color;
};

// Same order as the registry's advertisement names.
constexpr std::array<Ad, 9> kAds = {{
    {"是兄弟就来砍我！", "一刀九九九，加班不如来屠龙。\n今晚十点开新服，首充送屠龙宝刀。",
     Color::FromBytes(150, 40, 30)},
    {"深夜寂寞？", "美女客服在线陪聊，二十四小时不休息。\n——因为她是AI，而且只会说「亲，在的」。",
     Color::FromBytes(190, 70, 140)},
    {"废土OL · 末日求生", "核战之后，人类只剩两种：\n拾荒者，和还在写周报的人。", Color::FromBytes(110, 96, 60)},
    {"后宫养成：霸总男宠", "招募九位美男为你打工。\n他们加班，你下班，这才叫逆袭！", Color::FromBytes(120, 60, 170)},
    {"朕乃秦始皇", "朕在海外被困，急需五十两复国。\n今夜汇款者，封为长城项目经理。", Color::FromBytes(40, 40, 44)},
    {"地球OL · 全新资料片", "开放世界，真实物理，超长在线时间。\n唯一的缺点：不能存档，也不能退出。",
     Color::FromBytes(30, 110, 170)},
    {"线上娱乐城 · 首充翻倍", "……才怪。本广告纯属虚构。\n赌博害人，钱请留着吃宵夜。", Color::FromBytes(200, 150, 20)},
    {"基金会诚聘夜班保安", "工作内容：看守一间会自己开会的会议室。\n要求：不要与会议室对视。",
     Color::FromBytes(60, 70, 80)},
    {"下班酒吧 · 加班族半价", "凭工牌进门，十二点前到的，\n送一杯「明天再说」。", Color::FromBytes(140, 60, 40)},
}};

struct Tab {
    const char* caption;
    const char* text;
};

constexpr std::array<Tab, 3> kMagicGirlTabs = {{
    {"契约", "一只会说话的白猫跳上工位：「和我签订契约，成为魔法少女吧！」\n你问：「有五险一金吗？」\n白猫沉默了。"},
    {"变身", "变身口令是「我马上就改」。\n每说一次，就能获得五分钟的无敌时间，然后需求再变一次。"},
    {"战斗", "今晚的敌人是「线上事故」。\n魔法少女挥动鼠标：回滚、重启、写复盘，三连击！"},
}};

constexpr std::array<Tab, 3> kMainGodTabs = {{
    {"降临", "屏幕上弹出一个金色的窗口：「主神空间欢迎你。」\n你以为是病毒，其实也差不多。"},
    {"任务", "主线任务：在零点前提交工作日志。\n失败惩罚：明早九点开会解释原因。"},
    {"奖励", "完成任务可获得奖励点数，可兑换：\n一次准时下班、一杯热奶茶，或一句老板的「辛苦了」（限量）。"},
}};

struct ShopItem {
    const char* name;
    const char* price;
    const char* note;
};

constexpr std::array<ShopItem, 4> kShopItems = {{
    {"冰美式", "¥18", "续命三小时"},
    {"泡面加蛋", "¥8", "夜宵之王"},
    {"护颈枕", "¥59", "给颈椎一点尊严"},
    {"带薪摸鱼券", "¥???", "暂时缺货"},
}};

// Desktop controls open windows by name through the registry, and bring them to the front.
void OpenByName(const std::string& name, const Ref<Node>& window) {
    if (UIManager* ui = UIManager::Instance()) ui->OpenWindow(name);
    if (Node* w = window.get(); w && w->activeSelf()) w->SetAsLastSibling();
}

Button* CloseButton(Node* window, float width) {
    Button* close =
        TextButton("Close", window->FindChild("TitleBar"), RectTransform::TopLeft(width - 60, 8, 48, 36), "×", 26);
    const Ref<Node> target(window);
    close->onClick.Add([target] {
        if (Node* w = target.get()) w->SetActive(false);
    });
    return close;
}

Node* DesktopIcon(Node* parent, const std::string& name, float x, const std::string& caption, Color c) {
    Node* icon = Panel(name, parent, RectTransform::TopLeft(x, 780, 104, 120), Color{0, 0, 0, 0});
    icon->AddComponent<Button>();
    if (Image* picture = PanelImage(Panel("Picture", icon, RectTransform::TopLeft(20, 4, 64, 64), c)))
        picture->raycastTarget = false;
    Label("Caption", icon, RectTransform::TopLeft(0, 74, 104, 40), caption, 20, Color::White(), Alignment::UpperCenter);
    return icon;
}

Node* MailWindow(Node* canvas, const std::string& name, const Mail& mail, int index) {
    const float offset = static_cast<float>(index % 8) * 28;
    Node* body = nullptr;
    Node* w = Window(name, canvas, RectTransform::TopLeft(460 + offset, 150 + offset, 820, 560), mail.subject, &body);
    CloseButton(w, 820);
    Label("From", body, RectTransform::TopLeft(24, 16, 772, 32), std::string("发件人：") + mail.sender, 22,
          colors::kMutedInk);
    Label("Body", body, RectTransform::TopLeft(24, 64, 772, 360), mail.body, 26);
    w->SetActive(false);
    return w;
}

Node* AdWindow(Node* canvas, int index) {
    const Ad& ad = kAds[static_cast<std::size_t>(index)];
    const float step = static_cast<float>(index);
    Node* body = nullptr;
    Node* w = Window(std::string("Ad_") + UIManager::kAdvertisingWindowNames[static_cast<std::size_t>(index)], canvas,
                     RectTransform::TopLeft(180 + step * 110, 120 + step * 60, 600, 360), ad.headline, &body);
    if (Image* background = PanelImage(w)) background->color = ad.color;
    CloseButton(w, 600);
    Label("Slogan", body, RectTransform::TopLeft(24, 24, 552, 160), ad.slogan, 28, Color::White());
    w->SetActive(false);
    return w;
}

// A button on `parent` that opens the advertisement of that index.
void AdLink(Node* parent, const std::string& name, const RectTransform& r, const std::string& caption,
            const DesktopExtras& x, std::size_t ad) {
    Button* b = TextButton(name, parent, r, caption, 24, Color::FromBytes(255, 214, 102));
    const std::string window = UIManager::kAdvertisingWindowNames[ad];
    const Ref<Node> target(x.advertisements[ad]);
    b->onClick.Add([window, target] { OpenByName(window, target); });
}

// A window whose body switches between tabs; each page types its text in.
Node* EventCollection(Node* canvas, const std::string& name, const std::string& title, float x,
                      const std::array<Tab, 3>& tabs, PageManager** pagesOut) {
    Node* body = nullptr;
    Node* w = Window(name, canvas, RectTransform::TopLeft(x, 180, 720, 520), title, &body);
    CloseButton(w, 720);
    auto* pages = body->AddComponent<PageManager>();
    pages->toggleGroup = body->AddComponent<ToggleGroup>();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const float tx = 20 + static_cast<float>(i) * 150;
        Node* tab = Panel(std::string("Tab") + std::to_string(i + 1), body, RectTransform::TopLeft(tx, 16, 140, 48),
                          Color::FromBytes(60, 66, 80));
        auto* toggle = tab->AddComponent<Toggle>();
        Text* caption = Label("Caption", tab, RectTransform::Stretch(), tabs[i].caption, 24, Color::White(),
                              Alignment::MiddleCenter);
        Node* dot = Panel("Unread", tab, RectTransform::TopLeft(120, 6, 14, 14), Color::FromBytes(236, 72, 72));
        dot->GetComponent<Image>()->raycastTarget = false;

        Node* page = Panel(std::string("Page") + std::to_string(i + 1), body, RectTransform::TopLeft(20, 80, 680, 360),
                           Color::FromBytes(246, 247, 250));
        Text* text = Label("Text", page, RectTransform::TopLeft(20, 20, 640, 320), tabs[i].text, 26);
        auto* typer = text->node()->AddComponent<TypewriterEffect>();
        typer->typingSpeed = 0.04f;

        PageToggle pt;
        pt.toggle = toggle;
        pt.page = page;
        pt.buttonBackground = tab->GetComponent<Image>();
        pt.buttonText = caption;
        pt.unreadIcon = dot->GetComponent<Image>();
        pages->pageToggles.push_back(std::move(pt));
    }
    *pagesOut = pages;
    w->SetActive(false);
    return w;
}

Node* Shop(Node* canvas) {
    Node* body = nullptr;
    Node* w = Window("ShopWindow", canvas, RectTransform::TopLeft(600, 200, 700, 560), "夜宵小卖部", &body);
    CloseButton(w, 700);
    Label("Balance", body, RectTransform::TopLeft(24, 16, 652, 32), "余额：¥3.50", 24, colors::kMutedInk);
    Text* tip = Label("Tip", body, RectTransform::TopLeft(24, 440, 652, 40), "", 22, Color::FromBytes(200, 60, 60),
                      Alignment::MiddleCenter);
    for (std::size_t i = 0; i < kShopItems.size(); ++i) {
        const ShopItem& item = kShopItems[i];
        const float y = 64 + static_cast<float>(i) * 92;
        Node* row = Panel(std::string("Item") + std::to_string(i + 1), body, RectTransform::TopLeft(24, y, 652, 80),
                          Color::FromBytes(246, 247, 250));
        Label("Name", row, RectTransform::TopLeft(16, 8, 300, 36), item.name, 26);
        Label("Note", row, RectTransform::TopLeft(16, 44, 300, 28), item.note, 20, colors::kMutedInk);
        Label("Price", row, RectTransform::TopLeft(330, 20, 140, 40), item.price, 26, colors::kInk,
              Alignment::MiddleRight);
        Button* buy = TextButton("Buy", row, RectTransform::TopLeft(500, 14, 136, 52), "购买", 24);
        const Ref<Text> tipRef(tip);
        buy->onClick.Add([tipRef] {
            if (Text* t = tipRef.get()) t->SetText("余额不足：工资下周才发，再坚持一下。");
        });
    }
    w->SetActive(false);
    return w;
}

Node* Inbox(Node* canvas, DesktopExtras& x) {
    Node* body = nullptr;
    Node* w = Window("Inbox", canvas, RectTransform::TopLeft(320, 110, 760, 780), "邮箱 · 收件箱", &body);
    CloseButton(w, 760);
    Node* content = nullptr;
    RectTransform r = RectTransform::Stretch();
    r.sizeDelta = {-20, -20};
    ScrollList("List", body, r, Color::FromBytes(244, 245, 248), 6, &content);
    int row = 0;
    auto entry = [&](const Mail& mail, const std::string& name, Node* window) {
        Button* b = TextButton("Mail" + std::to_string(++row), content, RectTransform::TopLeft(0, 0, 700, 64),
                               std::string(mail.sender) + " · " + mail.subject, 22, Color::White());
        b->node()->AddComponent<LayoutElement>()->preferredHeight = 64;
        if (Text* t = ButtonLabel(b)) t->alignment = Alignment::MiddleLeft;
        const Ref<Node> target(window);
        b->onClick.Add([name, target] { OpenByName(name, target); });
    };
    // Newest first: the advertisement always arrives last.
    entry(kAdvertisingMail, "email_Advertising1", x.advertisingEmail);
    for (std::size_t i = x.loveEmails.size(); i-- > 0;)
        entry(kLoveMails[i], "email_Love" + std::to_string(i + 1), x.loveEmails[i]);
    for (std::size_t i = x.novelEmails.size(); i-- > 0;)
        entry(kNovelMails[i], "email_Novels" + std::to_string(i + 1), x.novelEmails[i]);
    w->SetActive(false);
    return w;
}

}  // namespace

DesktopExtras BuildDesktopExtras(Node* canvas) {
    DesktopExtras x;

    Node* icons = Node::Create("DesktopIcons", canvas);
    icons->rect = RectTransform::Stretch();
    if (Node* wallpaper = canvas->FindChild("Wallpaper")) icons->SetSiblingIndex(wallpaper->GetSiblingIndex() + 1);

    int mail = 0;
    x.advertisingEmail = MailWindow(canvas, "Email_Advertising1", kAdvertisingMail, mail++);
    for (std::size_t i = 0; i < x.novelEmails.size(); ++i)
        x.novelEmails[i] = MailWindow(canvas, "Email_Novels" + std::to_string(i + 1), kNovelMails[i], mail++);
    for (std::size_t i = 0; i < x.loveEmails.size(); ++i)
        x.loveEmails[i] = MailWindow(canvas, "Email_Love" + std::to_string(i + 1), kLoveMails[i], mail++);
    x.inbox = Inbox(canvas, x);
    x.shop = Shop(canvas);
    x.magicGirlEvents =
        EventCollection(canvas, "MagicGirlEvents", "魔法少女 · 事件集", 300, kMagicGirlTabs, &x.magicGirlPages);
    x.mainGodEvents = EventCollection(canvas, "MainGodEvents", "主神 · 事件集", 420, kMainGodTabs, &x.mainGodPages);
    for (std::size_t i = 0; i < x.advertisements.size(); ++i)
        x.advertisements[i] = AdWindow(canvas, static_cast<int>(i));
    // The spam mail starts a chain: every advertisement leads to the next one, as such popups do.
    AdLink(x.advertisingEmail->FindChild("Body"), "Claim", RectTransform::TopLeft(310, 420, 200, 56), "立即领取", x, 0);
    for (std::size_t i = 0; i + 1 < x.advertisements.size(); ++i)
        AdLink(x.advertisements[i]->FindChild("Body"), "More", RectTransform::TopLeft(200, 220, 200, 56), "了解详情", x,
               i + 1);

    x.emailIcon = DesktopIcon(icons, "EmailIcon", 890, "邮箱", Color::FromBytes(70, 130, 220));
    const Ref<Node> inbox(x.inbox);
    x.emailIcon->GetComponent<Button>()->onClick.Add([inbox] {
        Node* w = inbox.get();
        if (!w) return;
        w->SetActive(!w->activeSelf());
        if (w->activeSelf()) w->SetAsLastSibling();
    });
    struct Shortcut {
        const char* node;
        const char* caption;
        const char* window;
        Node* target;
        Color color;
    };
    const Shortcut shortcuts[] = {
        {"ShopIcon", "小卖部", "shop", x.shop, Color::FromBytes(240, 150, 60)},
        {"MagicGirlIcon", "魔法少女", "魔法少女_事件集", x.magicGirlEvents, Color::FromBytes(236, 120, 180)},
        {"MainGodIcon", "主神", "主神_事件集", x.mainGodEvents, Color::FromBytes(255, 214, 102)},
    };
    float iconX = 1010;
    for (const Shortcut& s : shortcuts) {
        Node* icon = DesktopIcon(icons, s.node, iconX, s.caption, s.color);
        iconX += 120;
        const std::string name = s.window;
        const Ref<Node> target(s.target);
        icon->GetComponent<Button>()->onClick.Add([name, target] { OpenByName(name, target); });
    }
    return x;
}

void AssignDesktopExtras(UIManager& ui, const DesktopExtras& x) {
    ui.inventoryWindow = x.magicGirlEvents;
    ui.settingsWindow = x.mainGodEvents;
    ui.shopWindow = x.shop;
    ui.Icon_Email = x.emailIcon;
    ui.email_Advertising1 = x.advertisingEmail;
    for (std::size_t i = 0; i < x.novelEmails.size(); ++i) ui.email_Novels[i] = x.novelEmails[i];
    for (std::size_t i = 0; i < x.loveEmails.size(); ++i) ui.email_Love[i] = x.loveEmails[i];
    for (std::size_t i = 0; i < x.advertisements.size(); ++i) ui.advertisingWindows[i] = x.advertisements[i];
}

}  // namespace scenes
