#include "scenes/SecondActScene.h"

#include <array>
#include <string>

#include "Jam/JamEventManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTimeManager.h"
#include "Jam/screens/JamPreparationUIManager.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

namespace jam_colors {
constexpr Color kBackground = Color::FromBytes(28, 34, 50);
constexpr Color kBar = Color::FromBytes(18, 22, 34);
constexpr Color kCard = Color::FromBytes(238, 240, 246);
constexpr Color kFrame = Color::FromBytes(255, 190, 60);
constexpr Color kSelected = Color::FromBytes(255, 206, 96);
constexpr Color kMark = Color::FromBytes(92, 140, 220);
constexpr Color kHint = Color::FromBytes(190, 198, 220);
constexpr Color kShade = Color{0, 0, 0, 0.6f};
}  // namespace jam_colors

constexpr const char* kPlayerAttrItem = "Prefabs/Jam/PlayerAttrItem";
constexpr const char* kRecruitCard = "Prefabs/Jam/RecruitCard";
constexpr const char* kTeamListItem = "Prefabs/Jam/TeamListItem";
constexpr const char* kDirectionCard = "Prefabs/Jam/DirectionCard";

const std::array<std::string, 5>& Names() { return Jam::JamRules::AbilityNames(); }

Text* WhiteLabel(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size) {
    return Label(name, parent, r, text, size, Color::White());
}

// A selectable card: a frame shown when chosen, and the card face inset inside it.
Node* CardBase(const std::string& name, Node* parent, float w, float h, const std::string& frameName) {
    Node* card = Panel(name, parent, RectTransform::TopLeft(0, 0, w, h), Color::FromBytes(200, 204, 214));
    card->AddComponent<Button>();
    Node* frame = Panel(frameName, card, RectTransform::Stretch(), jam_colors::kFrame);
    frame->SetActive(false);
    RectTransform inner = RectTransform::Stretch();
    inner.sizeDelta = {-12, -12};
    Panel("Face", card, inner, jam_colors::kCard);
    return card;
}

// One caption-value row of a card's value area.
void ValueRow(Node* area, int row, const std::string& caption, const std::string& valueName) {
    const float y = static_cast<float>(row) * 46.0f;
    Label(caption + "_Caption", area, RectTransform::TopLeft(0, y, 160, 40), caption, 26, colors::kMutedInk);
    Label(valueName, area, RectTransform::TopLeft(160, y, 110, 40), "", 28, colors::kInk, Alignment::UpperRight);
}

Node* BuildPlayerAttrItem(Node* parent) {
    Node* item = CardBase("PlayerAttrItem", parent, 320, 500, "玩家属性选中框_Image");
    Node* marks = Node::Create("职业标记区", item);
    marks->rect = RectTransform::TopLeft(20, 20, 280, 48);
    for (const std::string& n : Names()) {
        Node* mark = Panel(n + "职业标记_Image", marks, RectTransform::TopLeft(0, 0, 280, 48), jam_colors::kMark);
        Label("Text", mark, RectTransform::Stretch(), "职业：" + n, 26, Color::White(), Alignment::MiddleCenter);
        mark->SetActive(false);
    }
    Node* area = Node::Create("数值区", item);
    area->rect = RectTransform::TopLeft(24, 84, 272, 330);
    for (int a = 0; a < 5; ++a) ValueRow(area, a, Names()[static_cast<std::size_t>(a)], Names()[static_cast<std::size_t>(a)] + "数值_Text");
    ValueRow(area, 5, "初始效率", "初始效率数值_text");
    ValueRow(area, 6, "管理", "管理数值_text");
    Label("Hint", item, RectTransform::TopLeft(20, 440, 280, 40), "点击选择", 24, colors::kAccent, Alignment::MiddleCenter);
    return item;
}

// Candidate cards and team list rows name their profession marks by identifier.
void ProfessionMarks(Node* parent, const RectTransform& r, float fontSize) {
    Node* marks = Node::Create("职业标记区", parent);
    marks->rect = r;
    for (int p = 0; p < 5; ++p) {
        Node* mark = Panel(Jam::ToString(static_cast<Jam::JamProfessionType>(p)) + "职业标记_Image", marks,
                           RectTransform::Stretch(), jam_colors::kMark);
        Label("Text", mark, RectTransform::Stretch(), Names()[static_cast<std::size_t>(p)], fontSize, Color::White(),
              Alignment::MiddleCenter);
        mark->SetActive(false);
    }
}

Node* BuildRecruitCard(Node* parent) {
    Node* card = CardBase("RecruitCard", parent, 320, 470, "Frame");
    Label("名称_text", card, RectTransform::TopLeft(20, 18, 170, 48), "", 34);
    ProfessionMarks(card, RectTransform::TopLeft(200, 20, 100, 44), 26);
    Node* area = Node::Create("数值区", card);
    area->rect = RectTransform::TopLeft(24, 84, 272, 330);
    for (int a = 0; a < 5; ++a) ValueRow(area, a, Names()[static_cast<std::size_t>(a)], Names()[static_cast<std::size_t>(a)] + "数值_Text");
    ValueRow(area, 5, "初始效率", "初始效率数值_text");
    ValueRow(area, 6, "初始心情", "初始心情数值_text");
    Label("Hint", card, RectTransform::TopLeft(20, 414, 280, 40), "点击招募", 24, colors::kAccent, Alignment::MiddleCenter);
    return card;
}

Node* BuildTeamListItem(Node* parent) {
    Node* row = Panel("TeamListItem", parent, RectTransform::TopLeft(0, 0, 1400, 64), jam_colors::kCard);
    row->AddComponent<Button>();
    row->AddComponent<LayoutElement>()->preferredHeight = 64;
    Label("名称_text", row, RectTransform::TopLeft(20, 12, 140, 40), "", 28);
    ProfessionMarks(row, RectTransform::TopLeft(170, 12, 90, 40), 24);
    Node* area = Node::Create("数值区", row);
    area->rect = RectTransform::TopLeft(290, 12, 920, 40);
    const std::array<std::pair<std::string, std::string>, 7> cells = {{{"策划", "策划数值_Text"},
                                                                      {"美术", "美术数值_Text"},
                                                                      {"程序", "程序数值_Text"},
                                                                      {"音乐", "音乐数值_Text"},
                                                                      {"运营", "运营数值_Text"},
                                                                      {"效率", "初始效率数值_text"},
                                                                      {"心情", "初始心情数值_text"}}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float x = static_cast<float>(i) * 130.0f;
        Label(cells[i].first + "_Caption", area, RectTransform::TopLeft(x, 0, 64, 40), cells[i].first, 24, colors::kMutedInk);
        Label(cells[i].second, area, RectTransform::TopLeft(x + 64, 0, 56, 40), "", 26);
    }
    Label("Hint", row, RectTransform::TopLeft(1220, 12, 160, 40), "点击移出", 22, Color::FromBytes(200, 70, 70),
          Alignment::MiddleRight);
    return row;
}

Node* BuildDirectionCard(Node* parent) {
    Node* card = CardBase("DirectionCard", parent, 320, 260, "选中_Image");
    Label("游戏类型_Text", card, RectTransform::TopLeft(20, 40, 280, 60), "", 40, colors::kInk, Alignment::MiddleCenter);
    Label("Caption", card, RectTransform::TopLeft(20, 120, 280, 36), "侧重方向", 24, colors::kMutedInk,
          Alignment::MiddleCenter);
    Label("侧重方向_Text", card, RectTransform::TopLeft(20, 160, 280, 44), "", 30, colors::kAccent, Alignment::MiddleCenter);
    Node* icon = Panel("图标_Image", card, RectTransform::TopLeft(20, 20, 64, 64), Color::White());
    icon->SetActive(false);
    return card;
}

void RegisterTemplates() {
    if (!Template::Exists(kPlayerAttrItem)) Template::Register(kPlayerAttrItem, BuildPlayerAttrItem);
    if (!Template::Exists(kRecruitCard)) Template::Register(kRecruitCard, BuildRecruitCard);
    if (!Template::Exists(kTeamListItem)) Template::Register(kTeamListItem, BuildTeamListItem);
    if (!Template::Exists(kDirectionCard)) Template::Register(kDirectionCard, BuildDirectionCard);
}

Node* Row(const std::string& name, Node* parent, const RectTransform& r, float spacing) {
    Node* row = Node::Create(name, parent);
    row->rect = r;
    row->AddComponent<HorizontalLayoutGroup>()->spacing = spacing;
    return row;
}

Node* Page(const std::string& name, Node* parent, const std::string& hint) {
    Node* page = Node::Create(name, parent);
    page->rect = RectTransform::TopLeft(0, 96, 1920, 984);
    Label("Hint", page, RectTransform::TopLeft(60, 20, 1800, 40), hint, 28, jam_colors::kHint);
    return page;
}

// A button and the look that replaces it once chosen, in the same place.
std::pair<Button*, Node*> ChoiceButton(const std::string& name, Node* parent, const RectTransform& r,
                                       const std::string& text) {
    Button* b = TextButton(name, parent, r, text, 30);
    Node* chosen = Panel(name + "_Selected", parent, r, jam_colors::kSelected);
    Label("Label", chosen, RectTransform::Stretch(), "【" + text + "】", 30, colors::kInk, Alignment::MiddleCenter);
    chosen->SetActive(false);
    return {b, chosen};
}

void BuildPreparation(Node* canvas) {
    Node* root = Panel("PreparationUI", canvas, RectTransform::Stretch(), jam_colors::kBackground);
    auto* prep = root->AddComponent<Jam::JamPreparationUIManager>();

    Node* bar = Panel("TopBar", root, RectTransform::TopLeft(0, 0, 1920, 96), jam_colors::kBar);
    WhiteLabel("Title", bar, RectTransform::TopLeft(40, 24, 560, 50), "Game Jam · 准备阶段", 36);
    prep->dayText = WhiteLabel("Day", bar, RectTransform::TopLeft(640, 26, 220, 44), "DAY 1/24", 32);
    prep->roundText = WhiteLabel("Round", bar, RectTransform::TopLeft(880, 26, 260, 44), "当前回合 1", 32);
    prep->myTeamButton = TextButton("MyTeam", bar, RectTransform::TopLeft(1220, 18, 200, 60), "我的队伍", 28);
    prep->teamCountText = WhiteLabel("TeamCount", bar, RectTransform::TopLeft(1436, 26, 140, 44), "0/8", 30);
    prep->endRoundButton = TextButton("EndRound", bar, RectTransform::TopLeft(1660, 18, 220, 60), "结束回合", 30,
                                      jam_colors::kSelected);

    // Round 1: profession and profile.
    Node* p1 = Page("Page1", root, "第一天：选择你的职业，再从刷新出的玩家属性中选择一套。职业会让对应属性 +2。");
    prep->page_ProfessionAndAttr = p1;
    WhiteLabel("ProfessionCaption", p1, RectTransform::TopLeft(60, 84, 300, 40), "职业", 30);
    Node* professions = Node::Create("Professions", p1);
    professions->rect = RectTransform::TopLeft(60, 134, 1200, 70);
    for (int i = 0; i < 5; ++i) {
        auto [b, chosen] = ChoiceButton(Names()[static_cast<std::size_t>(i)], professions,
                                        RectTransform::TopLeft(static_cast<float>(i) * 230.0f, 0, 210, 70),
                                        Names()[static_cast<std::size_t>(i)]);
        prep->professionUnselected[static_cast<std::size_t>(i)] = b;
        prep->professionSelected[static_cast<std::size_t>(i)] = chosen;
    }
    WhiteLabel("ProfileCaption", p1, RectTransform::TopLeft(60, 244, 200, 40), "玩家属性", 30);
    prep->playerAttrRefreshButton = TextButton("RefreshProfiles", p1, RectTransform::TopLeft(260, 232, 200, 60), "刷新属性", 28);
    prep->playerAttrRefreshText = WhiteLabel("RefreshCount", p1, RectTransform::TopLeft(480, 242, 200, 40), "0/3", 30);
    prep->playerAttrContainer = Row("Profiles", p1, RectTransform::TopLeft(60, 320, 1800, 520), 40);
    prep->playerAttrItemTemplate = Template::Find(kPlayerAttrItem);

    // Round 2: engine and recruits.
    Node* p2 = Page("Page2", root, "第二天：选择游戏引擎，并招募至少 2 名队友（点击候选人卡片招募，人数受管理属性限制）。");
    prep->page_RecruitAndEngine = p2;
    WhiteLabel("EngineCaption", p2, RectTransform::TopLeft(60, 84, 300, 40), "游戏引擎", 30);
    Node* engines = Node::Create("Engines", p2);
    engines->rect = RectTransform::TopLeft(60, 134, 800, 70);
    const std::array<std::string, 3> engineNames = {"Unity", "Unreal", "Godot"};
    for (int i = 0; i < 3; ++i) {
        auto [b, chosen] = ChoiceButton(engineNames[static_cast<std::size_t>(i)], engines,
                                        RectTransform::TopLeft(static_cast<float>(i) * 230.0f, 0, 210, 70),
                                        engineNames[static_cast<std::size_t>(i)]);
        prep->engineUnselected[static_cast<std::size_t>(i)] = b;
        prep->engineSelected[static_cast<std::size_t>(i)] = chosen;
    }
    WhiteLabel("RecruitCaption", p2, RectTransform::TopLeft(60, 244, 200, 40), "候选队友", 30);
    prep->recruitRefreshButton = TextButton("RefreshCandidates", p2, RectTransform::TopLeft(260, 232, 200, 60), "换一批", 28);
    prep->recruitRefreshText = WhiteLabel("RefreshCount", p2, RectTransform::TopLeft(480, 242, 200, 40), "0/5", 30);
    prep->recruitContainer = Row("Candidates", p2, RectTransform::TopLeft(60, 320, 1800, 480), 40);
    prep->recruitCardTemplate = Template::Find(kRecruitCard);

    // Round 3: direction.
    Node* p3 = Page("Page3", root, "第三天：选择游戏方向，它决定侧重的属性，以及及格和优秀的目标。");
    prep->page_Direction = p3;
    WhiteLabel("DirectionCaption", p3, RectTransform::TopLeft(60, 96, 200, 40), "游戏方向", 30);
    prep->directionRefreshButton = TextButton("RefreshDirections", p3, RectTransform::TopLeft(260, 84, 200, 60), "刷新方向", 28);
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
    prep->teamListCountText = Label("Count", window->FindChild("TitleBar"), RectTransform::TopLeft(1060, 8, 200, 40),
                                    "0/8", 28, Color::White(), Alignment::MiddleRight);
    prep->teamListCloseButton = TextButton("Close", window->FindChild("TitleBar"), RectTransform::TopLeft(1300, 6, 160, 40),
                                           "关闭", 26);
    Label("Hint", body, RectTransform::TopLeft(24, 12, 1400, 36), "点击一名队友，将其移出队伍（计为离队）。", 24,
          colors::kMutedInk);
    Node* content = nullptr;
    ScrollList("List", body, RectTransform::TopLeft(20, 56, 1440, 690), Color::FromBytes(226, 229, 238), 8, &content);
    prep->teamListContainer = content;
    prep->teamListItemTemplate = Template::Find(kTeamListItem);
}

}  // namespace

void BuildSecondAct() {
    RegisterTemplates();

    // Managers first: their start-up announces the first round before the screens subscribe.
    Node* managers = Node::Create("JamManagers");
    managers->AddComponent<Jam::JamPlayerManager>();
    managers->AddComponent<Jam::JamTeamManager>();
    managers->AddComponent<Jam::JamProjectManager>();
    managers->AddComponent<Jam::JamEventManager>();
    managers->AddComponent<Jam::JamGameStateManager>();
    // The jam clock outlives the scene; a second one (the scene loaded again) removes itself.
    Node::Create("JamClock")->AddComponent<Jam::JamTimeManager>();

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    BuildPreparation(canvas);
}

}  // namespace scenes
