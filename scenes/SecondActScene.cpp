/*
 * Builds act 2, the game jam, as a node tree in code: managers and clock first, then one canvas
 * with the preparation screen, the production board and the wrap-up pages. The builders create
 * labels, buttons and containers and store them in the fields of the jam's UI components, which
 * fill and drive them from then on. Repeated items such as cards, rows and log lines are
 * registered as templates, and this must happen before any screen asks for them. Boxes are written
 * in 1920x1080 coordinates and turned into anchored rectangles by Pinned, so the layout follows
 * other window shapes.
 */
#include "scenes/SecondActScene.h"

#include <array>
#include <string>

#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEventManager.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/JamTimeManager.h"
#include "Jam/screens/JamDraggableCard.h"
#include "Jam/screens/JamLogManager.h"
#include "Jam/screens/JamPreparationUIManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamTeammateDetailPanel.h"
#include "Jam/screens/JamTeammateHoverPanel.h"
#include "Jam/screens/JamUIManager.h"
#include "Jam/screens/JamWrapUpUIManager.h"
#include "platform/core/Template.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/DesktopScene.h"
#include "scenes/EpilogueScene.h"
#include "scenes/UiKit.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

namespace jam_colors {
constexpr Color kBackground = Color::FromBytes(28, 34, 50);
// The jam hall's picture behind a whole screen; the plain colour stays when it is missing.
constexpr const char* kHallPicture = "Images/Jam/Hall";
constexpr Color kBar = Color::FromBytes(18, 22, 34);
constexpr Color kCard = Color::FromBytes(238, 240, 246);
constexpr Color kFrame = Color::FromBytes(255, 190, 60);
// Marks a choice already made and also the button that moves the game on (end round, next page),
// so changing it recolours both.
constexpr Color kSelected = Color::FromBytes(255, 206, 96);
constexpr Color kMark = Color::FromBytes(92, 140, 220);
constexpr Color kHint = Color::FromBytes(190, 198, 220);
constexpr Color kShade = Color{0, 0, 0, 0.6f};
// White at 8 percent, so a column lightens whatever lies behind it, the hall picture or the plain
// colour.
constexpr Color kColumn = Color{1, 1, 1, 0.08f};
constexpr Color kPanel = Color::FromBytes(40, 48, 68);
constexpr Color kTip = Color::FromBytes(255, 214, 102);
}  // namespace jam_colors

// The jam hall's picture behind a whole screen.
void Backdrop(Node* screen) {
    Image* image = PanelImage(screen);
    // The assignment inside the condition is intended: the sprite is stored and tested in one
    // step. The image's colour tints its sprite, so it turns white only once a picture has loaded;
    // otherwise the panel's dark colour stays as the background.
    if (image && (image->sprite = Resources::LoadSprite(jam_colors::kHallPicture))) image->color = Color::White();
}

// The screens are laid out on the 1920x1080 design and follow a wider (phone) or taller (tablet)
// window: each edge of a box keeps its distance to the side of the parent it is anchored to. The
// anchors are fractions of the parent (0 left or top, 1 right or bottom); `design` is the parent's
// size in the design.
struct Anchors {
    // Left, top, right, bottom. Equal values on an axis make a fixed point and the box keeps its
    // size there; 0 to 1 makes the box grow and shrink with the parent on that axis.
    float x0, y0, x1, y1;
};
// Of these sets, the corner ones and the centre are points, the two "across" ones stretch the
// width only, and kFill stretches both ways.
constexpr Anchors kTopRight{1, 0, 1, 0};
constexpr Anchors kAcrossTop{0, 0, 1, 0};
constexpr Anchors kAcrossBottom{0, 1, 1, 1};
constexpr Anchors kBottomLeft{0, 1, 0, 1};
constexpr Anchors kBottomRight{1, 1, 1, 1};
constexpr Anchors kFill{0, 0, 1, 1};
// A point in the middle: the box keeps its design size and its offset from the parent's centre, so
// extra room is split evenly on both sides.
constexpr Anchors kCentre{0.5f, 0.5f, 0.5f, 0.5f};
constexpr Vector2 kDesign{1920, 1080};

// Turns a box in the parent's design coordinates into anchors plus offsets. At the design size the
// result is exactly x, y, w, h whichever anchors are passed; the anchors only decide what happens
// when the parent has another size. `design` must be the direct parent's design size, not the
// screen's, or the box lands in the wrong place.
RectTransform Pinned(float x, float y, float w, float h, Anchors a, Vector2 design = kDesign) {
    RectTransform r;
    r.anchorMin = {a.x0, a.y0};
    r.anchorMax = {a.x1, a.y1};
    // With the pivot in the top left corner the position below is the box's own corner, so no half
    // sizes enter the sums.
    r.pivot = {0, 0};
    // The offset from the anchor point. A button at x 1670 on a 1920 bar, pinned top right, gets
    // 1670 - 1920 = -250; being 220 wide, it keeps 30 free at the right end of a bar of any width.
    r.anchoredPosition = {x - a.x0 * design.x, y - a.y0 * design.y};
    // What the box has beyond the span of its anchors, negative when it is smaller. The columns'
    // 1138 x 810 with kFill gives -782 and -270: in a window 2400 wide they become 2400 - 782 =
    // 1618 wide. With point anchors the span is 0 and this is simply the size.
    r.sizeDelta = {w - (a.x1 - a.x0) * design.x, h - (a.y1 - a.y0) * design.y};
    return r;
}

// A teammate's drawn face (the same for a name on every panel), filled in when the teammate is known.
Image* PortraitBox(Node* parent, const RectTransform& r) {
    Image* portrait = PanelImage(Panel("Portrait", parent, r, Color::White()));
    if (portrait) {
        // The face lies on cards that are clicked and dragged; as a raycast target it would take
        // the pointer away from the card beneath it.
        portrait->raycastTarget = false;
        portrait->preserveAspect = true;
    }
    return portrait;
}

// The round mark of a discipline or a teammate's value (the shop's marks), left of its caption; false
// when the caption has none or the picture is missing, and the caption keeps its place.
bool Mark(Node* parent, const std::string& caption, const RectTransform& r) {
    // Shown captions paired with picture file names under Images/Jam/Shop/. The left side has to
    // equal the caption passed in, character for character: "效率" finds a mark, "初始效率" does not.
    static const std::array<std::pair<const char*, const char*>, 8> kMarks = {{{"策划", "Planning"},
                                                                               {"美术", "Art"},
                                                                               {"程序", "Programming"},
                                                                               {"音乐", "Music"},
                                                                               {"运营", "Operation"},
                                                                               {"心情", "Mood"},
                                                                               {"效率", "Efficiency"},
                                                                               {"管理", "Management"}}};
    for (const auto& [name, picture] : kMarks) {
        if (caption != name) continue;
        // The sprite is loaded before the panel is made, so a missing picture leaves no blank
        // white square behind.
        auto sprite = Resources::LoadSprite(std::string("Images/Jam/Shop/") + picture);
        Image* image = sprite ? PanelImage(Panel(caption + "_Mark", parent, r, Color::White())) : nullptr;
        if (!image) return false;
        image->sprite = sprite;
        image->raycastTarget = false;
        // Callers use the result to decide whether the caption has to move right, so true is
        // returned only when a picture is really in place.
        return true;
    }
    return false;
}

// Keys shared by RegisterTemplates and the Template::Find calls of the screen builders. A new key
// needs both: a registration here and a lookup where the screen hands it to its component.
constexpr const char* kPlayerAttrItem = "Prefabs/Jam/PlayerAttrItem";
constexpr const char* kRecruitCard = "Prefabs/Jam/RecruitCard";
constexpr const char* kTeamListItem = "Prefabs/Jam/TeamListItem";
constexpr const char* kDirectionCard = "Prefabs/Jam/DirectionCard";
constexpr const char* kTeammateCard = "Prefabs/Jam/TeammateCard";
constexpr const char* kBoardRecruitCard = "Prefabs/Jam/BoardRecruitCard";
constexpr const char* kLogLine = "Prefabs/Jam/LogLine";
constexpr const char* kClassicProfile = "Prefabs/Jam/ClassicProfileItem";
constexpr const char* kClassicDirection = "Prefabs/Jam/ClassicDirectionCard";
constexpr const char* kClassicTeamListItem = "Prefabs/Jam/ClassicTeamListItem";

// The five ability names in index order. That index runs through the whole act: the same 0 to 4
// selects the name, the label and the button in the UI components' arrays.
const std::array<std::string, 5>& Names() {
    return Jam::JamRules::AbilityNames();
}

Text* WhiteLabel(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size) {
    return Label(name, parent, r, text, size, Color::White());
}

// The plate shown in a button's place once it is chosen: the same face, in the chosen yellow, taking no clicks
// through to what lies under it.
Node* ChosenPlate(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size) {
    Node* plate = Panel(name, parent, r, jam_colors::kSelected);
    ButtonPicture(PanelImage(plate));
    RectTransform inner = RectTransform::Stretch();
    // Leaves the caption 16 units less than the plate's width, so long words do not touch the
    // rounded face's ends.
    inner.sizeDelta = {-16, 0};
    Label("Label", plate, inner, text, size, colors::kInk, Alignment::MiddleCenter);
    return plate;
}

// A selectable card: a frame shown when chosen, and the card face inset inside it.
Node* CardBase(const std::string& name, Node* parent, float w, float h, const std::string& frameName) {
    // Order matters: the frame is added before the face, so the face covers its middle. Builders
    // add their labels after this returns, which puts them above the face.
    Node* card = Panel(name, parent, RectTransform::TopLeft(0, 0, w, h), Color::FromBytes(200, 204, 214));
    card->AddComponent<Button>();
    Node* frame = Panel(frameName, card, RectTransform::Stretch(), jam_colors::kFrame);
    // Starts unchosen. The frame's name differs from card to card and is the handle by which the
    // node can be found, so it must be kept as each builder passes it.
    frame->SetActive(false);
    RectTransform inner = RectTransform::Stretch();
    // The face is 12 units smaller both ways, which leaves the frame, or the grey card while the
    // frame is off, visible as a rim.
    inner.sizeDelta = {-12, -12};
    Panel("Face", card, inner, jam_colors::kCard);
    return card;
}

// One caption-value row of a card's value area.
void ValueRow(Node* area, int row, const std::string& caption, const std::string& valueName) {
    // Rows are 46 apart and 40 high. Seven rows, the number the cards use, end at 6 * 46 + 40 =
    // 316, inside their 330 high area.
    const float y = static_cast<float>(row) * 46.0f;
    Label(caption + "_Caption", area, RectTransform::TopLeft(0, y, 160, 40), caption, 26, colors::kMutedInk);
    Label(valueName, area, RectTransform::TopLeft(160, y, 110, 40), "", 28, colors::kInk, Alignment::UpperRight);
}

// The profile card of the paged preparation screen. Its value labels are not returned to anyone;
// their node names are the only handle to them, so the mixed endings "_Text" and "_text" are part
// of the contract and must not be tidied up.
Node* BuildPlayerAttrItem(Node* parent) {
    Node* item = CardBase("PlayerAttrItem", parent, 320, 500, "玩家属性选中框_Image");
    Node* marks = Node::Create("职业标记区", item);
    marks->rect = RectTransform::TopLeft(20, 20, 280, 48);
    for (const std::string& n : Names()) {
        // The five marks lie on the same spot and all start hidden; showing more than one would
        // stack them on top of each other.
        Node* mark = Panel(n + "职业标记_Image", marks, RectTransform::TopLeft(0, 0, 280, 48), jam_colors::kMark);
        Label("Text", mark, RectTransform::Stretch(), "职业：" + n, 26, Color::White(), Alignment::MiddleCenter);
        mark->SetActive(false);
    }
    Node* area = Node::Create("数值区", item);
    area->rect = RectTransform::TopLeft(24, 84, 272, 330);
    // Rows 0 to 4 are the abilities in Names() order, 5 and 6 follow by hand; a sixth ability
    // would collide with the row below.
    for (int a = 0; a < 5; ++a)
        ValueRow(area, a, Names()[static_cast<std::size_t>(a)], Names()[static_cast<std::size_t>(a)] + "数值_Text");
    ValueRow(area, 5, "初始效率", "初始效率数值_text");
    ValueRow(area, 6, "管理", "管理数值_text");
    Label("Hint", item, RectTransform::TopLeft(20, 440, 280, 40), "点击选择", 24, colors::kAccent,
          Alignment::MiddleCenter);
    return item;
}

// Candidate cards and team list rows name their profession marks by identifier.
void ProfessionMarks(Node* parent, const RectTransform& r, float fontSize) {
    Node* marks = Node::Create("职业标记区", parent);
    marks->rect = r;
    // The loop number serves both as enum value and as index into Names(), so JamProfessionType
    // has to list its first five values in the order of the names. The node is named after the
    // enum's text while the player sees the name from Names().
    for (int p = 0; p < 5; ++p) {
        Node* mark = Panel(Jam::ToString(static_cast<Jam::JamProfessionType>(p)) + "职业标记_Image", marks,
                           RectTransform::Stretch(), jam_colors::kMark);
        Label("Text", mark, RectTransform::Stretch(), Names()[static_cast<std::size_t>(p)], fontSize, Color::White(),
              Alignment::MiddleCenter);
        mark->SetActive(false);
    }
}

// The candidate card of the paged preparation screen. It carries the same value rows as the
// player's profile card, but with starting mood in row 6 where that one has management, and
// profession marks named by identifier.
Node* BuildRecruitCard(Node* parent) {
    Node* card = CardBase("RecruitCard", parent, 320, 470, "Frame");
    PortraitBox(card, RectTransform::TopLeft(18, 16, 52, 52));
    Label("名称_text", card, RectTransform::TopLeft(78, 18, 120, 48), "", 34);
    ProfessionMarks(card, RectTransform::TopLeft(200, 20, 100, 44), 26);
    Node* area = Node::Create("数值区", card);
    area->rect = RectTransform::TopLeft(24, 84, 272, 330);
    for (int a = 0; a < 5; ++a)
        ValueRow(area, a, Names()[static_cast<std::size_t>(a)], Names()[static_cast<std::size_t>(a)] + "数值_Text");
    ValueRow(area, 5, "初始效率", "初始效率数值_text");
    ValueRow(area, 6, "初始心情", "初始心情数值_text");
    Label("Hint", card, RectTransform::TopLeft(20, 414, 280, 40), "点击招募", 24, colors::kAccent,
          Alignment::MiddleCenter);
    return card;
}

Node* BuildTeamListItem(Node* parent) {
    Node* row = Panel("TeamListItem", parent, RectTransform::TopLeft(0, 0, 1400, 64), jam_colors::kCard);
    row->AddComponent<Button>();
    // The scroll list stacks its rows by layout, so the height has to be stated here as well as in
    // the rectangle.
    row->AddComponent<LayoutElement>()->preferredHeight = 64;
    Label("名称_text", row, RectTransform::TopLeft(20, 12, 140, 40), "", 28);
    ProfessionMarks(row, RectTransform::TopLeft(170, 12, 90, 40), 24);
    Node* area = Node::Create("数值区", row);
    area->rect = RectTransform::TopLeft(290, 12, 920, 40);
    // Caption and value node name for each cell. The last two show a short caption while their
    // labels keep the longer "初始" names used on the cards.
    const std::array<std::pair<std::string, std::string>, 7> cells = {{{"策划", "策划数值_Text"},
                                                                       {"美术", "美术数值_Text"},
                                                                       {"程序", "程序数值_Text"},
                                                                       {"音乐", "音乐数值_Text"},
                                                                       {"运营", "运营数值_Text"},
                                                                       {"效率", "初始效率数值_text"},
                                                                       {"心情", "初始心情数值_text"}}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A cell is 64 of caption, 56 of value and 10 of gap. The seventh starts at 780 and ends
        // at 900, inside the 920 wide area.
        const float x = static_cast<float>(i) * 130.0f;
        Label(cells[i].first + "_Caption", area, RectTransform::TopLeft(x, 0, 64, 40), cells[i].first, 24,
              colors::kMutedInk);
        Label(cells[i].second, area, RectTransform::TopLeft(x + 64, 0, 56, 40), "", 26);
    }
    Label("Hint", row, RectTransform::TopLeft(1220, 12, 160, 40), "点击移出", 22, Color::FromBytes(200, 70, 70),
          Alignment::MiddleRight);
    return row;
}

Node* BuildDirectionCard(Node* parent) {
    Node* card = CardBase("DirectionCard", parent, 320, 260, "选中_Image");
    Label("游戏类型_Text", card, RectTransform::TopLeft(20, 40, 280, 60), "", 40, colors::kInk,
          Alignment::MiddleCenter);
    Label("Caption", card, RectTransform::TopLeft(20, 120, 280, 36), "侧重方向", 24, colors::kMutedInk,
          Alignment::MiddleCenter);
    Label("侧重方向_Text", card, RectTransform::TopLeft(20, 160, 280, 44), "", 30, colors::kAccent,
          Alignment::MiddleCenter);
    Node* icon = Panel("图标_Image", card, RectTransform::TopLeft(14, 14, 48, 48), Color::White());
    // Hidden because it has no sprite yet and would show as a white square over the card's corner.
    icon->SetActive(false);
    return card;
}

// A teammate's card on the board, with its hover pop-up beside it. The column sets the card's width:
// the face and name stay on the left, the badge and mood on the right.
Node* BuildTeammateCard(Node* parent) {
    // A board column is 180 wide with 8 of padding on both sides, which leaves 164. The value is
    // the card's design size for the Pinned calls below, so it must follow a change of the
    // column's width or padding.
    constexpr Vector2 kCard{164, 76};
    Node* card = Panel("TeammateCard", parent, RectTransform::TopLeft(0, 0, kCard.x, kCard.y), jam_colors::kCard);
    card->AddComponent<Button>();
    card->AddComponent<OpacityGroup>();
    PortraitBox(card, RectTransform::TopLeft(5, 4, 40, 40));
    // Stretches with the card while the badge holds to the right edge. On a card 244 wide the name
    // box grows from 68 to 148 and ends at 198; the badge then starts at 244 - 44 = 200, so the
    // two keep the same 2 units between them.
    Label("Name", card, Pinned(50, 6, 68, 32, kAcrossTop, kCard), "", 22);
    Node* badge = Panel("ProfessionBadge", card, Pinned(120, 9, 38, 24, kTopRight, kCard), jam_colors::kMark);
    if (Image* pill = badge->GetComponent<Image>()) {
        // The badge must not catch the pointer either, or a drag begun on it would miss the card.
        pill->raycastTarget = false;
        pill->sprite = Resources::LoadSprite("Images/Jam/Badge");
    }
    Label("Profession", badge, RectTransform::Stretch(), "", 16, Color::White(), Alignment::MiddleCenter);
    Label("EffCaption", card, RectTransform::TopLeft(8, 46, 44, 28), "效率", 20, colors::kMutedInk);
    Text* eff = Label("Efficiency", card, RectTransform::TopLeft(52, 44, 30, 30), "", 24);
    Label("MoodCaption", card, Pinned(86, 46, 44, 28, kTopRight, kCard), "心情", 20, colors::kMutedInk);
    Text* mood = Label("Mood", card, Pinned(130, 44, 30, 30, kTopRight, kCard), "", 24);
    auto* drag = card->AddComponent<Jam::JamDraggableCard>();
    card->AddComponent<KeyboardDrag>();  // M or the pad's X picks it up, the arrows pick a column
    // The drag component gets direct pointers to the two changing numbers, so these labels may be
    // renamed freely, unlike those of the cards that are handed over by name.
    drag->efficiencyText = eff;
    drag->moodText = mood;
    // What a drag would add, or why the teammate leaves at this round's end; the card grows for it.
    Text* note =
        Label("Note", card, Pinned(8, kCard.y - 2, kCard.x - 16, 24, kAcrossTop, kCard), "", 17, colors::kMutedInk);
    note->raycastTarget = false;
    // Built at y 74, just under the 76 high face, and kept hidden until there is something to say.
    note->node()->SetActive(false);
    drag->noteText = note;

    auto* hover = card->AddComponent<Jam::JamTeammateHoverPanel>();
    // A child of the card, so it moves with the card and disappears with it. It starts at x 172, 8
    // to the right of a card of design width.
    Node* panel = Panel("HoverPanel", card, RectTransform::TopLeft(172, 0, 300, 416), Color::FromBytes(250, 250, 252));
    // Clicks on the pop-up itself stay there instead of reaching the card.
    panel->AddComponent<Button>()->transition = Transition::None;
    hover->panelObject = panel;
    hover->portraitImage = PortraitBox(panel, RectTransform::TopLeft(14, 12, 64, 64));
    hover->nameText = Label("Name", panel, RectTransform::TopLeft(90, 10, 196, 36), "", 28);
    hover->professionText =
        Label("Profession", panel, RectTransform::TopLeft(90, 46, 196, 30), "", 22, colors::kAccent);
    // Abilities fill the left half, 30 per row from y 86; the last ends at 206 + 28 = 234, clear
    // of the buttons at 246.
    for (int a = 0; a < 5; ++a) {
        const float y = 86.0f + static_cast<float>(a) * 30.0f;
        Label("Caption" + std::to_string(a), panel, RectTransform::TopLeft(14, y, 80, 28),
              Names()[static_cast<std::size_t>(a)], 22, colors::kMutedInk);
        hover->abilityTexts[a] =
            Label("Ability" + std::to_string(a), panel, RectTransform::TopLeft(94, y, 40, 28), "", 22);
    }
    const std::array<std::string, 3> captions = {"效率", "额外效率", "心情"};
    for (int i = 0; i < 3; ++i) {
        const float y = 86.0f + static_cast<float>(i) * 30.0f;
        Label("Caption" + captions[static_cast<std::size_t>(i)], panel, RectTransform::TopLeft(150, y, 100, 28),
              captions[static_cast<std::size_t>(i)], 22, colors::kMutedInk);
        // The conditional under this line picks the field to assign to, not a value: 0 is
        // efficiency, 1 extra efficiency, 2 mood. The order has to match the captions above, and
        // the three fields need the same type for it to compile as a target.
        Text* t = Label("Value" + std::to_string(i), panel, RectTransform::TopLeft(250, y, 40, 28), "", 22);
        (i == 0 ? hover->efficiencyText : i == 1 ? hover->extraEfficiencyText : hover->moodText) = t;
    }
    hover->pressureButton = TextButton("Pressure", panel, RectTransform::TopLeft(14, 246, 130, 56), "施压", 24);
    hover->encourageButton = TextButton("Encourage", panel, RectTransform::TopLeft(156, 246, 130, 56), "鼓励", 24);
    hover->overtimeButton =
        TextButton("Overtime", panel, RectTransform::TopLeft(14, 314, 130, 56), "加班", 24, jam_colors::kSelected);
    hover->kickButton = TextButton("Kick", panel, RectTransform::TopLeft(156, 314, 130, 56), "踢出", 24,
                                   Color::FromBytes(240, 150, 150));
    // What the buttons cost, as the detail panel's captions say it.
    Label("Cost", panel, RectTransform::TopLeft(14, 378, 272, 28), "施压、鼓励、加班各花 1 次操作", 18,
          colors::kMutedInk, Alignment::MiddleCenter);
    // Hidden last, when its contents are complete and the hover component holds its pointers.
    panel->SetActive(false);
    return card;
}

// A card's column of captions with their value labels (caption, value label name).
struct StatRowBoxes {
    // top is the first row's y, step the distance between rows; callers fill these by position, so
    // their order is part of every call.
    float top, step, height, valueWidth;
};
// Lays out seven rows from a table, where the first string is both the visible caption and the key
// for the mark, and the second is the node name of the empty value label.
void StatRows(Node* card, const std::array<std::pair<std::string, std::string>, 7>& rows, StatRowBoxes box) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = box.top + static_cast<float>(i) * box.step;
        // A mark pushes its caption right by 32 and the caption gives up the same width, 140 to
        // 108, so it ends at 170 either way and the value column stays aligned even when a picture
        // is missing.
        const float shift = Mark(card, rows[i].first, RectTransform::TopLeft(28, y + 3, 26, 26)) ? 32.0f : 0.0f;
        Label(rows[i].first + "_Caption", card, RectTransform::TopLeft(30 + shift, y, 140 - shift, box.height),
              rows[i].first, 26, colors::kMutedInk);
        Label(rows[i].second, card, RectTransform::TopLeft(170, y, box.valueWidth, box.height), "", 28, colors::kInk,
              Alignment::UpperRight);
    }
}

// Used in two places: for the recruits of the classic preparation screen and in the recruit panel
// of the production board. A change of size or of a label's name affects both.
Node* BuildBoardRecruitCard(Node* parent) {
    Node* card = CardBase("BoardRecruitCard", parent, 300, 430, "Frame");
    PortraitBox(card, RectTransform::TopLeft(18, 14, 54, 54));
    Label("名称_text", card, RectTransform::TopLeft(84, 18, 196, 48), "", 34);
    const std::array<std::pair<std::string, std::string>, 7> rows = {{{"策划", "策划_text"},
                                                                      {"美术", "美术_text"},
                                                                      {"程序", "程序_text"},
                                                                      {"音乐", "音乐_text"},
                                                                      {"运营", "运营_text"},
                                                                      {"心情", "心情_text"},
                                                                      {"效率", "效率_text"}}};
    // Seven rows from y 76, 42 apart and 38 high: the last one ends at 76 + 252 + 38 = 366, just
    // above the hint at 376.
    StatRows(card, rows, {76, 42, 38, 100});
    Label("Hint", card, RectTransform::TopLeft(20, 376, 260, 36), "点击招募", 24, colors::kAccent,
          Alignment::MiddleCenter);
    return card;
}

Node* BuildLogLine(Node* parent) {
    Text* t = Label("LogLine", parent, RectTransform::TopLeft(0, 0, 340, 30), "", 20, Color::FromBytes(222, 226, 238));
    // Templates are registered by their root node, so the label's own node is handed back; it has
    // no wrapper around it.
    return t->node();
}

// The preparation screen's boxes, in 1920x1080 canvas units.
struct PreparationLayout {
    // The top bar's height. It is used both for the bar and as the design size its buttons are
    // pinned in, so the two cannot drift apart.
    float barHeight = 96;
    float groupTop = 120;     // first group of a round
    float offerTop = 250;     // the offers' caption row
    float offerRowTop = 330;  // the row of five offers
    float left = 60;
    float cardWidth = 320, profileHeight = 520, candidateHeight = 430, directionHeight = 300;
    // Five cards of 320 with four gaps of 40 take 1760, which fits the 1800 wide row.
    float cardGap = 40;
    // The step is the button's width plus 20. Five professions starting at 60 end at 60 + 4 * 230
    // + 210 = 1190.
    float choiceWidth = 210, choiceHeight = 70, choiceStep = 230;
};
constexpr PreparationLayout kPrep{};

// One of the offered profiles. Unlike the other cards it has no frame and is not a button as a
// whole: the player presses the button at its foot, which is replaced by the plate of the chosen
// one.
Node* BuildClassicProfileItem(Node* parent) {
    Node* item = Panel("ClassicProfileItem", parent, RectTransform::TopLeft(0, 0, kPrep.cardWidth, kPrep.profileHeight),
                       jam_colors::kCard);
    Label("职业_text", item, RectTransform::TopLeft(20, 16, 280, 44), "", 30, colors::kAccent, Alignment::MiddleCenter);
    const std::array<std::pair<std::string, std::string>, 7> rows = {{{"策划", "策划_text"},
                                                                      {"美术", "美术_text"},
                                                                      {"程序", "程序_text"},
                                                                      {"音乐", "音乐_text"},
                                                                      {"运营", "运营_text"},
                                                                      {"管理", "管理_text"},
                                                                      {"效率", "效率_text"}}};
    // The last row ends at 72 + 6 * 46 + 40 = 388, which leaves 32 above the button at 420.
    StatRows(item, rows, {72, 46, 40, 120});
    TextButton("确定_Button", item, RectTransform::TopLeft(30, 420, 260, 72), "选这套", 28);
    // Built on the button's exact rectangle and after it, so that when shown it covers the button
    // and takes its clicks.
    Node* chosen = ChosenPlate("已选择_Button", item, RectTransform::TopLeft(30, 420, 260, 72), "已选择", 28);
    chosen->SetActive(false);
    return item;
}

Node* BuildClassicDirectionCard(Node* parent) {
    Node* card = CardBase("ClassicDirectionCard", parent, kPrep.cardWidth, kPrep.directionHeight, "选中_Image");
    // The genre's picture heads the card; the name and what the genre asks for follow.
    Node* icon = Panel("图标_Image", card, RectTransform::TopLeft(104, 16, 112, 104), Color::White());
    Label("方向_Text", card, RectTransform::TopLeft(20, 122, 280, 50), "", 32, colors::kInk, Alignment::MiddleCenter);
    Label("描述_Text", card, RectTransform::TopLeft(28, 176, 264, 108), "", 22, colors::kMutedInk);
    // The box is 112 by 104; the picture keeps its own proportions in it instead of being
    // stretched.
    if (Image* picture = icon->GetComponent<Image>()) picture->preserveAspect = true;
    // No genre is set yet, so the empty white picture stays out of sight.
    icon->SetActive(false);
    return card;
}

Node* BuildClassicTeamListItem(Node* parent) {
    // The row of the classic team list. Face, name and profession are plain children here, and the
    // profession is a text to be filled in rather than a set of marks to switch.
    Node* row = Panel("ClassicTeamListItem", parent, RectTransform::TopLeft(0, 0, 1400, 64), jam_colors::kCard);
    row->AddComponent<Button>();
    row->AddComponent<LayoutElement>()->preferredHeight = 64;
    PortraitBox(row, RectTransform::TopLeft(10, 6, 52, 52));
    Label("名称_text", row, RectTransform::TopLeft(70, 12, 96, 40), "", 28);
    Label("职业_text", row, RectTransform::TopLeft(170, 12, 90, 40), "", 24, colors::kAccent);
    const std::array<std::pair<std::string, std::string>, 7> cells = {{{"策划", "策划_text"},
                                                                       {"美术", "美术_text"},
                                                                       {"程序", "程序_text"},
                                                                       {"音乐", "音乐_text"},
                                                                       {"运营", "运营_text"},
                                                                       {"效率", "效率_text"},
                                                                       {"心情", "心情_text"}}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells start at 290, after the profession. The seventh begins at 1070 and its value ends
        // at 1190, short of the hint at 1220.
        const float x = 290.0f + static_cast<float>(i) * 130.0f;
        Label(cells[i].first + "_Caption", row, RectTransform::TopLeft(x, 12, 64, 40), cells[i].first, 24,
              colors::kMutedInk);
        Label(cells[i].second, row, RectTransform::TopLeft(x + 64, 12, 56, 40), "", 26);
    }
    Label("Hint", row, RectTransform::TopLeft(1220, 12, 160, 40), "点击移出", 22, Color::FromBytes(200, 70, 70),
          Alignment::MiddleRight);
    return row;
}

// Runs each time the act is built; the Exists checks keep the first registration and make a second
// build harmless. It has to come before the screen builders, which look their templates up while
// they are being built.
void RegisterTemplates() {
    if (!Template::Exists(kClassicProfile)) Template::Register(kClassicProfile, BuildClassicProfileItem);
    if (!Template::Exists(kClassicDirection)) Template::Register(kClassicDirection, BuildClassicDirectionCard);
    if (!Template::Exists(kClassicTeamListItem)) Template::Register(kClassicTeamListItem, BuildClassicTeamListItem);
    if (!Template::Exists(kPlayerAttrItem)) Template::Register(kPlayerAttrItem, BuildPlayerAttrItem);
    if (!Template::Exists(kRecruitCard)) Template::Register(kRecruitCard, BuildRecruitCard);
    if (!Template::Exists(kTeamListItem)) Template::Register(kTeamListItem, BuildTeamListItem);
    if (!Template::Exists(kDirectionCard)) Template::Register(kDirectionCard, BuildDirectionCard);
    if (!Template::Exists(kTeammateCard)) Template::Register(kTeammateCard, BuildTeammateCard);
    if (!Template::Exists(kBoardRecruitCard)) Template::Register(kBoardRecruitCard, BuildBoardRecruitCard);
    if (!Template::Exists(kLogLine)) Template::Register(kLogLine, BuildLogLine);
}

Node* Row(const std::string& name, Node* parent, const RectTransform& r, float spacing) {
    Node* row = Node::Create(name, parent);
    row->rect = r;
    // The layout group places the children side by side, so cards added to a row need no position
    // of their own.
    row->AddComponent<HorizontalLayoutGroup>()->spacing = spacing;
    return row;
}

Node* Page(const std::string& name, Node* parent, const std::string& hint) {
    Node* page = Node::Create(name, parent);
    // The page is 96 + 984 = 1080 from top to foot and is tied to the window's middle. At the
    // design size it starts right under the top bar; in a window 1200 high it starts at 156, with
    // the spare 120 split above and below.
    page->rect = Pinned(0, 96, 1920, 984, kCentre);
    Label("Hint", page, RectTransform::TopLeft(60, 20, 1800, 40), hint, 28, jam_colors::kHint);
    return page;
}

// A button and the look that replaces it once chosen, in the same place.
std::pair<Button*, Node*> ChoiceButton(const std::string& name, Node* parent, const RectTransform& r,
                                       const std::string& text) {
    Button* b = TextButton(name, parent, r, text, 30);
    // Made after the button on the same rectangle, so showing it is enough to cover the button;
    // the brackets mark the choice for those who do not go by colour.
    Node* chosen = ChosenPlate(name + "_Selected", parent, r, "【" + text + "】", 30);
    chosen->SetActive(false);
    return {b, chosen};
}

// The preparation screen with one page per round, built only when BuildSecondAct is asked for a
// screen other than Classic. All pages and the team list are left active here and passed to the
// component, so which of them is visible is not decided in this function.
void BuildPreparation(Node* canvas) {
    Node* root = Panel("PreparationUI", canvas, RectTransform::Stretch(), jam_colors::kBackground);
    Backdrop(root);
    auto* prep = root->AddComponent<Jam::JamPreparationUIManager>();

    Node* bar = Panel("TopBar", root, Pinned(0, 0, 1920, 96, kAcrossTop), jam_colors::kBar);
    WhiteLabel("Title", bar, RectTransform::TopLeft(40, 24, 560, 50), "Game Jam · 准备阶段", 36);
    prep->dayText = WhiteLabel("Day", bar, RectTransform::TopLeft(640, 26, 220, 44), "DAY 1/24", 32);
    prep->roundText = WhiteLabel("Round", bar, RectTransform::TopLeft(880, 26, 260, 44), "当前回合 1", 32);
    prep->myTeamButton = TextButton("MyTeam", bar, RectTransform::TopLeft(1220, 18, 200, 60), "我的队伍", 28);
    prep->teamCountText = WhiteLabel("TeamCount", bar, RectTransform::TopLeft(1436, 26, 140, 44), "0/8", 30);
    prep->endRoundButton =
        TextButton("EndRound", bar, RectTransform::TopLeft(1660, 18, 220, 60), "结束回合", 30, jam_colors::kSelected);

    // Round 1: profession and profile.
    Node* p1 = Page("Page1", root, "第一天：选择你的职业，再从刷新出的玩家属性中选择一套。职业会让对应属性 +2。");
    // Filled in step with what is built: a field left out here would leave the component without
    // that control.
    prep->page_ProfessionAndAttr = p1;
    WhiteLabel("ProfessionCaption", p1, RectTransform::TopLeft(60, 84, 300, 40), "职业", 30);
    Node* professions = Node::Create("Professions", p1);
    professions->rect = RectTransform::TopLeft(60, 134, 1200, 70);
    // The index ties the pair together: button and chosen plate of profession i go to slot i of
    // two arrays, in Names() order.
    for (int i = 0; i < 5; ++i) {
        auto [b, chosen] = ChoiceButton(Names()[static_cast<std::size_t>(i)], professions,
                                        RectTransform::TopLeft(static_cast<float>(i) * 230.0f, 0, 210, 70),
                                        Names()[static_cast<std::size_t>(i)]);
        prep->professionUnselected[static_cast<std::size_t>(i)] = b;
        prep->professionSelected[static_cast<std::size_t>(i)] = chosen;
    }
    WhiteLabel("ProfileCaption", p1, RectTransform::TopLeft(60, 244, 200, 40), "玩家属性", 30);
    prep->playerAttrRefreshButton =
        TextButton("RefreshProfiles", p1, RectTransform::TopLeft(260, 232, 200, 60), "刷新属性", 28);
    prep->playerAttrRefreshText = WhiteLabel("RefreshCount", p1, RectTransform::TopLeft(480, 242, 200, 40), "0/3", 30);
    prep->playerAttrContainer = Row("Profiles", p1, RectTransform::TopLeft(60, 320, 1800, 520), 40);
    // The component receives the template, not finished cards; the container above stays empty
    // until offers are made.
    prep->playerAttrItemTemplate = Template::Find(kPlayerAttrItem);

    // Round 2: engine and recruits.
    Node* p2 =
        Page("Page2", root, "第二天：选择游戏引擎，并招募至少 2 名队友（点击候选人卡片招募，人数受管理属性限制）。");
    prep->page_RecruitAndEngine = p2;
    WhiteLabel("EngineCaption", p2, RectTransform::TopLeft(60, 84, 300, 40), "游戏引擎", 30);
    Node* engines = Node::Create("Engines", p2);
    engines->rect = RectTransform::TopLeft(60, 134, 800, 70);
    const std::array<std::string, 3> engineNames = {"Unity", "Unreal", "Godot"};
    for (int i = 0; i < 3; ++i) {
        auto [b, chosen] = ChoiceButton(engineNames[static_cast<std::size_t>(i)], engines,
                                        RectTransform::TopLeft(static_cast<float>(i) * 230.0f, 0, 210, 70),
                                        engineNames[static_cast<std::size_t>(i)]);
        // Slot 0 is Unity, 1 Unreal, 2 Godot. The component sees only the index, so reordering the
        // names changes which engine a button stands for.
        prep->engineUnselected[static_cast<std::size_t>(i)] = b;
        prep->engineSelected[static_cast<std::size_t>(i)] = chosen;
    }
    WhiteLabel("RecruitCaption", p2, RectTransform::TopLeft(60, 244, 200, 40), "候选队友", 30);
    prep->recruitRefreshButton =
        TextButton("RefreshCandidates", p2, RectTransform::TopLeft(260, 232, 200, 60), "换一批", 28);
    prep->recruitRefreshText = WhiteLabel("RefreshCount", p2, RectTransform::TopLeft(480, 242, 200, 40), "0/5", 30);
    prep->recruitContainer = Row("Candidates", p2, RectTransform::TopLeft(60, 320, 1800, 480), 40);
    prep->recruitCardTemplate = Template::Find(kRecruitCard);

    // Round 3: direction.
    Node* p3 = Page("Page3", root, "第三天：选择游戏方向，它决定侧重的属性，以及及格和优秀的目标。");
    prep->page_Direction = p3;
    WhiteLabel("DirectionCaption", p3, RectTransform::TopLeft(60, 96, 200, 40), "游戏方向", 30);
    prep->directionRefreshButton =
        TextButton("RefreshDirections", p3, RectTransform::TopLeft(260, 84, 200, 60), "刷新方向", 28);
    prep->directionRefreshText = WhiteLabel("RefreshCount", p3, RectTransform::TopLeft(480, 94, 200, 40), "0/5", 30);
    prep->directionContainer = Row("Directions", p3, RectTransform::TopLeft(60, 170, 1800, 270), 40);
    prep->directionCardTemplate = Template::Find(kDirectionCard);
    prep->passRequirementText = WhiteLabel("Pass", p3, RectTransform::TopLeft(60, 490, 1800, 50), "", 34);
    prep->excellentRequirementText = WhiteLabel("Excellent", p3, RectTransform::TopLeft(60, 556, 1800, 50), "", 34);

    // The team list covers the page it is opened from.
    Node* list = Panel("TeamListPage", root, RectTransform::Stretch(), jam_colors::kShade);
    prep->page_TeamList = list;
    Node* body = nullptr;
    Node* window = Window("TeamWindow", list, RectTransform::Centered(1480, 820), "我的队伍", &body);
    // The count and the close button go into the window's title bar, which is looked up by its
    // name; the window helper must keep calling that child "TitleBar".
    prep->teamListCountText = Label("Count", window->FindChild("TitleBar"), RectTransform::TopLeft(1060, 8, 200, 40),
                                    "0/8", 28, Color::White(), Alignment::MiddleRight);
    prep->teamListCloseButton =
        TextButton("Close", window->FindChild("TitleBar"), RectTransform::TopLeft(1300, 6, 160, 40), "关闭", 26);
    FocusWindow(window, prep->teamListCloseButton.get());
    Label("Hint", body, RectTransform::TopLeft(24, 12, 1400, 36), "点击一名队友，将其移出队伍（计为离队）。", 24,
          colors::kMutedInk);
    Node* content = nullptr;
    // The helper hands back the node inside the scroll area through its last argument. Rows belong
    // in that node, not in the list itself, or they would not scroll.
    ScrollList("List", body, RectTransform::TopLeft(20, 56, 1440, 690), Color::FromBytes(226, 229, 238), 8, &content);
    prep->teamListContainer = content;
    prep->teamListItemTemplate = Template::Find(kTeamListItem);
}

// The preparation screen the game plays, with the jam's save and load buttons and its tip.
void BuildClassicPreparation(Node* canvas, Node* tipLayer) {
    Node* root = Panel("PreparationUI", canvas, RectTransform::Stretch(), jam_colors::kBackground);
    Backdrop(root);
    auto* prep = root->AddComponent<Jam::JamUIManager>();
    // The component sits on the very node it is given as its page, unlike the board and the
    // wrap-up, whose components live on a host outside the part that is shown and hidden.
    prep->preparationPage = root;

    Node* bar = Panel("TopBar", root, Pinned(0, 0, 1920, kPrep.barHeight, kAcrossTop), jam_colors::kBar);
    // Design size of the bar, needed for the pinned buttons: their parent is the bar, not the
    // screen.
    const Vector2 barSize{1920, kPrep.barHeight};
    WhiteLabel("Title", bar, RectTransform::TopLeft(30, 24, 420, 50), "极夜 Game Jam · 准备", 34);
    // Adds a caption and a value label behind it and returns only the value, the part that
    // changes. "Round" at 460 with a caption of 66 puts its value at 526.
    auto stat = [&](const std::string& name, float x, const std::string& caption, float captionWidth) {
        Label(name + "Caption", bar, RectTransform::TopLeft(x, 28, captionWidth, 40), caption, 28, jam_colors::kHint);
        return WhiteLabel(name, bar, RectTransform::TopLeft(x + captionWidth, 26, 60, 44), "", 32);
    };
    prep->currentRoundText = stat("Round", 460, "回合", 66);
    prep->remainingRoundsText = stat("RoundsLeft", 600, "剩余回合", 122);
    // The value box ends at 800 + 122 + 60 = 982, just before the team button at 1000; a longer
    // caption needs these positions moved.
    prep->remainingOperationsText = stat("Operations", 800, "剩余操作", 122);
    prep->teamListOpenButton = TextButton("MyTeam", bar, RectTransform::TopLeft(1000, 18, 170, 60), "我的队伍", 26);
    prep->recruitCountText = WhiteLabel("TeamCount", bar, RectTransform::TopLeft(1180, 26, 90, 44), "0/0", 30);
    // Saving, loading and ending the round keep to the bar's right end.
    prep->saveButton = TextButton("Save", bar, Pinned(1290, 18, 170, 60, kTopRight, barSize), "保存进度", 26);
    // The three buttons run from 1290 to 1890 at the design size and share one anchor, so their
    // gaps stay the same and extra width opens up to their left.
    prep->loadButton = TextButton("Load", bar, Pinned(1476, 18, 170, 60, kTopRight, barSize), "读取进度", 26);
    prep->endRoundButton = TextButton("EndRound", bar, Pinned(1670, 18, 220, 60, kTopRight, barSize), "结束回合", 30,
                                      jam_colors::kSelected);

    // A round's choices stay together in the middle of a wider or taller window.
    auto group = [&](const std::string& name, float top, float height, const std::string& caption) {
        Node* g = Node::Create(name, root);
        // The group has no panel of its own, only a place; hiding this one node hides all the
        // choices of its part of the round.
        g->rect = Pinned(0, top, 1920, height, kCentre);
        WhiteLabel("Caption", g, RectTransform::TopLeft(kPrep.left, 10, 1400, 44), caption, 30);
        return g;
    };
    // The arrays are taken by auto& so the same code serves five professions and three engines.
    // They are indexed without a check: the list of names must not be longer than either array.
    auto choices = [&](Node* g, const std::vector<std::string>& names, auto& buttons, auto& selected) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto [b, chosen] =
                ChoiceButton(names[i], g,
                             RectTransform::TopLeft(kPrep.left + static_cast<float>(i) * kPrep.choiceStep, 64,
                                                    kPrep.choiceWidth, kPrep.choiceHeight),
                             names[i]);
            // Button and plate share index i, so the component can swap the look of a choice by
            // its number alone.
            buttons[i] = b;
            selected[i] = chosen;
        }
    };
    // Builds the refresh button and the row of offers under it. The button is stored through the
    // reference and the row is returned, so one call fills two fields of the component.
    auto offers = [&](Node* g, const std::string& refreshCaption, Ref<Button>& refresh) {
        refresh = TextButton("Refresh", g, RectTransform::TopLeft(1600, 0, 260, 60), refreshCaption, 26);
        // The row starts at 70, below the 60 high button, and ends at 70 + 520 = 590 inside a
        // group of 620. It has the height of the tallest offer, the profile; recruit cards of 430
        // leave room at the bottom.
        return Row("Offers", g, RectTransform::TopLeft(kPrep.left, 70, 1800, kPrep.profileHeight), kPrep.cardGap);
    };

    // Round 1: profession, then one of five profiles.
    Node* professions = group("ProfessionGroup", kPrep.groupTop, 140, "第一天：选择你的职业（对应属性 +2）");
    prep->professionGroup = professions;
    // The braces hold a pair of iterators here: an iterator does not convert to a string, so the
    // vector is filled with the five names of the range. In the engine call further down the
    // braces simply list the strings.
    choices(professions, {Names().begin(), Names().end()}, prep->professionButtons, prep->professionSelected);
    Node* profiles = group("ProfileGroup", kPrep.offerTop, 620, "选择一套玩家属性：管理决定能带几名队友");
    prep->profileGroup = profiles;
    prep->profileContainer = offers(profiles, "换一批（1 操作）", prep->profileRefreshButton);
    prep->profileTemplate = Template::Find(kClassicProfile);

    // Round 2: engine and recruits.
    Node* engines = group("EngineGroup", kPrep.groupTop, 140, "第二天：选择游戏引擎（2D、3D 各有所长）");
    prep->engineGroup = engines;
    choices(engines, {"Unity", "Unreal", "Godot"}, prep->engineButtons, prep->engineSelected);
    Node* recruits = group("RecruitGroup", kPrep.offerTop, 620, "招募队友：至少 2 人，最多到你的管理值");
    prep->recruitGroup = recruits;
    prep->candidateContainer = offers(recruits, "换一批（1 操作）", prep->candidateRefreshButton);
    // The same card as in production, so a recruit looks alike in both phases.
    prep->candidateTemplate = Template::Find(kBoardRecruitCard);

    // Round 3: direction and its targets.
    Node* directions =
        group("DirectionGroup", kPrep.groupTop, 880, "第三天：选择游戏方向，它决定重点属性和及格、优秀线");
    prep->directionGroup = directions;
    prep->directionRefreshButton =
        TextButton("Refresh", directions, RectTransform::TopLeft(1600, 0, 260, 60), "换一批（1 操作）", 26);
    // This row is built directly instead of through the offers helper, since direction cards are
    // 300 high, not 520. It ends at 80 + 300 = 380, above the target plates at 410.
    prep->directionContainer =
        Row("Offers", directions, RectTransform::TopLeft(kPrep.left, 80, 1800, kPrep.directionHeight), kPrep.cardGap);
    prep->directionTemplate = Template::Find(kClassicDirection);
    // The two targets on their own plates, the trophy by the excellent one.
    Panel("PassPlate", directions, RectTransform::TopLeft(kPrep.left, 410, 860, 120), jam_colors::kPanel);
    // The plates are 860 wide with 80 between them: 60 to 920 and 1000 to 1860.
    Panel("ExcellentPlate", directions, RectTransform::TopLeft(kPrep.left + 940, 410, 860, 120), jam_colors::kPanel);
    if (Image* trophy = PanelImage(
            Panel("Trophy", directions, RectTransform::TopLeft(kPrep.left + 1700, 420, 100, 100), Color::White()))) {
        // Drawn over the right end of the excellent plate, from 1760 to 1860. The text on that
        // plate is therefore 720 wide, not 820 like its neighbour, and ends at 1744.
        trophy->sprite = Resources::LoadSprite("Images/Jam/WrapUp/Trophy");
        trophy->raycastTarget = false;
    }
    prep->passRequirementText = WhiteLabel("Pass", directions, RectTransform::TopLeft(kPrep.left + 24, 420, 820, 100),
                                           "及格\n选定方向后揭晓", 32);
    prep->excellentRequirementText = WhiteLabel(
        "Excellent", directions, RectTransform::TopLeft(kPrep.left + 964, 420, 720, 100), "优秀\n选定方向后揭晓", 32);
    // A direction is confirmed with a separate button, while choosing a profile happens on the
    // card's own button.
    prep->directionConfirmButton =
        TextButton("Confirm", directions, RectTransform::TopLeft(kPrep.left, 560, 260, 64), "就做这个", 28);

    // The team list covers the round it is opened from.
    Node* list = Panel("TeamListPage", root, RectTransform::Stretch(), jam_colors::kShade);
    prep->teamListPanel = list;
    Node* body = nullptr;
    Node* window = Window("TeamWindow", list, RectTransform::Centered(1480, 820), "我的队伍", &body);
    prep->teamListCloseButton =
        TextButton("Close", window->FindChild("TitleBar"), RectTransform::TopLeft(1300, 6, 160, 40), "关闭", 26);
    FocusWindow(window, prep->teamListCloseButton.get());
    Label("Hint", body, RectTransform::TopLeft(24, 12, 1400, 36), "点击一名队友，将其移出队伍（计为离队）。", 24,
          colors::kMutedInk);
    Node* content = nullptr;
    ScrollList("List", body, RectTransform::TopLeft(20, 56, 1440, 690), Color::FromBytes(226, 229, 238), 8, &content);
    prep->teamListContainer = content;
    // The classic rows have label names of their own, so this template cannot be exchanged for
    // kTeamListItem without the code that fills it.
    prep->teamListItemTemplate = Template::Find(kClassicTeamListItem);

    Text* tip = Label("PreparationTip", tipLayer, Pinned(260, 960, 1400, 56, {0.5f, 1, 0.5f, 1}), "", 34,
                      jam_colors::kTip, Alignment::MiddleCenter);
    // The tip lies in the layer above the screens and its box is 1400 wide; without this it would
    // catch clicks meant for the controls below it.
    tip->node()->AddComponent<OpacityGroup>()->blocksRaycasts = false;
    // The one control of this screen that is not under its root: hiding the root does not hide the
    // tip.
    prep->tipText = tip;
}

// A caption with its value label to the right.
Text* Stat(Node* parent, const std::string& name, float x, float y, const std::string& caption, float captionWidth,
           float size = 26, bool marked = false) {
    // The mark is tried only when asked for. With one, a caption of 104 at x 16 moves to 46 and
    // shrinks to 74; the value still begins at 16 + 104 = 120, so marked and unmarked rows line
    // up.
    const float shift = marked && Mark(parent, caption, RectTransform::TopLeft(x, y + 5, 24, 24)) ? 30.0f : 0.0f;
    Label(name + "Caption", parent, RectTransform::TopLeft(x + shift, y, captionWidth - shift, 36), caption, size,
          jam_colors::kHint);
    return WhiteLabel(name, parent, RectTransform::TopLeft(x + captionWidth, y, 120, 36), "", size);
}

Node* Overlay(const std::string& name, Node* parent, float w, float h, const std::string& title) {
    Node* panel = Panel(name, parent, RectTransform::Centered(w, h), Color::FromBytes(246, 247, 250));
    if (Image* bar = PanelImage(Panel("Bar", panel, RectTransform::TopLeft(0, 0, w, 56), colors::kTitleBar)))
        bar->sprite = Resources::LoadSprite("Images/UI/TitleBar");
    // The title stops 200 short of the right edge, room for the buttons that callers put into the
    // bar.
    Label("Title", panel, RectTransform::TopLeft(20, 8, w - 220, 40), title, 28, Color::White());
    // Registered without a button at this point, as the close button is made by the caller;
    // callers that have one call FocusWindow again with it.
    FocusWindow(panel);
    return panel;
}

// The production board's boxes, in 1920x1080 canvas units.
struct BoardBox {
    float x, y, w, h;
};
// Left panels end at 346, the columns run from 362 to 1500 and the log from 1516 to 1904, with 16
// between them. Boxes are relative to the whole board, except logList, which is relative to the
// log panel.
struct BoardLayout {
    BoardBox topBar{0, 0, 1920, 80};
    BoardBox captainPanel{16, 96, 330, 560};
    BoardBox projectPanel{16, 668, 330, 396};
    BoardBox columns{362, 96, 1138, 810};
    // Six columns: five steps of 190 and one width of 180 make 1130, within the 1138 of the
    // columns' box.
    float columnWidth = 180, columnStep = 190;
    BoardBox progressCaption{362, 920, 300, 36};
    BoardBox progress{362, 968, 1138, 36};
    BoardBox logPanel{1516, 96, 388, 968};
    BoardBox logList{8, 56, 372, 904};
    BoardBox tip{362, 860, 1138, 50};
    // Overlays are centred on the board: only their size.
    BoardBox doWork{0, 0, 700, 260}, recruit{0, 0, 1640, 600}, detail{0, 0, 560, 750};
    BoardBox shop{0, 0, 1300, 560}, incense{0, 0, 620, 300}, event{0, 0, 960, 460};
    BoardBox rules{0, 0, 1400, 900};
};
constexpr BoardLayout kBoard{};

// Pinned for the layout's boxes. Without anchors the box stays at the top left with a fixed size.
RectTransform Box(const BoardBox& b, Anchors a = {0, 0, 0, 0}, Vector2 design = kDesign) {
    return Pinned(b.x, b.y, b.w, b.h, a, design);
}

// The round, the operations left, the currency and the round's buttons.
void BuildBoardTopBar(Jam::JamProductionUIManager* ui, Node* board) {
    Node* bar = Panel("TopBar", board, Box(kBoard.topBar, kAcrossTop), jam_colors::kBar);
    // The bar is the parent of the buttons, so its size, not the screen's, is the reference for
    // the pins.
    const Vector2 barSize{kBoard.topBar.w, kBoard.topBar.h};
    WhiteLabel("Title", bar, RectTransform::TopLeft(30, 18, 170, 46), "制作阶段", 34);
    ui->roundText = Stat(bar, "Round", 220, 22, "回合", 70, 30);
    ui->operationsText = Stat(bar, "Operations", 400, 22, "剩余操作", 130, 30);
    ui->currencyText = Stat(bar, "Currency", 640, 22, "货币", 70, 30);
    // The round's buttons keep to the right end of the bar, however wide the window.
    ui->rulesButton = TextButton("Rules", bar, Pinned(1000, 12, 64, 56, kTopRight, barSize), "？", 30);
    ui->saveButton = TextButton("Save", bar, Pinned(1076, 12, 150, 56, kTopRight, barSize), "保存进度", 26);
    ui->loadButton = TextButton("Load", bar, Pinned(1238, 12, 150, 56, kTopRight, barSize), "读取进度", 26);
    ui->shopButton = TextButton("Shop", bar, Pinned(1400, 12, 110, 56, kTopRight, barSize), "商店", 28);
    ui->incenseButton = TextButton("Incense", bar, Pinned(1522, 12, 160, 56, kTopRight, barSize), "赛博烧香", 28);
    // Ends at 1694 + 196 = 1890; the 30 left over on the design bar remain at any width.
    ui->endRoundButton = TextButton("EndRound", bar, Pinned(1694, 12, 196, 56, kTopRight, barSize), "结束回合", 28,
                                    jam_colors::kSelected);
}

// The rules of the board on one page, from the ？ button.
void BuildRulesPanel(Jam::JamProductionUIManager* ui, Node* board) {
    // An empty title in the text table falls back to a fixed word, so the panel never has a blank
    // bar.
    const std::string title = Jam::JamTextConfig::Get().rulesTitle;
    Node* rules = Overlay("RulesPanel", board, kBoard.rules.w, kBoard.rules.h, title.empty() ? "规则" : title);
    ui->rulesPanel = rules;
    ui->rulesCloseButton =
        TextButton("Close", rules, RectTransform::TopLeft(kBoard.rules.w - 150, 4, 130, 48), "关闭", 24);
    // The second call for this panel, now naming the close button, which did not exist when
    // Overlay made the first.
    FocusWindow(rules, ui->rulesCloseButton.get());
    Text* text = Label("Text", rules, RectTransform::TopLeft(40, 80, kBoard.rules.w - 80, kBoard.rules.h - 110), "", 25,
                       colors::kInk);
    text->lineSpacing = 1.15f;
    // Left empty here; the wording is not read in this function, only the title is.
    ui->rulesText = text;
}

// The captain and the player's own actions.
void BuildCaptainPanel(Jam::JamProductionUIManager* ui, Node* board) {
    Node* player = Panel("PlayerPanel", board, Box(kBoard.captainPanel), jam_colors::kPanel);
    WhiteLabel("Heading", player, RectTransform::TopLeft(16, 10, 200, 40), "队长", 30);
    ui->playerProfessionText = WhiteLabel("Profession", player, RectTransform::TopLeft(120, 14, 190, 36), "", 26);
    // Five rows 36 apart from y 58; the last ends at 202 + 36 = 238, above the first button at
    // 260. Index a is the ability's number, so label and ability stay matched.
    for (int a = 0; a < 5; ++a)
        ui->playerAbilityTexts[static_cast<std::size_t>(a)] =
            Stat(player, "Ability" + std::to_string(a), 16, 58.0f + static_cast<float>(a) * 36.0f,
                 Names()[static_cast<std::size_t>(a)], 104, 26, true);
    ui->playerManagementText = Stat(player, "Management", 186, 58, "管理", 70);
    ui->playerEfficiencyText = Stat(player, "Efficiency", 186, 94, "效率", 70);
    ui->doWorkButton = TextButton("DoWork", player, RectTransform::TopLeft(16, 260, 298, 60), "亲自干活", 28);
    ui->relaxButton = TextButton("Relax", player, RectTransform::TopLeft(16, 332, 298, 60), "摸鱼放松", 28);
    ui->recruitButton = TextButton("Recruit", player, RectTransform::TopLeft(16, 404, 298, 60), "招募队友", 28);
    // The operations left appear twice, here and in the top bar. Both labels need the new number
    // whenever it changes.
    ui->operationsText2 = Stat(player, "Operations", 16, 486, "本回合剩余操作", 200);
    Label("Hint", player, RectTransform::TopLeft(16, 520, 300, 30), "拖动队友卡片到各区工作或休息", 20,
          jam_colors::kHint);
}

// The project's attributes against its targets.
void BuildProjectPanel(Jam::JamProductionUIManager* ui, Node* board) {
    // Down to the bottom of the window; the targets stay at the panel's foot.
    Node* project = Panel("ProjectPanel", board, Box(kBoard.projectPanel, {0, 0, 0, 1}), jam_colors::kPanel);
    // The targets are pinned to the panel's bottom left: with an extra 120 of window height the
    // panel grows from 396 to 516 and the targets move down by 120, while the attributes stay at
    // the top.
    const Vector2 panelSize{kBoard.projectPanel.w, kBoard.projectPanel.h};
    WhiteLabel("Heading", project, RectTransform::TopLeft(16, 10, 130, 40), "作品属性", 30);
    ui->directionText = Label("Direction", project, RectTransform::TopLeft(146, 16, 128, 32), "", 22, jam_colors::kTip);
    if (Image* picture =
            PanelImage(Panel("DirectionIcon", project, RectTransform::TopLeft(276, 6, 44, 44), Color::White()))) {
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        // Kept hidden as there is no direction picture to show yet; the component gets the pointer
        // so it can be filled in and shown later.
        picture->node()->SetActive(false);
        ui->directionImage = picture;
    }
    for (int a = 0; a < 5; ++a)
        ui->projectAttributeTexts[static_cast<std::size_t>(a)] =
            Stat(project, "Attribute" + std::to_string(a), 16, 56.0f + static_cast<float>(a) * 36.0f,
                 Names()[static_cast<std::size_t>(a)], 104, 26, true);
    ui->passRequirementText = WhiteLabel("Pass", project, Pinned(16, 246, 300, 66, kBottomLeft, panelSize), "", 22);
    ui->excellentRequirementText =
        WhiteLabel("Excellent", project, Pinned(16, 318, 300, 66, kBottomLeft, panelSize), "", 22);
}

// Five work columns and the rest column; a dropped card lands in the column under the pointer.
void BuildColumns(Jam::JamProductionUIManager* ui, Node* board) {
    Node* columns = Node::Create("Columns", board);
    // The columns share out all the room between the side panels: wider on a phone, taller on a tablet.
    columns->rect = Box(kBoard.columns, kFill);
    const Vector2 columnsSize{kBoard.columns.w, kBoard.columns.h};
    const std::array<std::string, 6> columnNames = {"策划区", "美术区", "程序区", "音乐区", "运营区", "休息区"};
    std::array<Node*, 6> areas{};
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        // Each column is anchored to its own sixth of the parent, so the six share any extra width
        // equally.
        const float share = 1.0f / static_cast<float>(columnNames.size());
        const Anchors slice{static_cast<float>(i) * share, 0, static_cast<float>(i + 1) * share, 1};
        // A column is 180 in a slice of 1138 / 6, about 189.7, so it stays about 9.7 narrower than
        // its slice. With the parent at 1618 the slice is about 269.7 and the column 260: the
        // columns widen and the gaps do not.
        Node* column = Panel(columnNames[i], columns,
                             Pinned(static_cast<float>(i) * kBoard.columnStep, 0, kBoard.columnWidth, kBoard.columns.h,
                                    slice, columnsSize),
                             i == 5 ? Color{0.4f, 0.8f, 0.5f, 0.12f} : jam_colors::kColumn);
        // The tag and the drop area mark the column as a place for cards. All six have both, the
        // rest column included, so a drop target must be told apart by its node.
        column->tag = "WorkArea";
        column->AddComponent<DropArea>();
        // Stacks the cards that are dropped in. The 56 of padding keep the first card below the
        // heading, which ends at 48.
        auto* layout = column->AddComponent<VerticalLayoutGroup>();
        layout->padding = {8, 8, 56, 8};
        layout->spacing = 6;
        // Cards as wide as their column.
        layout->controlChildWidth = true;
        layout->childForceExpandWidth = true;
        Text* heading = WhiteLabel(
            "Heading", column, Pinned(0, 8, kBoard.columnWidth, 40, kAcrossTop, {kBoard.columnWidth, kBoard.columns.h}),
            columnNames[i], 28);
        heading->alignment = Alignment::MiddleCenter;
        // The heading is a child of the column like the cards; without this the layout would place
        // it as if it were one.
        heading->node()->AddComponent<LayoutElement>()->ignoreLayout = true;
        if (i == 5) {
            // What resting does, at the foot of the column, under the cards.
            Text* rule = Label("Rule", column,
                               Pinned(8, kBoard.columns.h - 92, kBoard.columnWidth - 16, 84, kAcrossBottom,
                                      {kBoard.columnWidth, kBoard.columns.h}),
                               "", 17, jam_colors::kHint, Alignment::LowerCenter);
            rule->raycastTarget = false;
            rule->node()->AddComponent<LayoutElement>()->ignoreLayout = true;
            // Only the rest column has this label, and its text is left for the component to set.
            ui->restRuleText = rule;
        }
        // Kept by index so the fields can be filled after the loop.
        areas[i] = column;
    }
    // These six lines rely on the order of columnNames. Moving a name there without moving its
    // line here would label one column and use it as another.
    ui->planningArea = areas[0];
    ui->artArea = areas[1];
    ui->programmingArea = areas[2];
    ui->musicArea = areas[3];
    ui->operationArea = areas[4];
    ui->restArea = areas[5];
    ui->cardTemplate = Template::Find(kTeammateCard);
}

// Progress of the sum of attributes, with the pass and excellence marks.
void BuildProgress(Jam::JamProductionUIManager* ui, Node* board) {
    WhiteLabel("ProgressCaption", board, Box(kBoard.progressCaption, kBottomLeft), "总进度", 26);
    Node* track = Panel("Progress", board, Box(kBoard.progress, kAcrossBottom), Color::FromBytes(48, 54, 70));
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), Color::FromBytes(110, 200, 130));
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = fill;
    // A display, not a control: the player must not be able to drag the project's progress.
    slider->interactable = false;
    slider->transition = Transition::None;
    ui->progressSlider = slider;
    // Captions on the left of their marks: the excellence mark often sits at the bar's right end.
    auto mark = [&](const std::string& name, const std::string& caption, Color c) {
        // The track is 36 high and the mark 56 from -10, so it stands out 10 above and 10 below.
        // It is made at the left end; its place along the bar is not set here.
        Node* m = Panel(name, track, RectTransform::TopLeft(0, -10, 4, 56), c);
        Label("Caption", m, RectTransform::TopLeft(-92, 56, 88, 30), caption, 22, c, Alignment::MiddleRight);
        return m;
    };
    ui->passMark = mark("PassMark", "及格", Color::FromBytes(255, 214, 102));
    // The excellent mark is added after the other one, so it is drawn on top where the two come
    // close.
    ui->excellentMark = mark("ExcellentMark", "优秀", Color::FromBytes(255, 120, 120));
}

// The jam log.
void BuildLog(Node* host, Node* board) {
    // Anchored to the right edge and to the full height: 16 stay free at the right and at the
    // bottom, and a taller window shows more lines.
    Node* logPanel = Panel("LogPanel", board, Box(kBoard.logPanel, {1, 0, 1, 1}), jam_colors::kPanel);
    WhiteLabel("Heading", logPanel, RectTransform::TopLeft(16, 10, 200, 40), "日志", 30);
    Node* logContent = nullptr;
    ScrollView* logScroll =
        ScrollList("List", logPanel, Box(kBoard.logList, kFill, {kBoard.logPanel.w, kBoard.logPanel.h}),
                   Color::FromBytes(30, 36, 52), 6, &logContent);
    // The log component goes on the host next to the board's own component, not inside the board,
    // so it is outside the part that holds the panels.
    auto* log = host->AddComponent<Jam::JamLogManager>();
    log->logContent = logContent;
    log->scrollRect = logScroll;
    log->lineTemplate = Template::Find(kLogLine);
}

// Do work: one of the five abilities.
void BuildDoWorkPanel(Jam::JamProductionUIManager* ui, Node* board) {
    Node* work = Overlay("DoWorkPanel", board, kBoard.doWork.w, kBoard.doWork.h, "亲自干活：选择一项作品属性");
    ui->doWorkPanel = work;
    // Buttons of 124 every 134 from x 20: the fifth ends at 556 + 124 = 680, leaving the same 20
    // at the right side of the 700 wide panel.
    for (int a = 0; a < 5; ++a) {
        const std::string& name = Names()[static_cast<std::size_t>(a)];
        Button* button = TextButton(
            name, work, RectTransform::TopLeft(20.0f + static_cast<float>(a) * 134.0f, 80, 124, 70), name, 28);
        // The slot is the ability's index, so a click can be traced back to the ability without
        // reading the caption.
        ui->abilityButtons[static_cast<std::size_t>(a)] = button;
        // The discipline's mark, as on the shop's buttons; the caption moves over for it.
        Node* label = button->node()->FindChild("Label");
        // Mark is evaluated second, so no picture is added to a button without a caption node; if
        // the picture is missing, the caption stays centred.
        if (label && Mark(button->node(), name, RectTransform::TopLeft(10, 21, 28, 28))) {
            label->rect = RectTransform::Stretch();
            // Takes 44 from the width, 124 to 80, and the shift of 18 moves the rest to the right,
            // clear of the mark, which ends at 38.
            label->rect.sizeDelta = {-44, 0};
            label->rect.anchoredPosition = {18, 0};
        }
    }
    ui->cancelDoWorkButton = TextButton("Cancel", work, RectTransform::TopLeft(250, 180, 200, 60), "取消", 26);
    FocusWindow(work, ui->cancelDoWorkButton.get());
}

// Recruiting during production.
void BuildRecruitPanel(Jam::JamProductionUIManager* ui, Node* board) {
    Node* recruit =
        Overlay("RecruitPanel", board, kBoard.recruit.w, kBoard.recruit.h, "招募队友（刷新和招募各消耗 1 次操作）");
    ui->recruitPanel = recruit;
    // Count, refresh and close share the title bar from x 1000 on, so the title's text must stay
    // short of that.
    ui->recruitCountText = Label("Count", recruit, RectTransform::TopLeft(1000, 8, 160, 40), "", 28, Color::White(),
                                 Alignment::MiddleRight);
    ui->recruitRefreshButton = TextButton("Refresh", recruit, RectTransform::TopLeft(1180, 4, 200, 48), "刷新", 26);
    ui->recruitCloseButton = TextButton("Close", recruit, RectTransform::TopLeft(1400, 4, 220, 48), "关闭", 26);
    FocusWindow(recruit, ui->recruitCloseButton.get());
    // Five cards of 300 and four gaps of 20 make 1580, exactly the row's width. A sixth card or a
    // wider one would not fit.
    ui->recruitContainer = Row("Candidates", recruit, RectTransform::TopLeft(40, 100, 1580, 440), 20);
    ui->recruitCardTemplate = Template::Find(kBoardRecruitCard);
}

// One teammate in detail.
void BuildDetailPanel(Jam::JamProductionUIManager* ui, Node* board) {
    Node* detailNode = Overlay("DetailPanel", board, kBoard.detail.w, kBoard.detail.h, "队友详情");
    auto* detail = detailNode->AddComponent<Jam::JamTeammateDetailPanel>();
    detail->nameText = Label("Name", detailNode, RectTransform::TopLeft(30, 72, 500, 44), "", 34);
    // Right of the ability rows and below mood and efficiency: it starts at 212, and its foot at
    // 332 is where the forecast line begins.
    detail->portraitImage = PortraitBox(detailNode, RectTransform::TopLeft(330, 212, 120, 120));
    for (int a = 0; a < 5; ++a) {
        const float y = 126.0f + static_cast<float>(a) * 40.0f;
        Label("Caption" + std::to_string(a), detailNode, RectTransform::TopLeft(30, y, 100, 36),
              Names()[static_cast<std::size_t>(a)], 26, colors::kMutedInk);
        detail->abilityTexts[a] =
            Label("Ability" + std::to_string(a), detailNode, RectTransform::TopLeft(130, y, 80, 36), "", 26);
    }
    Label("MoodCaption", detailNode, RectTransform::TopLeft(290, 126, 100, 36), "心情", 26, colors::kMutedInk);
    detail->moodText = Label("Mood", detailNode, RectTransform::TopLeft(390, 126, 80, 36), "", 26);
    Label("EffCaption", detailNode, RectTransform::TopLeft(290, 166, 100, 36), "效率", 26, colors::kMutedInk);
    detail->efficiencyText = Label("Efficiency", detailNode, RectTransform::TopLeft(390, 166, 80, 36), "", 26);
    // What this round's end will do with the teammate, then what mood and efficiency mean.
    detail->forecastText =
        Label("Forecast", detailNode, RectTransform::TopLeft(30, 332, 500, 36), "", 24, colors::kAccent);
    detail->rulesText =
        Label("Rules", detailNode, RectTransform::TopLeft(30, 380, 500, 196), "", 20, colors::kMutedInk);
    // The rules are several small lines in a box of 196; a little extra line spacing keeps them
    // readable, and the box ends at 576, before the buttons at 586.
    detail->rulesText->lineSpacing = 1.1f;
    detail->pressureButton =
        TextButton("Pressure", detailNode, RectTransform::TopLeft(30, 586, 240, 60), "施压（1 操作）", 24);
    detail->encourageButton =
        TextButton("Encourage", detailNode, RectTransform::TopLeft(290, 586, 240, 60), "鼓励（1 操作）", 24);
    detail->kickButton = TextButton("Kick", detailNode, RectTransform::TopLeft(30, 660, 240, 60), "踢出", 24,
                                    Color::FromBytes(240, 150, 150));
    detail->recruitButton =
        TextButton("Recruit", detailNode, RectTransform::TopLeft(290, 660, 240, 60), "招募队友", 24);
    Button* closeDetail = TextButton("Close", detailNode, RectTransform::TopLeft(420, 4, 130, 48), "关闭", 24);
    // The capture is a plain pointer. It holds because the button is a child of the node that
    // carries the component, so both go together.
    closeDetail->onClick.Add([detail] { detail->Hide(); });
    FocusWindow(detailNode, closeDetail);
    ui->detailPanel = detail;
}

// The picture of what a shop item improves.
std::string ShopIcon(const Jam::JamEconomyConfig::ShopItem& item) {
    // Gives the picture's file name under Images/Jam/Shop/. There is no default case, so a
    // compiler that checks switches over enums can point out a new attribute.
    switch (item.what) {
        case Jam::ShopAttribute::Ability:
            return Jam::ToString(item.ability);
        case Jam::ShopAttribute::Mood:
            return "Mood";
        case Jam::ShopAttribute::Efficiency:
            return "Efficiency";
        case Jam::ShopAttribute::Operations:
            return "Operations";
        case Jam::ShopAttribute::Luck:
            return "Luck";
    }
    // Reached only with a value outside the listed ones. The empty name then leads to no item
    // picture, and the button is built without moving its caption.
    return {};
}

// The shop: the economy table's purchases, five to a row (the panel grows past four rows).
void BuildShopPanel(Jam::JamProductionUIManager* ui, Node* board) {
    auto economy = Jam::JamEconomyConfig::Shared();
    // Without an economy table the count is 0: the shop still opens and closes but offers nothing,
    // and the loop below never touches the table.
    const std::size_t count = economy ? economy.value()->shopItems.size() : 0;
    // Rounds up to full rows of five: 12 items give 16 / 5 = 3 rows, 20 give 4, 21 give 5.
    const std::size_t rows = (count + 4) / 5;
    // Four rows end at 80 + 3 * 116 + 100 = 528 and fit the basic 560; each further row adds 116,
    // so 21 items make 676. The comparison comes first because the numbers are unsigned and rows -
    // 4 would wrap round for a smaller shop.
    const float height = kBoard.shop.h + static_cast<float>(rows > 4 ? rows - 4 : 0) * 116.0f;
    Node* shop = Overlay("ShopPanel", board, kBoard.shop.w, height, "商店（花费货币，不消耗操作）");
    ui->shopPanel = shop;
    Button* closeShop = TextButton("Close", shop, RectTransform::TopLeft(1150, 4, 130, 48), "关闭", 24);
    // The shop closes itself here, without going through the component; hiding keeps the buttons
    // for the next time.
    closeShop->onClick.Add([shop] { shop->SetActive(false); });
    FocusWindow(shop, closeShop);
    // Captions come from the economy table, so a writer who changes a price or an amount sees it on the button.
    for (std::size_t i = 0; i < count; ++i) {
        const Jam::JamEconomyConfig::ShopItem& item = economy.value()->shopItems[i];
        // Column from the remainder, row from the quotient. Item 7 is in column 2 of row 1: x 530,
        // y 196.
        const float x = 30.0f + static_cast<float>(i % 5) * 250.0f;
        const float y = 80.0f + static_cast<float>(i / 5) * 116.0f;
        const std::string caption =
            item.label + "+" + std::to_string(item.amount) + "\n" + std::to_string(item.price) + " 货币";
        Button* buy = TextButton("Buy" + std::to_string(i), shop, RectTransform::TopLeft(x, y, 230, 100), caption, 24);
        // Appended in table order, so button i buys shopItems[i]. Skipping an item in this loop
        // would shift the numbers of those after it.
        ui->shopButtons.emplace_back(buy);
        // What the purchase improves, as a mark at the button's left; the caption moves over for it.
        if (auto picture = Resources::LoadSprite("Images/Jam/Shop/" + ShopIcon(item))) {
            Image* icon =
                PanelImage(Panel("Icon", buy->node(), RectTransform::TopLeft(10, 30, 40, 40), Color::White()));
            if (icon) {
                icon->sprite = picture;
                icon->raycastTarget = false;
            }
            // The caption moves only once a picture has been found. It loses 60 of its 230 width
            // and shifts by 26, which clears the icon's right edge at 50.
            if (Node* label = buy->node()->FindChild("Label")) {
                label->rect = RectTransform::Stretch();
                label->rect.sizeDelta = {-60, 0};
                label->rect.anchoredPosition = {26, 0};
            }
        }
    }
}

// The incense result.
void BuildIncensePanel(Jam::JamProductionUIManager* ui, Node* board) {
    Node* incense = Overlay("IncensePanel", board, kBoard.incense.w, kBoard.incense.h, "赛博烧香");
    ui->incensePanel = incense;
    if (Image* altar = PanelImage(Panel("Altar", incense, RectTransform::TopLeft(24, 72, 120, 120), Color::White()))) {
        altar->sprite = Resources::LoadSprite("Images/Jam/IncenseAltar");
        // Pictures on the panels are decoration and leave the pointer to what is around them.
        altar->raycastTarget = false;
    }
    ui->incenseResultText = Label("Result", incense, RectTransform::TopLeft(150, 90, 450, 80), "", 34, colors::kInk,
                                  Alignment::MiddleCenter);
    ui->incenseConfirmButton = TextButton("Confirm", incense, RectTransform::TopLeft(210, 206, 200, 60), "确定", 26);
    // The confirm button is the panel's only way out, so it is the one named here.
    FocusWindow(incense, ui->incenseConfirmButton.get());
}

// Random events are announced above every screen.
void BuildEventPopup(Jam::JamProductionUIManager* ui, Node* eventLayer) {
    // Hung in the layer above the screens rather than on the board, so it can be seen whatever
    // screen is showing. Its fields still belong to the board's component.
    Node* popup = Overlay("EventPopup", eventLayer, kBoard.event.w, kBoard.event.h, "随机事件");
    ui->eventPanel = popup;
    if (Image* dice = PanelImage(Panel("Dice", popup, RectTransform::TopLeft(34, 84, 116, 116), Color::White()))) {
        dice->sprite = Resources::LoadSprite("Images/Jam/Event");
        dice->raycastTarget = false;
    }
    ui->eventTitleText = Label("EventTitle", popup, RectTransform::TopLeft(170, 76, 760, 50), "", 36, colors::kInk);
    // Description, effect and button follow one another at 140, 270 and 376. A longer description
    // needs the boxes below it moved, as nothing here adjusts to the text.
    ui->eventDescriptionText = Label("Description", popup, RectTransform::TopLeft(170, 140, 760, 124), "", 28);
    // What the event did to each one it reached: two lines for a whole team.
    ui->eventEffectText = Label("Effect", popup, RectTransform::TopLeft(170, 270, 760, 90), "", 26, colors::kAccent);
    ui->eventConfirmButton = TextButton("Confirm", popup, RectTransform::TopLeft(380, 376, 200, 60), "知道了", 26);
    FocusWindow(popup, ui->eventConfirmButton.get());
}

// Refusals and departures are told here, above the board and its panels.
void BuildBoardTip(Jam::JamProductionUIManager* ui, Node* eventLayer) {
    Text* tip =
        Label("Tip", eventLayer, Box(kBoard.tip, kAcrossBottom), "", 34, jam_colors::kTip, Alignment::MiddleCenter);
    // The tip spans the foot of the columns, so it has to let clicks and drags through to the
    // cards under it.
    tip->node()->AddComponent<OpacityGroup>()->blocksRaycasts = false;
    ui->tipText = tip;
}

// The component is added to the host before anything else, because each part below writes its
// controls into it. The order of the calls is also the drawing order: the panels come after the
// columns and therefore open above them.
void BuildBoard(Node* canvas, Node* eventLayer) {
    Node* host = Node::Create("ProductionUI", canvas);
    host->rect = RectTransform::Stretch();
    auto* ui = host->AddComponent<Jam::JamProductionUIManager>();
    Node* board = Panel("Board", host, RectTransform::Stretch(), jam_colors::kBackground);
    Backdrop(board);
    // The board is a child of the host, so it can be hidden while the component on the host stays
    // active.
    ui->boardRoot = board;
    BuildBoardTopBar(ui, board);
    BuildCaptainPanel(ui, board);
    BuildProjectPanel(ui, board);
    BuildColumns(ui, board);
    BuildProgress(ui, board);
    BuildLog(host, board);
    BuildDoWorkPanel(ui, board);
    BuildRecruitPanel(ui, board);
    BuildDetailPanel(ui, board);
    BuildShopPanel(ui, board);
    BuildIncensePanel(ui, board);
    BuildRulesPanel(ui, board);
    // These last two get the upper layer instead of the board and are thus not hidden along with
    // it.
    BuildEventPopup(ui, eventLayer);
    BuildBoardTip(ui, eventLayer);
}

void BuildWrapUp(Node* canvas) {
    Node* host = Node::Create("WrapUpUI", canvas);
    host->rect = RectTransform::Stretch();
    // On the host, which stays active: only the child below is hidden at the end, and the
    // component keeps the pointer needed to show it.
    auto* wrap = host->AddComponent<Jam::JamWrapUpUIManager>();
    Node* root = Panel("WrapUp", host, RectTransform::Stretch(), Color::FromBytes(20, 24, 36));
    Backdrop(root);
    wrap->screenRoot = root;

    // Each page: its emblem over the title, and its numbers and words on a sheet in the middle.
    constexpr float kSheetTop = 226, kSheetHeight = 700, kBelowEmblem = 56;
    // Makes one page and appends it to the component's lists. The index argument only names the
    // page and chooses the last button's caption; the place in the lists comes from the order of
    // the calls, so pages must be made in ascending order, 0 to 6.
    auto page = [&](int index, const std::string& title, const char* emblem) {
        Node* p = Node::Create("Page" + std::to_string(index), root);
        p->rect = RectTransform::Stretch();
        Panel("Sheet", p, Pinned(120, kSheetTop, 1680, kSheetHeight, kCentre), Color{0.08f, 0.1f, 0.16f, 0.72f});
        if (Image* picture = PanelImage(Panel("Emblem", p, Pinned(900, 14, 120, 120, kCentre), Color::White()))) {
            picture->sprite = Resources::LoadSprite(std::string("Images/Jam/WrapUp/") + emblem);
            picture->raycastTarget = false;
        }
        // The whole page keeps together in the middle of a taller window.
        Text* t = WhiteLabel("Title", p, Pinned(0, 136, 1920, 76, {0, 0.5f, 1, 0.5f}), title, 52);
        t->alignment = Alignment::MiddleCenter;
        // Pinned to the window's corner, 60 from the right and 68 from the bottom, so it stays in
        // reach while the sheet keeps to the middle.
        Button* next = TextButton("Next", p, Pinned(1600, 940, 260, 72, kBottomRight), index == 6 ? "完成" : "下一页",
                                  30, jam_colors::kSelected);
        // Page and button are added together, which keeps button i on page i.
        wrap->pages.emplace_back(p);
        wrap->nextButtons.emplace_back(next);
        return p;
    };
    // Takes y as if there were no emblem and adds 56: a text given at 300 lands at 356. Callers
    // must not add the offset themselves.
    auto centered = [](const std::string& name, Node* parent, float y, float h, const std::string& text, float size,
                       Color c) {
        Text* t = Label(name, parent, Pinned(160, y + kBelowEmblem, 1600, h, kCentre), text, size, c,
                        Alignment::MiddleCenter);
        return t;
    };
    // Fills four labels whose meaning lies in their position: heading, evaluation, roast,
    // condition. The last ends at 720 + 56 + 50 = 826, inside the sheet, which ends at 926.
    auto verdict = [&](Node* p, std::array<Ref<Text>, 4>& labels) {
        labels[0] = centered("VerdictHeading", p, 420, 50, "", 32, jam_colors::kHint);
        labels[1] = centered("Evaluation", p, 480, 80, "", 48, jam_colors::kSelected);
        labels[2] = centered("Roast", p, 580, 120, "", 32, Color::White());
        labels[3] = centered("Condition", p, 720, 50, "", 26, jam_colors::kHint);
    };
    // Divides 1600 among the captions: four get 400 each, three about 533. The targets are
    // pointers to the component's fields, matched to the captions by position; there must be at
    // least as many targets as captions.
    auto counts = [&](Node* p, const std::vector<std::string>& captions, std::vector<Ref<Text>*> targets) {
        const float width = 1600.0f / static_cast<float>(captions.size());
        for (std::size_t i = 0; i < captions.size(); ++i) {
            const float x = 160.0f + static_cast<float>(i) * width;
            Label(captions[i] + "Caption", p, Pinned(x, 220 + kBelowEmblem, width, 40, kCentre), captions[i], 30,
                  jam_colors::kHint, Alignment::MiddleCenter);
            *targets[i] = Label(captions[i], p, Pinned(x, 270 + kBelowEmblem, width, 90, kCentre), "", 64,
                                Color::White(), Alignment::MiddleCenter);
        }
    };

    Node* p0 = page(0, "Game Jam 结束", "Trophy");
    centered("Body", p0, 300, 160, "24 天的 Game Jam 落下帷幕。\n来看看评委对你和你的队伍怎么说。", 36, Color::White());
    // The first of two result labels, so it is resultTexts[0]; the one on the closing page follows
    // as [1].
    wrap->resultTexts.emplace_back(centered("Result", p0, 520, 200, "", 40, jam_colors::kSelected));
    Node* p1 = page(1, "队伍", "Team");
    counts(p1, {"初始人数", "最终人数", "离开", "招募"},
           {&wrap->initialText, &wrap->finalText, &wrap->leftText, &wrap->recruitedText});
    verdict(p1, wrap->teamVerdictTexts);
    Node* p2 = page(2, "队长", "Captain");
    counts(p2, {"亲历亲为", "施压", "鼓励"}, {&wrap->doWorkText, &wrap->pressureText, &wrap->encourageText});
    verdict(p2, wrap->captainVerdictTexts);
    // Rows are placed by the loop number but stored under the ability's index, so on the second
    // page the first row fills slot 2, not 0.
    auto scores = [&](Node* p, std::vector<int> abilities) {
        for (std::size_t i = 0; i < abilities.size(); ++i) {
            const auto a = static_cast<std::size_t>(abilities[i]);
            // Three rows 210 apart start at 296, 506 and 716. The last comment ends at 716 + 76 +
            // 110 = 902, within the sheet; a fourth row would run out of it.
            const float y = 240.0f + kBelowEmblem + static_cast<float>(i) * 210.0f;
            // With a mark of 52 the caption moves by 66 and narrows by the same, so it ends at
            // 460, where the score starts, either way.
            const float shift = Mark(p, Names()[a], Pinned(160, y + 4, 52, 52, kCentre)) ? 66.0f : 0.0f;
            Label("Caption" + std::to_string(a), p, Pinned(160 + shift, y, 300 - shift, 60, kCentre), Names()[a], 44,
                  jam_colors::kHint);
            // A 52-point line needs about 61 px: the box leaves it room.
            wrap->scoreTexts[a] = Label("Score" + std::to_string(a), p, Pinned(460, y - 8, 300, 76, kCentre), "", 52,
                                        jam_colors::kSelected);
            wrap->commentTexts[a] = Label("Comment" + std::to_string(a), p, Pinned(160, y + 76, 1600, 110, kCentre), "",
                                          32, Color::White());
        }
    };
    scores(page(3, "作品评分（一）", "Scores"), {0, 1});
    scores(page(4, "作品评分（二）", "Scores"), {2, 3, 4});
    // Where the entry stands among the jam's others, and the awards of each discipline.
    Node* standing = page(5, "名次与奖项", "Trophy");
    // The position of this page in the list of pages. It must be changed along with any page added
    // or removed before it.
    wrap->standingPage = 5;
    wrap->rankText = centered("Rank", standing, 170, 60, "", 40, jam_colors::kSelected);
    Label("TableCaption", standing, Pinned(200, 300 + kBelowEmblem, 760, 44, kCentre), "排行榜", 30, jam_colors::kHint);
    // Nine rows 52 apart from 406; the ninth ends at 822 + 48 = 870, still on the sheet.
    for (int i = 0; i < 9; ++i)
        wrap->tableTexts.emplace_back(Label(
            "Row" + std::to_string(i), standing,
            Pinned(200, 350 + kBelowEmblem + static_cast<float>(i) * 52.0f, 760, 48, kCentre), "", 30, Color::White()));
    Label("AwardCaption", standing, Pinned(1020, 300 + kBelowEmblem, 740, 44, kCentre), "单项奖", 30,
          jam_colors::kHint);
    for (int a = 0; a < 5; ++a)
        wrap->awardTexts[static_cast<std::size_t>(a)] = Label(
            "Award" + std::to_string(a), standing,
            Pinned(1020, 350 + kBelowEmblem + static_cast<float>(a) * 64.0f, 740, 56, kCentre), "", 30, Color::White());
    wrap->awardSummaryText =
        Label("AwardSummary", standing, Pinned(1020, 690 + kBelowEmblem, 740, 90, kCentre), "", 26, jam_colors::kHint);
    Node* p5 = page(6, "感谢参加", "Party");
    centered("Body", p5, 300, 160, "感谢参加本次 Game Jam！\n无论成绩如何，做完一个游戏本身就值得庆祝。", 36,
             Color::White());
    wrap->resultTexts.emplace_back(centered("Result", p5, 520, 200, "", 36, jam_colors::kHint));
    // The story's end follows the jam's.
    wrap->onFinished = FinishJamIntoEpilogue;
    // The wrap-up is built with the scene but stays out of sight; the text fields are complete
    // before it is hidden.
    root->SetActive(false);
}

}  // namespace

// The default for the game; callers choose the paged screen through the other overload.
void BuildSecondAct() {
    BuildSecondAct(PreparationScreen::Classic);
}

void BuildSecondAct(PreparationScreen preparation) {
    // Comes before the screens, whose builders look up these templates at once and store the
    // result.
    RegisterTemplates();

    // Managers first: their start-up announces the first round before the screens subscribe.
    Node* managers = Node::Create("JamManagers");
    managers->AddComponent<Jam::JamPlayerManager>();
    managers->AddComponent<Jam::JamTeamManager>();
    managers->AddComponent<Jam::JamProjectManager>();
    managers->AddComponent<Jam::JamEventManager>();
    managers->AddComponent<Jam::JamGameStateManager>();
    // Saves and loads the jam; it keeps the managers above across scene loads until the jam ends.
    managers->AddComponent<Jam::JamGameManager>();
    // The jam clock outlives the scene; a second one (the scene loaded again) removes itself, and the
    // surviving one starts the new jam at day 1 (a continued jam gets its day back from its save).
    if (Jam::JamTimeManager* clock = Jam::JamTimeManager::Instance()) clock->ResetTime();
    // A node of its own rather than one of the managers, found by the name "JamClock" in
    // scenes/Scenes.cpp. The reset above must come first, while Instance() can still only be a
    // clock from an earlier jam.
    Node::Create("JamClock")->AddComponent<Jam::JamTimeManager>();

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Made before the screens because their builders need it as a parent for tips and pop-ups. As
    // the first child it would be drawn underneath them, which is why it is moved to the end
    // afterwards.
    Node* top = Node::Create("Overlay", canvas);
    top->rect = RectTransform::Stretch();
    if (preparation == PreparationScreen::Classic)
        BuildClassicPreparation(canvas, top);
    else
        BuildPreparation(canvas);
    // The board and the wrap-up are the same for both preparation screens; only the classic one
    // takes the upper layer, for its tip.
    BuildBoard(canvas, top);
    BuildWrapUp(canvas);
    // Drawn last: events and tips stay above the screens.
    top->SetAsLastSibling();
}

}  // namespace scenes
