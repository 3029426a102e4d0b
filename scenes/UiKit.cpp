/*
 * Builds the nodes that screens are put together from, by layering small pieces. Panel gives a
 * node with an Image and Label one with a Text; TextButton, FramedPanel and ScrollList stack
 * these, and Window and Dialog both start from FramedPanel. Later calls find the pieces again by
 * child name ("Label", "Frame", "TitleBar"), so those names have to stay the same on both sides.
 * Pictures are optional: where one does not load, the plain colour given to the panel stays.
 */
#include "scenes/UiKit.h"

#include "platform/core/Component.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "shell/WindowDrag.h"
#include "shell/WindowFrame.h"

using namespace engine;

namespace ui_kit {

Node* Panel(const std::string& name, Node* parent, const RectTransform& r, Color c) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    n->AddComponent<Image>()->color = c;
    return n;
}

Text* Label(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size, Color c,
            Alignment a) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    auto* t = n->AddComponent<Text>(text);
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    // The pointer passes through text, so a caption does not take the hover or the click meant for
    // the button under it.
    t->raycastTarget = false;
    return t;
}

namespace {

std::shared_ptr<const Sprite> Picture(const char* path) {
    return Resources::LoadSprite(path);
}

// Sinks the caption a little while the button is held, so a press reads as one even on dark faces.
class ButtonPress : public Component {
public:
    Ref<Button> button;
    Ref<Text> label;

    void Update() override {
        Button* b = button.get();
        Text* t = label.get();
        if (!b || !t) return;
        // Moved by the change only, so a caller's own placing of the caption stays.
        const bool held = b->State() == SelectionState::Pressed;
        // Acts only when the held state flips: 1.5 down on the press, 1.5 up on leaving it, so the
        // two cancel out however long the button is held.
        if (held == sunk_) return;
        sunk_ = held;
        t->node()->rect.anchoredPosition.y += held ? kSink : -kSink;
    }

private:
    static constexpr float kSink = 1.5f;
    // Whether the 1.5 is in the caption's position right now; if it got out of step with the
    // position, the caption would drift with each press.
    bool sunk_ = false;
};

}  // namespace

void ButtonPicture(Image* face) {
    // The face is near white, so the caller's colour tints it and keeps its meaning.
    if (face && (face->sprite = Picture("Images/UI/Button"))) {
        face->type = ImageType::Sliced;
        face->sliceBorder = kButtonSliceBorder;
        // Two picture pixels to a canvas unit, so the 24-pixel edge is drawn 12 units wide.
        face->slicePixelsPerUnit = 2;
    }
}

void ButtonFace(Button* b) {
    if (!b) return;
    ButtonPicture(PanelImage(b->node()));
    // Resting a touch dim so hovering can light it; held and refused darker.
    b->colors.normal = Color{0.94f, 0.94f, 0.96f, 1};
    b->colors.highlighted = Color::White();
    b->colors.pressed = Color{0.78f, 0.79f, 0.84f, 1};
    b->colors.disabled = Color{0.72f, 0.73f, 0.78f, 0.6f};
}

Button* TextButton(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size,
                   Color c) {
    Node* n = Panel(name, parent, r, c);
    auto* b = n->AddComponent<Button>();
    ButtonFace(b);
    RectTransform inner = RectTransform::Stretch();
    // 16 narrower than the button in all, which leaves 8 units free on each side of the caption.
    inner.sizeDelta = {-16, 0};
    Text* label = Label("Label", n, inner, text, size, colors::kInk, Alignment::MiddleCenter);
    auto* press = n->AddComponent<ButtonPress>();
    press->button = b;
    press->label = label;
    return b;
}

Text* ButtonLabel(const Button* button) {
    // A null button and a button without a child of this name both give null, so callers test the
    // result.
    const Node* label = button ? button->node()->FindChild("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

Image* PanelImage(const Node* panel) {
    return panel ? panel->GetComponent<Image>() : nullptr;
}

namespace {

// The window's own image only takes the clicks; the shadow and the frame are drawn by its first children.
Node* FramedPanel(const std::string& name, Node* parent, const RectTransform& r, Color face, Color bar,
                  float barHeight) {
    Node* w = Panel(name, parent, r, Color{1, 1, 1, 0});
    w->AddComponent<FocusScope>();  // the keys and the pad move inside the front window
    RectTransform shadow = RectTransform::Stretch();
    // 18 past the window on each side, then moved 8 down: the shadow shows 10 above the window and
    // 26 below it.
    shadow.sizeDelta = {36, 36};
    shadow.anchoredPosition = {0, 8};
    if (Image* s = PanelImage(Panel("Shadow", w, shadow, Color{0, 0, 0, 0.55f}))) {
        s->raycastTarget = false;
        if ((s->sprite = Picture("Images/UI/WindowShadow"))) s->color = Color{1, 1, 1, 0.9f};
    }
    // Shadow, frame and bar are added back to front, and before any content, because later
    // siblings are drawn over earlier ones.
    if (Image* frame = PanelImage(Panel("Frame", w, RectTransform::Stretch(), face))) frame->raycastTarget = false;
    RectTransform barRect = RectTransform::Stretch();
    // Both anchors lie on the top edge, so the height is barHeight itself while the width still
    // follows the window.
    barRect.anchorMax = {1, 0};
    barRect.pivot = {0.5f, 0};
    barRect.sizeDelta = {0, barHeight};
    if (Image* barImage = PanelImage(Panel("TitleBar", w, barRect, bar)))
        barImage->sprite = Picture("Images/UI/TitleBar");
    return w;
}

}  // namespace

Node* Dialog(const std::string& name, Node* parent, const RectTransform& r, Color face, Color bar, float barHeight) {
    Node* w = FramedPanel(name, parent, r, face, bar, barHeight);
    // This bar drags nothing, so it leaves the pointer to the window's own image behind it.
    if (Image* barImage = PanelImage(w->FindChild("TitleBar"))) barImage->raycastTarget = false;
    return w;
}

// `body` is written to unconditionally, so it must not be null.
Node* Window(const std::string& name, Node* parent, const RectTransform& r, const std::string& title, Node** body) {
    Node* w = FramedPanel(name, parent, r, colors::kWindow, colors::kTitleBar, 52);
    Node* titleBar = w->FindChild("TitleBar");
    Image* barImage = PanelImage(titleBar);
    auto* drag = titleBar->AddComponent<WindowDrag>();
    drag->dragRect = w;
    drag->reservedBottom = kTaskbarHeight;
    // The scope is a component of w itself, so the bare pointer it keeps is to its own node.
    if (auto* scope = w->GetComponent<FocusScope>()) scope->raise = [w] { WindowDrag::BringToFront(w); };
    auto* frame = w->AddComponent<WindowFrame>();
    frame->titleBar = barImage;
    frame->focusedColor = colors::kTitleBar;
    frame->unfocusedColor = colors::kTitleBarUnfocused;
    Label("Title", titleBar, RectTransform::TopLeft(18, 8, 900, 40), title, 28, Color::White());
    RectTransform b = RectTransform::Stretch();
    b.anchoredPosition = {0, 26};
    // The 52 is the bar height passed to FramedPanel above, and the 26 half of it. In a window 600
    // high the body is 548 high and runs from 52 to 600; change the three numbers together.
    b.sizeDelta = {0, -52};
    *body = Node::Create("Body", w);
    (*body)->rect = b;
    return w;
}

Image* WindowBackground(const Node* window) {
    return window ? PanelImage(window->FindChild("Frame")) : nullptr;
}

void FocusWindow(Node* panel, Button* close) {
    if (!panel) return;
    auto* scope = panel->GetComponent<FocusScope>();
    // Windows and dialogs already carry a scope and keep it; only a bare panel gets a new one.
    // Without `close`, a cancel button set earlier stays.
    if (!scope) scope = panel->AddComponent<FocusScope>();
    if (close) scope->cancel = close;
}

Button* TitleBarCloseButton(Node* window, float windowWidth) {
    Node* bar = window ? window->FindChild("TitleBar") : nullptr;
    if (!bar) return nullptr;
    // The width is taken from the caller, not measured: for 1000 the button spans 940 to 988, 12
    // short of the right edge. A wrong width puts it in the wrong place.
    Button* close = TextButton("Close", bar, RectTransform::TopLeft(windowWidth - 60, 8, 48, 36), "", 26);
    if (Image* face = PanelImage(close->node()); face && (face->sprite = Picture("Images/UI/Close"))) {
        // TextButton has set the face to sliced; the cross is a whole picture, so that is undone
        // here.
        face->type = ImageType::Simple;
        face->color = Color::White();
    } else if (Text* t = ButtonLabel(close))
        t->SetText("×");         // without the picture the button still shows what it does
    FocusWindow(window, close);  // Esc and the pad's B
    return close;
}

ScrollView* ScrollList(const std::string& name, Node* parent, const RectTransform& r, Color background, float spacing,
                       Node** content) {
    Node* view = Panel(name, parent, r, background);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* c = Node::Create("Content", view);
    RectTransform cr = RectTransform::Stretch();
    // Anchored and pivoted at the top edge, so added height goes downwards and the first row stays
    // where it is.
    cr.anchorMax = {1, 0};
    cr.pivot = {0.5f, 0};
    c->rect = cr;
    auto* layout = c->AddComponent<VerticalLayoutGroup>();
    layout->padding = {14, 14, 14, 14};
    layout->spacing = spacing;
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandWidth = true;
    // The layout works out the height its rows need and the fitter gives it to the content node,
    // so callers only add children.
    c->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = c;
    *content = c;
    return scroll;
}

}  // namespace ui_kit
