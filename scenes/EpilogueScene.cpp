/*
 * Builds the epilogue's screen in code and wires it to one EpiloguePlayer, which does the playing.
 * BuildEpilogue makes the chat window, the reply buttons, the credits curtain and the skip button
 * in that order, and hands each to the player as it goes. FinishJamIntoEpilogue is the way in from
 * the jam: it records the outcome, then leaves through the session or straight to the scene. The
 * credit lines are made later, when the player calls CreditLine through its makeCreditLine
 * callback.
 */
#include "scenes/EpilogueScene.h"

#include "chat/ChatMessageTemplates.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/EpilogueFacts.h"
#include "scenes/EpiloguePlayer.h"
#include "scenes/TitleScene.h"
#include "scenes/UiKit.h"
#include "session/GameSession.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

// The epilogue's boxes on a 1920x1080 canvas; the chat window keeps to the middle.
struct EpilogueLayout {
    // Positions of messages, typing and the replies are relative to the window's body; skip and
    // hint are given on the full canvas and turned into offsets from its bottom edge.
    CenteredBox window{900, 960, 0, -30};
    Box messages{12, 12, 876, 670};
    Box typing{24, 688, 600, 30};
    float replyX = 16, firstReplyY = 724, replyStep = 58, replyWidth = 868, replyHeight = 50;
    Box skip{1660, 996, 220, 60};
    // Under the window, across its width.
    Box hint{510, 1000, 900, 40};
    // Taken from the shared box, so the roll's column is as wide as the one the content checker
    // measures with.
    float creditsWidth = epilogue_boxes::kCreditLine.width;
    float gapHeight = 40;
    float creditsBottomStrip = 96;
};
constexpr EpilogueLayout kEpilogueBox{};

constexpr Color kCreditsInk = Color::FromBytes(226, 230, 242);
constexpr Color kCreditsHeading = Color::FromBytes(255, 206, 110);

// A click anywhere on the chat brings the message being typed at once.
class HurryOnClick : public Component {
public:
    std::uint32_t PointerMask() const override { return kPointerClick; }
    void OnPointerClick(const PointerEventData&) override {
        // Used on both the message list and the credits curtain: in the chat it ends the current
        // wait, in the roll it speeds up the movement.
        if (EpiloguePlayer* p = EpiloguePlayer::Instance()) p->Hurry();
    }
};

// Kept under the chat window, which stays in the middle of a wider or taller screen.
RectTransform BottomCentre(const Box& b) {
    // Turns canvas coordinates into offsets from the bottom centre. The hint at x 510, y 1000
    // becomes -450, -80: half its width of 900 to the left, its top 80 above the bottom edge.
    RectTransform r = RectTransform::TopLeft(b.x - 960, b.y - 1080, b.w, b.h);
    r.anchorMin = r.anchorMax = {0.5f, 1};
    return r;
}

// The same from the bottom right corner: the skip button at 1660, 996 becomes -260, -84, which
// leaves 40 units to its right and 24 below it at any canvas size.
RectTransform BottomRight(const Box& b) {
    RectTransform r = RectTransform::TopLeft(b.x - 1920, b.y - 1080, b.w, b.h);
    r.anchorMin = r.anchorMax = {1, 1};
    return r;
}

void CreditLine(Node* parent, const std::string& text, bool heading) {
    const TextBox& box = heading ? epilogue_boxes::kCreditHeading : epilogue_boxes::kCreditLine;
    const float size = box.fontSize;
    // Empty text makes a gap of 40 instead of a line of 48 or a heading of 70.
    const float height = text.empty() ? kEpilogueBox.gapHeight : box.height;
    Text* t = Label("Line", parent, RectTransform::TopLeft(0, 0, kEpilogueBox.creditsWidth, height), text, size,
                    heading ? kCreditsHeading : kCreditsInk, Alignment::MiddleCenter);
    t->bold = heading;
    // The column's layout group sets its children's heights, so the height has to be given here as
    // well as in the rectangle.
    t->node()->AddComponent<LayoutElement>()->preferredHeight = height;
}

}  // namespace

// Recording comes first: FinishGame also saves the game, and an outcome written after that would
// be missing from the save.
void FinishJamIntoEpilogue() {
    EpilogueFacts::RecordJamEnd();
    if (session::GameSession* game = session::GameSession::Instance())
        game->FinishGame();
    else
        SceneManager::LoadScene(kEpilogue);
}

void BuildEpilogue() {
    // Has to come before the Template::Find calls below, which look these templates up by name.
    ChatMessageTemplates::Register();
    EpilogueScript script = EpilogueScript::Load();
    // Findings are only logged; the screen is built with whatever the script holds, errors
    // included.
    for (const ContentFinding& f : script.findings) {
        if (f.severity == ContentFinding::Severity::Error)
            Log::Error(f.Text());
        else
            Log::Warning(f.Text());
    }

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* wallpaper = Panel("Wallpaper", canvas, RectTransform::Stretch(), Color::FromBytes(18, 30, 48));
    // Without the picture, the panel's plain dark blue stays as the background.
    if (auto picture = Resources::LoadSprite("Images/Desktop/wallpaper")) {
        if (Image* image = PanelImage(wallpaper)) {
            image->sprite = picture;
            image->color = Color::FromBytes(120, 128, 150);  // the evening after: the city is quieter
        }
    }

    Node* body = nullptr;
    Node* window = Window("EpilogueChat", canvas, At(kEpilogueBox.window),
                          script.title.empty() ? std::string("摸鱼群聊") : script.title, &body);
    Node* content = nullptr;
    ScrollView* list =
        ScrollList("Messages", body, At(kEpilogueBox.messages), Color::FromBytes(236, 238, 243), 10, &content);
    list->node()->AddComponent<HurryOnClick>();
    Text* typing = Label("Typing", body, At(kEpilogueBox.typing), "", 22, colors::kMutedInk);
    typing->italic = true;

    Node* host = Node::Create("Epilogue", canvas);
    auto* player = host->AddComponent<EpiloguePlayer>();
    // The script is moved away here, so its findings and title are read above; don't use the local
    // one after this.
    player->script = std::move(script);
    player->chatContent = content;
    player->chatScroll = list;
    player->typingText = typing;
    player->textTemplate = Template::Find(ChatMessageTemplates::kTextMessage);
    player->playerTemplate = Template::Find(ChatMessageTemplates::kPlayerMessage);
    auto* replies = body->AddComponent<NumberedChoices>();
    // This number limits how many replies a question can offer on screen, as the player shows one
    // button for each reply.
    for (int i = 0; i < 3; ++i) {
        // The three rows start at 724, 782 and 840, so the last ends at 890 inside the window's
        // height of 960.
        const float y = kEpilogueBox.firstReplyY + static_cast<float>(i) * kEpilogueBox.replyStep;
        player->replyButtons.emplace_back(TextButton(
            "Reply" + std::to_string(i), body,
            RectTransform::TopLeft(kEpilogueBox.replyX, y, kEpilogueBox.replyWidth, kEpilogueBox.replyHeight), "",
            epilogue_boxes::kReply.fontSize));
        // The same buttons in the same order, so a choice's place matches the index the player
        // gets.
        replies->choices.emplace_back(player->replyButtons.back()->node());
    }
    (void)window;

    // The roll: a dark curtain over everything, its lines in one column that moves up.
    Node* credits = Panel("Credits", canvas, RectTransform::Stretch(), Color{0.03f, 0.04f, 0.07f, 0.94f});
    // The curtain covers the chat's list, so it needs its own click handler for the roll to be
    // sped up.
    credits->AddComponent<HurryOnClick>();
    player->creditsFade = credits->AddComponent<OpacityGroup>();
    // The roll passes above the strip at the bottom that keeps the hint and the skip button.
    Node* viewport = Node::Create("Viewport", credits);
    RectTransform vr = RectTransform::Stretch();
    vr.pivot = {0.5f, 0};  // held at the top: the strip comes off the bottom
    // On a canvas 1080 high the viewport is 1080 - 96 = 984 high. RollCredits takes this height as
    // its screen, so changing the strip also moves where the roll starts and stops.
    vr.sizeDelta = {0, -kEpilogueBox.creditsBottomStrip};
    viewport->rect = vr;
    // Cuts the lines off at the viewport's edge, so they don't run behind the hint and the skip
    // button.
    viewport->AddComponent<RectMask>();
    Node* column = Node::Create("Roll", viewport);
    RectTransform cr = RectTransform::TopLeft(0, 0, kEpilogueBox.creditsWidth, 0);
    cr.anchorMin = cr.anchorMax = {0.5f, 0};
    // Anchor and pivot both sit at the top centre, so anchoredPosition.y is the distance of the
    // column's top from the viewport's top, the value RollCredits moves.
    cr.pivot = {0.5f, 0};
    column->rect = cr;
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandWidth = true;
    // The column starts with height 0 and grows to the sum of its lines; RollCredits reads that
    // height to find where to stop.
    column->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    player->creditsRoot = credits;
    player->creditsViewport = viewport;
    player->creditsContent = column;
    player->makeCreditLine = CreditLine;

    // Above the roll, so it can be skipped too.
    player->hintText = Label("Hint", canvas, BottomCentre(kEpilogueBox.hint), "", 22, Color::FromBytes(200, 206, 222),
                             Alignment::MiddleCenter);
    player->chatHint = "点一下聊天记录：下一条马上出现 · Esc：跳到片尾字幕";
    player->creditsHint = "点一下：字幕加速 · Esc：回到标题";
    player->skipButton = TextButton("Skip", canvas, BottomRight(kEpilogueBox.skip), "跳过", 28);
    // Leaves through the session when there is one, the same choice FinishJamIntoEpilogue makes on
    // the way in; without one the title scene is loaded directly.
    player->onFinished = [] {
        if (session::GameSession* game = session::GameSession::Instance())
            game->BackToTitle();
        else
            SceneManager::LoadScene(kTitle);
    };
}

}  // namespace scenes
