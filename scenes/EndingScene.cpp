/*
 * Builds the node trees for the two ending scenes and registers their builders. BuildEnding loads
 * the content, makes a canvas with a "Moment" node, fills it for the virus or the midnight ending,
 * then adds the hidden title card and a click catcher over the whole screen. The EndingStage on
 * the canvas plays what is built here and finds the moment's nodes by name, so renaming one here
 * means changing the stage's lookups too. The card's parts are handed over as references in the
 * stage's fields instead.
 */
#include "scenes/EndingScene.h"

#include <cstring>
#include <string>

#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "scenes/EndingStage.h"
#include "scenes/MenuOverlay.h"
#include "scenes/SecondActScene.h"
#include "scenes/UiKit.h"
#include "story/EventManager.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

// Boxes centred on the screen, in 1920x1080 canvas units, so taller and wider screens keep them in the middle.
struct BlueScreenLayout {
    // Half the width to the left of the centre, so the column runs from -700 to 700.
    float left = -700, width = 1400;
    float faceY = -300, faceSize = 150;
    float titleY = -110, titleSize = 48;
    float firstLineY = -20, lineStep = 52, lineSize = 30;
    // Both gaps count from the y after the last line. With three lines that is -20 + 3 * 52 = 136,
    // so the progress sits at 176 and the stop code at 226.
    float progressGap = 40, stopCodeGap = 90, smallSize = 24;
};
constexpr BlueScreenLayout kBlue{};

struct MidnightLayout {
    CenteredBox clock{600, 130, 0, -390};
    CenteredBox upload{960, 300, 0, -130};
    // The bar ends at 40 + 800 = 840, which leaves the percent box to begin at 850.
    float bar = 56, textX = 40, fileY = 82, barY = 140, barW = 800, barH = 30, statusY = 196;
    Box percent{850, 132, 90, 44};
    float linesY = 90, lineStep = 76, lineW = 1000, lineH = 64, speakerW = 150;
};
constexpr MidnightLayout kMidnight{};

struct CardLayout {
    CenteredBox kicker{1400, 44, 0, -430};
    CenteredBox title{1600, 100, 0, -360};
    CenteredBox lead{1400, 96, 0, -250};
    CenteredBox rule{560, 2, 0, -180};
    CenteredBox heading{1400, 44, 0, -150};
    // The recap's rows are 44 high, so eleven of them (484) fit into this height.
    CenteredBox lines{1400, 500, 0, 140};  // top at -110
    CenteredBox hint{1400, 44, 0, 470};
};
constexpr CardLayout kCard{};

Text* Centered(const std::string& name, Node* parent, const CenteredBox& b, const std::string& text, float size,
               Color c) {
    return Label(name, parent, At(b), text, size, c, Alignment::MiddleCenter);
}

// A text of the blue screen, left-aligned at the screen's margin and `y` below the centre.
Text* BlueLine(const std::string& name, Node* parent, float y, const std::string& text, float size, Color c) {
    // The box starts out centred; moving the pivot to its left edge makes anchoredPosition.x the
    // place where the text begins. Shatter counts its glyph positions from that x.
    RectTransform r = RectTransform::Centered(kBlue.width, size * 1.5f, 0, y);
    r.pivot = {0, 0.5f};
    r.anchoredPosition.x = kBlue.left;
    Text* t = Label(name, parent, r, text, size, c);
    // Shatter lays the glyphs out along a single row, so the text must not break into a second
    // one.
    t->wordWrap = false;
    return t;
}

// Builds the finished blue screen and the empty containers that PlayVirus animates. PlayVirus goes
// straight to the card if Blue, Screen, Bars, Falling or Rain is not found.
void BuildVirusMoment(Node* moment, const EndingContent::Virus& v) {
    Node* blue = Panel("Blue", moment, RectTransform::Stretch(), Color::FromBytes(4, 6, 12));
    Node* screen = Node::Create("Screen", blue);
    screen->rect = RectTransform::Stretch();
    const Color ink = Color::White();
    const Color soft = Color{1, 1, 1, 0.78f};
    BlueLine("Face", screen, kBlue.faceY, v.face, kBlue.faceSize, ink);
    BlueLine("Title", screen, kBlue.titleY, v.title, kBlue.titleSize, ink);
    float y = kBlue.firstLineY;
    for (std::size_t i = 0; i < v.lines.size(); ++i, y += kBlue.lineStep)
        BlueLine("Line" + std::to_string(i + 1), screen, y, v.lines[i], kBlue.lineSize, soft);
    // Left empty here; PlayVirus writes the percentage into it on each frame of the counting.
    BlueLine("Progress", screen, y + kBlue.progressGap, "", kBlue.lineSize, ink);
    if (!v.stopCode.empty()) BlueLine("StopCode", screen, y + kBlue.stopCodeGap, v.stopCode, kBlue.smallSize, soft);
    // The tearing of the take-over: bars the stage throws across the screen.
    Node* bars = Node::Create("Bars", moment);
    bars->rect = RectTransform::Stretch();
    const Color barColors[] = {Color::FromBytes(236, 64, 180), Color::FromBytes(64, 236, 230), Color::White(),
                               Color::FromBytes(18, 58, 150)};
    for (int i = 0; i < 14; ++i) {
        // Size and place are only a start: PlayVirus throws both anew on each frame of the
        // tearing. The four colours repeat in turn over the fourteen bars.
        Node* bar = Panel("Bar", bars, RectTransform::Centered(2200, 20), barColors[i % 4]);
        if (Image* image = bar->GetComponent<Image>()) image->raycastTarget = false;
    }
    // Stretched like Screen, so a glyph put here with its label's coordinates appears where the
    // label drew it.
    Node::Create("Falling", moment)->rect = RectTransform::Stretch();
    Node::Create("Rain", moment)->rect = RectTransform::Stretch();
}

void BuildMidnightMoment(Node* moment, const EndingContent::Midnight& m) {
    Node* back = Panel("Back", moment, RectTransform::Stretch(), Color::FromBytes(10, 14, 26));
    // The wallpaper is optional: without it the plain dark panel stays.
    if (auto picture = Resources::LoadSprite("Images/Desktop/wallpaper"))
        if (Image* image = PanelImage(back)) {
            image->sprite = picture;
            image->color = Color{0.28f, 0.30f, 0.38f, 1};  // the office with the lights going out
        }
    Text* clock = Centered("Clock", moment, kMidnight.clock, m.before, 110, Color::White());
    clock->bold = true;

    Node* upload = Dialog("Upload", moment, At(kMidnight.upload), Color::FromBytes(246, 247, 250), colors::kTitleBar,
                          kMidnight.bar);
    Label("Title", upload->FindChild("TitleBar"), RectTransform::TopLeft(24, 8, 900, 40), m.window, 28, Color::White());
    Label("File", upload, RectTransform::TopLeft(kMidnight.textX, kMidnight.fileY, 880, 40), m.file, 28, colors::kInk);
    Node* bar =
        Panel("Bar", upload, RectTransform::TopLeft(kMidnight.textX, kMidnight.barY, kMidnight.barW, kMidnight.barH),
              Color::FromBytes(214, 218, 228));
    // Built at full width on purpose: PlayMidnight reads this width as its 100% before it shrinks
    // the fill.
    Panel("Fill", bar, RectTransform::TopLeft(0, 0, kMidnight.barW, kMidnight.barH), colors::kAccent);
    Label("Percent", upload, At(kMidnight.percent), "", 26, colors::kInk, Alignment::MiddleRight);
    Label("Status", upload, RectTransform::TopLeft(kMidnight.textX, kMidnight.statusY, 880, 40), m.uploading, 26,
          colors::kMutedInk);

    // The team's last lines, as the group shows them.
    Node* lines = Node::Create("Lines", moment);
    lines->rect = RectTransform::Stretch();
    float y = kMidnight.linesY;
    int n = 0;
    for (const EndingContent::Line& line : m.lines) {
        // Conditions are tested once, while the scene is built. A line that fails takes neither a
        // number nor a place: if the second of three fails, the others become Line1 at y 90 and
        // Line2 at y 166.
        if (!EndingContent::Holds(line.when)) continue;
        Node* row = Panel("Line" + std::to_string(++n), lines,
                          RectTransform::Centered(kMidnight.lineW, kMidnight.lineH, 0, y), Color{0, 0, 0, 0.45f});
        Label("Speaker", row, RectTransform::TopLeft(20, 0, kMidnight.speakerW, kMidnight.lineH), line.speaker, 28,
              line.color, Alignment::MiddleLeft);
        // The text starts at 20 + 150 = 170 and is 1000 - 150 - 40 = 810 wide, which leaves a
        // margin of 20 at the right.
        Label("Text", row,
              RectTransform::TopLeft(20 + kMidnight.speakerW, 0, kMidnight.lineW - kMidnight.speakerW - 40,
                                     kMidnight.lineH),
              line.text, 28, Color::White(), Alignment::MiddleLeft);
        // Hidden until PlayMidnight reveals the rows one by one, in the order they were created.
        row->SetActive(false);
        y += kMidnight.lineStep;
    }
}

// Builds the card for either ending and gives the stage the parts it needs. The recap's rows are
// missing on purpose, since ShowCard makes them from the state at that moment.
void BuildCard(EndingStage& stage, Node* canvas, const EndingContent::Card& texts, const EndingContent::Recap& recap) {
    Node* card = Panel("Card", canvas, RectTransform::Stretch(), Color::FromBytes(8, 9, 14));
    stage.card = card;
    stage.cardFade = card->AddComponent<OpacityGroup>();
    Centered("Kicker", card, kCard.kicker, texts.kicker, 26, Color::FromBytes(255, 196, 64));
    Centered("Title", card, kCard.title, texts.title, 80, Color::White());
    Centered("Lead", card, kCard.lead, texts.lead, 30, Color::FromBytes(176, 182, 200));
    Panel("Rule", card, At(kCard.rule), Color::FromBytes(255, 196, 64));
    Centered("Heading", card, kCard.heading, recap.heading, 28, Color::FromBytes(255, 196, 64));
    Node* lines = Panel("Lines", card, At(kCard.lines), Color{0, 0, 0, 0});
    stage.cardLines = lines;
    Text* hint = Centered("Continue", card, kCard.hint, recap.continueHint, 28, Color::FromBytes(176, 182, 200));
    // Shown by ShowCard as its last step, when a click can leave the card.
    hint->node()->SetActive(false);
    stage.continueHint = hint;
    card->SetActive(false);
}

void BuildEnding(EndingStage::Kind kind) {
    EndingContent content = EndingContent::Load();
    content.LogFindings();
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* moment = Node::Create("Moment", canvas);
    moment->rect = RectTransform::Stretch();
    auto* stage = canvas->AddComponent<EndingStage>();
    stage->kind = kind;
    stage->moment = moment;
    stage->nextScene = kSecondAct;
    if (kind == EndingStage::Kind::Virus)
        BuildVirusMoment(moment, content.virus);
    else
        BuildMidnightMoment(moment, content.midnight);
    // The card's wording belongs to the ending, while the recap is shared by both.
    BuildCard(*stage, canvas, kind == EndingStage::Kind::Virus ? content.virus.card : content.midnight.card,
              content.recap);
    // One click anywhere: skip the moment, or leave the card; the screen has nothing else to press.
    Node* catcher = Panel("Continue", canvas, RectTransform::Stretch(), Color{0, 0, 0, 0});
    // The handler keeps a Ref and asks it on each click, so a click that finds no stage does
    // nothing.
    const Ref<EndingStage> ref(stage);
    catcher->AddComponent<Button>()->onClick.Add([ref] {
        if (EndingStage* s = ref.get()) s->Click();
    });
    // Must stay last: the builders above read from content, and the move empties it. The stage
    // needs its own copy for the progress pattern, the rain, the midnight texts and the recap.
    stage->content = std::move(content);
}

}  // namespace

void BuildVirusEnding() {
    BuildEnding(EndingStage::Kind::Virus);
}

void BuildMidnightEnding() {
    BuildEnding(EndingStage::Kind::Midnight);
}

// Compares the characters, not the pointers, so a name from another source matches too. Null is no
// ending.
bool IsEnding(const char* sceneName) {
    return sceneName && (std::strcmp(sceneName, kVirusEnding) == 0 || std::strcmp(sceneName, kMidnightEnding) == 0);
}

// The lead to kSecondAct told to the story must agree with the nextScene that BuildEnding sets,
// which is the scene really loaded.
void RegisterEndings() {
    SceneManager::Register(kVirusEnding, BuildVirusEnding);
    SceneManager::Register(kMidnightEnding, BuildMidnightEnding);
    EventManager::SceneLeadsTo(kVirusEnding, kSecondAct);
    EventManager::SceneLeadsTo(kMidnightEnding, kSecondAct);
}

}  // namespace scenes
