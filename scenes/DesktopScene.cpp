#include "scenes/DesktopScene.h"

#include <optional>
#include <vector>

#include "apps/MusicPlayerUI.h"
#include "chat/ChatDataManager.h"
#include "chat/ChatMessageTemplates.h"
#include "chat/GroupChatSystem_TableBased.h"
#include "platform/core/Template.h"
#include "platform/io/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scenes/BattlefieldQueueWindow.h"
#include "scenes/DesktopContent.h"
#include "scenes/DesktopWindows.h"
#include "scenes/MenuOverlay.h"
#include "scenes/MusicPlayerWindow.h"
#include "scenes/PresentationKeeper.h"
#include "scenes/ScreenGlitch.h"
#include "scenes/SoundCues.h"
#include "scenes/StoryFacts.h"
#include "scenes/TextBox.h"
#include "scenes/UiKit.h"
#include "session/GameSession.h"
#include "session/SessionOverlay.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SceneLoader.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/WindowDrag.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"
#include "story/PresentationQueue.h"
#include "story/StoryEventList.h"
#include "worklog/LogDataManager.h"
#include "worklog/LogSystem_TableBased.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

// BuildDesktop registers the list entry under this key and BuildAchievements looks it up again, so
// the registration has to come first.
constexpr const char* kAchievementItem = "Prefabs/UI/AchievementItem";

// Each desktop window's boxes, in its body's units (the window's own on the canvas).
struct ChatLayout {
    Box window{48, 40, 780, 960};
    // The messages end at 48 + 696 = 744. The three replies follow at 756, 806 and 856, and the
    // last ends at 900; a taller message list means moving firstReplyY as well.
    Box messages{12, 48, 756, 696};
    float messageSpacing = 10;
    Box timeInfo{16, 8, 360, 32}, eventInfo{380, 8, 380, 32};
    // The reply buttons stand in a column under the messages.
    float replyX = 16, firstReplyY = 756, replyStep = 50, replyWidth = 748, replyHeight = 44;
};
constexpr ChatLayout kChat{};

struct WorkLogLayout {
    Box window{872, 40, 1000, 700};
    Box log{16, 56, 968, 300};
    Box logText{0, 0, 940, 40};
    Box question{16, 370, 968, 80};
    Box progress{16, 12, 480, 36}, timeInfo{504, 12, 480, 36};
    // The four options stand in two columns of two.
    float optionX = 16, optionY = 460, optionStepX = 488, optionStepY = 80, optionWidth = 480, optionHeight = 68;
    Box start{784, 580, 200, 56};
};
constexpr WorkLogLayout kWorkLog{};

struct AchievementLayout {
    // One entry of the list.
    // Descriptions take up to two lines, in the list and in the toast alike.
    float itemWidth = 560, itemHeight = 112;
    Box itemIcon{16, 32, 48, 48}, itemName{84, 8, 460, 36}, itemDesc{84, 46, 460, 56};
    // The toast that tells of an unlock.
    Box toast{1300, 730, 580, 150};
    Box trophy{18, 37, 76, 76};
    Box header{110, 10, 450, 30}, name{110, 40, 450, 36}, desc{110, 80, 450, 56};
    Box panel{660, 160, 600, 760};
    float listInset = 20, listSpacing = 8;
};
constexpr AchievementLayout kAchievements{};

struct TaskbarLayout {
    Box logo{12, 6, 44, 44};
    Box start{64, 10, 170, 36};
    // The buttons stand in a row from the left, in the order they are made.
    float buttonY = 8, buttonWidth = 120, buttonHeight = 40;
    float achievementsX = 240, quitX = 380, musicX = 520, savesX = 660, chatX = 800, queueX = 940;
    Box newMessage{100, 4, 14, 14};  // on the chat button
    // The clock keeps to the right end; what plays is noted just left of it.
    float clockWidth = 300, clockHeight = 40, clockRight = 24, clockY = 8;
    float nowPlayingWidth = 460, nowPlayingGap = 16;
};
constexpr TaskbarLayout kTaskbar{};

RectTransform TaskbarButton(float x) {
    return RectTransform::TopLeft(x, kTaskbar.buttonY, kTaskbar.buttonWidth, kTaskbar.buttonHeight);
}

// A manager kept across scenes outlives the scene that made it: building the
// desktop again makes a second one that gives way at once. The scene's
// configuration goes to the one that stays.
template <class T>
T* Live(T* fresh) {
    // An instance that is already registered wins over the new one; fresh is used only when there
    // is none.
    T* existing = T::Instance();
    return existing ? existing : fresh;
}

Node* BuildAchievementItem(Node* parent) {
    Node* item = Panel("AchievementItem", parent,
                       RectTransform::TopLeft(0, 0, kAchievements.itemWidth, kAchievements.itemHeight),
                       Color{0.5f, 0.5f, 0.5f, 0.3f});
    // The list lays its entries out by this height, so it is given here as well as in the rect.
    item->AddComponent<LayoutElement>()->preferredHeight = kAchievements.itemHeight;
    for (const auto& [icon, colour] : {std::pair{"LockedIcon", Color::FromBytes(120, 124, 136)},
                                       std::pair{"UnlockedIcon", Color::FromBytes(255, 196, 64)}}) {
        Image* image = PanelImage(Panel(icon, item, At(kAchievements.itemIcon), colour));
        // The picture is chosen by the first letter of the node name, L for "LockedIcon" and
        // otherwise the unlocked one, so a rename has to keep that difference. Both icons lie in
        // the same box.
        const std::string picture = icon[0] == 'L' ? "Images/UI/Achievement_Locked" : "Images/UI/Achievement_Unlocked";
        if ((image->sprite = Resources::LoadSprite(picture))) image->color = Color::White();
    }
    Label("NameText", item, At(kAchievements.itemName), "", 28);
    Label("DescText", item, At(kAchievements.itemDesc), "", 20, colors::kMutedInk);
    return item;
}

// What the builders of one desktop hand to each other. canvas and managers have to be set before
// the first builder runs. BuildChat fills in chat and BuildDesktop sets queueWindow; BuildTaskbar
// checks both and leaves out the wiring for one that is null.
struct Desk {
    Node* canvas = nullptr;
    Node* managers = nullptr;
    GroupChatSystem_TableBased* chat = nullptr;
    Node* queueWindow = nullptr;
};

void BuildChat(Desk& d) {
    Node* body = nullptr;
    Node* window = Window("ChatWindow", d.canvas, At(kChat.window), "摸鱼群聊", &body);

    Node* content = nullptr;
    ScrollView* list = ScrollList("Messages", body, At(kChat.messages), Color::FromBytes(236, 238, 243),
                                  kChat.messageSpacing, &content);
    Text* timeInfo = Label("TimeInfo", body, At(kChat.timeInfo), "", 22, colors::kMutedInk);
    Text* eventInfo = Label("EventInfo", body, At(kChat.eventInfo), "", 22, colors::kMutedInk, Alignment::UpperRight);

    Node* chatNode = Node::Create("GroupChat", d.managers);
    auto* chat = chatNode->AddComponent<GroupChatSystem_TableBased>();
    chat->chatWindow = window;
    chat->chatContentParent = content;
    chat->chatScrollRect = list;
    chat->timeInfoText = timeInfo;
    chat->eventInfoText = eventInfo;
    chat->textMessageTemplate = Template::Find(ChatMessageTemplates::kTextMessage);
    chat->imageMessageTemplate = Template::Find(ChatMessageTemplates::kImageMessage);
    chat->playerMessageTemplate = Template::Find(ChatMessageTemplates::kPlayerMessage);
    auto* replies = body->AddComponent<NumberedChoices>();  // 1, 2, 3 pick a reply
    for (int i = 0; i < 3; ++i) {
        const float y = kChat.firstReplyY + static_cast<float>(i) * kChat.replyStep;
        Button* b = TextButton("Reply" + std::to_string(i + 1), body,
                               RectTransform::TopLeft(kChat.replyX, y, kChat.replyWidth, kChat.replyHeight), "", 22);
        chat->messageOptionButtons.emplace_back(b);
        replies->choices.emplace_back(b->node());
    }
    Button* close = TitleBarCloseButton(window, kChat.window.w);
    close->onClick.Add([chat] { chat->CloseChatWindow(); });
    if (GameManager* game = d.managers->GetComponent<GameManager>()) game->BindChatSystemEvents(chat);
    d.chat = chat;
}

void BuildWorkLog(Desk& d) {
    Node* body = nullptr;
    Node* window = Window("WorkLogWindow", d.canvas, At(kWorkLog.window), "工作日志", &body);
    Node* content = nullptr;
    ScrollView* scroll = ScrollList("Log", body, At(kWorkLog.log), Color::FromBytes(250, 250, 246), 0, &content);
    Text* logText = Label("LogText", content, At(kWorkLog.logText), "", 22);
    Text* question = Label("Question", body, At(kWorkLog.question), "", 26);
    Text* progress = Label("Progress", body, At(kWorkLog.progress), "", 22, colors::kMutedInk);
    Text* timeInfo = Label("TimeInfo", body, At(kWorkLog.timeInfo), "", 22, colors::kMutedInk, Alignment::UpperRight);

    Node* logNode = Node::Create("WorkLog", d.managers);
    auto* log = logNode->AddComponent<LogSystem_TableBased>();
    story_facts::WatchWorkLog(*log);
    log->logWindow = window;
    log->questionText = question;
    log->contentScrollView = scroll;
    log->contentText = logText;
    log->progressText = progress;
    log->timeInfoText = timeInfo;
    auto* answers = body->AddComponent<NumberedChoices>();  // 1 to 4 pick an answer
    for (int i = 0; i < 4; ++i) {
        const float x = kWorkLog.optionX + static_cast<float>(i % 2) * kWorkLog.optionStepX;
        const float y = kWorkLog.optionY + static_cast<float>(i / 2) * kWorkLog.optionStepY;
        Button* b = TextButton("Option" + std::string(1, static_cast<char>('A' + i)), body,
                               RectTransform::TopLeft(x, y, kWorkLog.optionWidth, kWorkLog.optionHeight), "", 24);
        log->optionButtons.emplace_back(b);
        answers->choices.emplace_back(b->node());
    }
    // Segments that do not start by themselves wait for this.
    Button* start = TextButton("StartSegment", body, At(kWorkLog.start), "开始阶段", 24, colors::kAccent);
    if (Text* t = ButtonLabel(start)) t->color = Color::White();
    start->onClick.Add([log] { log->StartCurrentSegment(); });
    start->node()->SetActive(false);
    log->startButton = start->node();
    if (GameManager* game = d.managers->GetComponent<GameManager>()) game->BindLogSystemEvents(log);
}

void BuildAchievements(Desk& d, AchievementSystem* fresh) {
    // The system may be one kept from an earlier desktop. Its fields are therefore set to the new
    // toast, labels and panel each time, or it would go on pointing at the nodes of the former
    // canvas.
    AchievementSystem* achievements = Live(fresh);
    Node* toast = Panel("AchievementPopup", d.canvas, At(kAchievements.toast), Color::FromBytes(30, 34, 44));
    if (Image* trophy = PanelImage(Panel("Trophy", toast, At(kAchievements.trophy), Color::White()))) {
        trophy->sprite = Resources::LoadSprite("Images/UI/Achievement_Unlocked");
        trophy->raycastTarget = false;
    }
    Label("Header", toast, At(kAchievements.header), "成就解锁", 20, Color::FromBytes(255, 196, 64));
    achievements->achievementPopup = toast;
    achievements->achievementNameText = Label("Name", toast, At(kAchievements.name), "", 28, Color::White());
    achievements->achievementDescText =
        Label("Desc", toast, At(kAchievements.desc), "", 20, Color::FromBytes(200, 204, 214));
    toast->SetActive(false);

    Node* body = nullptr;
    Node* panel = Window("AchievementPanel", d.canvas, At(kAchievements.panel), "成就", &body);
    Node* content = nullptr;
    RectTransform r = RectTransform::Stretch();
    r.sizeDelta = {-kAchievements.listInset, -kAchievements.listInset};
    ScrollList("List", body, r, Color::FromBytes(244, 245, 248), kAchievements.listSpacing, &content);
    Button* close = TitleBarCloseButton(panel, kAchievements.panel.w);
    close->onClick.Add([panel] { panel->SetActive(false); });
    achievements->achievementPanel = panel;
    achievements->achievementListParent = content;
    achievements->achievementItemTemplate = Template::Find(kAchievementItem);
    panel->SetActive(false);
}

void BuildTaskbar(Desk& d, TimeManager* freshClock, Node* music) {
    RectTransform bar = RectTransform::Stretch();
    bar.anchorMin = {0, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, kTaskbarHeight};
    Node* taskbar = Panel("Taskbar", d.canvas, bar, Color::FromBytes(22, 24, 30));
    taskbar->tag = WindowDrag::kStaysInFrontTag;  // a dragged window never covers it
    if (Image* image = PanelImage(taskbar); (image->sprite = Resources::LoadSprite("Images/UI/Taskbar")))
        image->color = Color::White();
    if (auto logo = Resources::LoadSprite("Images/UI/StartLogo")) {
        Image* mark = PanelImage(Panel("StartLogo", taskbar, At(kTaskbar.logo), Color::White()));
        mark->sprite = logo;
        mark->raycastTarget = false;
    }
    Label("Start", taskbar, At(kTaskbar.start), "夜间摸鱼", 26, Color::White());
    Button* ach = TextButton("Achievements", taskbar, TaskbarButton(kTaskbar.achievementsX), "成就", 24,
                             Color::FromBytes(60, 66, 80));
    if (Text* t = ButtonLabel(ach)) t->color = Color::White();
    ach->onClick.Add([] {
        if (AchievementSystem* a = AchievementSystem::Instance()) a->OpenAchievementPanel();
    });
    Button* quit = TextButton("Quit", taskbar, TaskbarButton(kTaskbar.quitX), "退出", 24, Color::FromBytes(60, 66, 80));
    if (Text* t = ButtonLabel(quit)) t->color = Color::White();
    quit->onClick.Add([] {
        if (session::GameSession* s = session::GameSession::Instance()) s->RequestQuit();
    });
    Button* musicButton =
        TextButton("Music", taskbar, TaskbarButton(kTaskbar.musicX), "音乐", 24, Color::FromBytes(60, 66, 80));
    if (Text* t = ButtonLabel(musicButton)) t->color = Color::White();
    MusicPlayerUI* player = music ? music->GetComponent<MusicPlayerUI>() : nullptr;
    musicButton->onClick.Add([player] {
        if (player) player->ToggleMusicPlayer();
    });
    Button* savesButton =
        TextButton("Saves", taskbar, TaskbarButton(kTaskbar.savesX), "存档", 24, Color::FromBytes(60, 66, 80));
    if (Text* t = ButtonLabel(savesButton)) t->color = Color::White();
    savesButton->onClick.Add([] {
        if (session::GameSession* s = session::GameSession::Instance())
            if (session::SessionOverlay* o = s->overlay()) o->OpenSaveScreen(true);
    });
    // The chat's new-message sign sits on its taskbar button, where a closed window leaves it in sight.
    Button* chatButton =
        TextButton("Chat", taskbar, TaskbarButton(kTaskbar.chatX), "群聊", 24, Color::FromBytes(60, 66, 80));
    if (Text* t = ButtonLabel(chatButton)) t->color = Color::White();
    Node* dot = Panel("NewMessage", chatButton->node(), At(kTaskbar.newMessage), Color::FromBytes(236, 72, 72));
    if (Image* i = PanelImage(dot)) i->raycastTarget = false;
    dot->SetActive(false);
    if (GroupChatSystem_TableBased* chat = d.chat) {
        chat->newMessageIndicator = dot;
        chat->newMessageAnimator = dot->AddComponent<Animator>();
        chatButton->onClick.Add([chat] {
            if (chat->chatWindow && chat->chatWindow->activeSelf()) {
                chat->CloseChatWindow();
            } else {
                chat->OpenChatWindow();
                if (Node* w = chat->chatWindow.get()) WindowDrag::BringToFront(w);
            }
        });
    }
    // The queue window covers the middle of the desk: it can be put away and brought back from here.
    if (Node* queue = d.queueWindow) {
        Button* queueButton =
            TextButton("Queue", taskbar, TaskbarButton(kTaskbar.queueX), "战地6", 24, Color::FromBytes(60, 66, 80));
        if (Text* t = ButtonLabel(queueButton)) t->color = Color::White();
        Node* queueButtonNode = queueButton->node();
        queueButtonNode->SetActive(false);
        const Ref<Node> window(queue);
        queueButton->onClick.Add([window] {
            if (Node* w = window.get()) {
                w->SetActive(!w->activeSelf());
                if (w->activeSelf()) WindowDrag::BringToFront(w);
            }
        });
        if (Button* close = TitleBarCloseButton(queue, 720)) {
            close->onClick.Add([window, queueButtonNode] {
                if (Node* w = window.get()) w->SetActive(false);
                queueButtonNode->SetActive(true);
            });
        }
    }
    RectTransform clockRect = RectTransform::TopLeft(0, kTaskbar.clockY, kTaskbar.clockWidth, kTaskbar.clockHeight);
    clockRect.anchorMin = clockRect.anchorMax = {1, 0};
    clockRect.pivot = {1, 0};
    clockRect.anchoredPosition = {-kTaskbar.clockRight, kTaskbar.clockY};
    RectTransform playingRect = clockRect;
    playingRect.sizeDelta.x = kTaskbar.nowPlayingWidth;
    playingRect.anchoredPosition.x = -(kTaskbar.clockRight + kTaskbar.clockWidth + kTaskbar.nowPlayingGap);
    BuildNowPlaying(taskbar, playingRect, music);
    TimeManager* clock = Live(freshClock);
    clock->currentTime1 = Label("Clock", taskbar, clockRect, "", 26, Color::White(), Alignment::MiddleRight);
    clock->UpdateTimeDisplay();
}

// The desk's window registry holds one desk's windows: a desk built again gets
// a registry of its own in place of the old one, whose windows went with their scene.
UIManager* FreshWindowRegistry() {
    UIManager* old = UIManager::Instance();
    if (!old) return Node::Create("Windows")->AddComponent<UIManager>();
    Node* host = old->node();
    Destroy(old);
    return host->AddComponent<UIManager>();
}

// A desktop built again while the evening's managers live (the scene reloaded, or
// the story going back to the desk) works on those: fresh ones would give way to
// them at once, and the chat and work log made under them with them.
ActOneManagers TakeLiveManagers(GameManager& game, bool withDesktop) {
    ActOneManagers m;
    m.managers = game.node();
    m.clock = TimeManager::Instance();
    // Clock and achievements are reused when alive and added to the managers node only when
    // missing, so neither exists twice and their state is kept.
    if (!m.clock) m.clock = m.managers->AddComponent<TimeManager>();
    m.achievements = AchievementSystem::Instance();
    if (!m.achievements) m.achievements = m.managers->AddComponent<AchievementSystem>();
    // Without a desktop there are no windows to register and no chat or work log to feed, so the
    // registry and the table loaders are left alone.
    if (!withDesktop) return m;
    m.ui = FreshWindowRegistry();
    // Act 2 continued from a save makes its managers without the table loaders.
    Node* data = nullptr;
    // Makes the "Data" node when it is first needed and returns the same one afterwards. If both
    // loaders are missing they share a node; if neither is, no empty node is made.
    const auto dataNode = [&data] { return data ? data : (data = Node::Create("Data")); };
    if (!ChatDataManager::Instance()) dataNode()->AddComponent<ChatDataManager>();
    if (!LogDataManager::Instance()) dataNode()->AddComponent<LogDataManager>();
    return m;
}

// What the chat and the work log of an earlier desk held, carried to the new
// desk's: those take their place under the kept managers and get it back, as a
// load would, once they have started.
struct CarriedDesk {
    // An empty optional means there was no such system to take over, and the hand-over then skips
    // that part.
    std::optional<SaveSystem::ChatSystemSaveData> chat;
    std::optional<SaveSystem::LogSystemSaveData> log;
};

CarriedDesk TakeOverDeskSystems(Node* managers) {
    CarriedDesk carried;
    // The state is read before the node is destroyed, for afterwards there would be nothing to
    // read. On a first desktop neither system is found and both parts stay empty.
    if (auto* chat = managers->GetComponentInChildren<GroupChatSystem_TableBased>(true)) {
        carried.chat = chat->GetSaveData();
        Destroy(chat->node());
    }
    if (auto* log = managers->GetComponentInChildren<LogSystem_TableBased>(true)) {
        carried.log = log->GetSaveData();
        Destroy(log->node());
    }
    return carried;
}

template <class T>
T* LiveIn(const Node* managers) {
    // The old chat and log have only just been destroyed and may still be among the children. All
    // matches are gathered and the destroyed ones passed over, since the first match could be the
    // old system.
    std::vector<T*> found;
    managers->GetComponentsInChildren<T>(found, true);
    for (T* t : found)
        if (!t->IsDestroyed()) return t;
    return nullptr;
}

// Started right after the new desk's chat and work log, in the same frame (before
// any update could save them empty), it gives them what the old ones held, and goes.
class DeskHandOver : public Component {
public:
    CarriedDesk carried;
    Ref<GroupChatSystem_TableBased> chat;
    Ref<LogSystem_TableBased> log;

    void Start() override {
        // Both loads get pointers into carried, which belongs to this component, so Destroy(this)
        // has to stay the last step. Each half is skipped by itself when its system is gone or
        // nothing was carried for it.
        if (LogSystem_TableBased* l = log.get(); l && carried.log) l->LoadSaveData(&*carried.log);
        if (GroupChatSystem_TableBased* c = chat.get(); c && carried.chat) c->LoadSaveData(&*carried.chat);
        Destroy(this);
    }
};

void HandOver(CarriedDesk carried, Node* managers) {
    // A first desktop has nothing to pass on, so no component is added for it.
    if (!carried.chat && !carried.log) return;
    auto* handOver = managers->AddComponent<DeskHandOver>();
    // This needs the new chat and work log to exist already. Run before BuildWorkLog and
    // BuildChat, LiveIn would find nothing to hand the state to, and this component would start
    // ahead of them.
    handOver->chat = LiveIn<GroupChatSystem_TableBased>(managers);
    handOver->log = LiveIn<LogSystem_TableBased>(managers);
    handOver->carried = std::move(carried);
}

}  // namespace

ActOneManagers BuildActOneManagers(bool withDesktop) {
    if (GameManager* live = GameManager::Instance()) return TakeLiveManagers(*live, withDesktop);
    ActOneManagers m;
    // The managers that live on into act 2 sit on one object, as the game manager expects.
    m.managers = Node::Create("GameManager");
    m.clock = m.managers->AddComponent<TimeManager>();
    auto* events = m.managers->AddComponent<EventManager>();
    // The story's configured list; none (or an empty one) leaves the built-in table.
    StoryEventList story = StoryEventList::Load();
    story.LogFindings();
    events->allEvents = std::move(story.events);
    m.achievements = m.managers->AddComponent<AchievementSystem>();
    m.managers->AddComponent<GameManager>();
    Node* services = Node::Create("Services");
    if (withDesktop) m.ui = services->AddComponent<UIManager>();
    LoadSoundEffects(*services->AddComponent<AudioManager>());
    services->AddComponent<SoundCues>();
    services->AddComponent<SceneLoader>();
    services->AddComponent<ObjectPoolManager>();
    services->AddComponent<PresentationQueue>();
    if (!withDesktop) return m;
    Node* data = Node::Create("Data");
    data->AddComponent<ChatDataManager>();
    data->AddComponent<LogDataManager>();
    return m;
}

void BuildDesktop() {
    if (!Template::Exists(kAchievementItem)) Template::Register(kAchievementItem, BuildAchievementItem);
    ChatMessageTemplates::Register();

    Desk d;
    const ActOneManagers m = BuildActOneManagers(true);
    d.managers = m.managers;
    CarriedDesk carried = TakeOverDeskSystems(d.managers);
    auto* ui = m.ui;

    d.canvas = Node::Create("Canvas");
    d.canvas->AddComponent<Canvas>();
    Node* wallpaper = Panel("Wallpaper", d.canvas, RectTransform::Stretch(), Color::FromBytes(28, 64, 84));
    if (auto picture = Resources::LoadSprite("Images/Desktop/wallpaper")) {
        if (Image* image = PanelImage(wallpaper)) {
            image->sprite = picture;
            image->color = Color::White();
        }
    }
    // Everything a writer wrote for the desktop; a bad entry is logged and left out.
    const DesktopContent content = DesktopContent::Load();
    content.LogFindings();
    BuildWorkLog(d);
    BuildChat(d);
    HandOver(std::move(carried), d.managers);
    using Layer = DesktopWindowType::Layer;
    BuildDesktopWindows(d.canvas, content, *ui, Layer::Desk);
    BuildAchievements(d, m.achievements);
    Node* music = BuildMusicPlayerWindow(d.canvas);
    EnsureAmbience();
    BuildDesktopWindows(d.canvas, content, *ui, Layer::Front);
    d.queueWindow = ui->battlefieldQueue.get();
    BuildTaskbar(d, m.clock, music);
    // Last on the canvas: when the virus takes the screen, nothing of the desk stays above it.
    BuildDesktopWindows(d.canvas, content, *ui, Layer::Last);
    d.canvas->AddComponent<PresentationKeeper>();
    BuildMenuOverlay(true);
}

}  // namespace scenes
