#include "scenes/UiKit.h"

#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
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
    t->raycastTarget = false;
    return t;
}

Button* TextButton(const std::string& name, Node* parent, const RectTransform& r, const std::string& text, float size,
                   Color c) {
    Node* n = Panel(name, parent, r, c);
    auto* b = n->AddComponent<Button>();
    RectTransform inner = RectTransform::Stretch();
    inner.sizeDelta = {-16, 0};
    Label("Label", n, inner, text, size, colors::kInk, Alignment::MiddleCenter);
    return b;
}

Text* ButtonLabel(const Button* button) {
    const Node* label = button ? button->node()->FindChild("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

Image* PanelImage(const Node* panel) {
    return panel ? panel->GetComponent<Image>() : nullptr;
}

namespace {

std::shared_ptr<const Sprite> Picture(const char* path) {
    return Resources::LoadSprite(path);
}

}  // namespace

Node* Window(const std::string& name, Node* parent, const RectTransform& r, const std::string& title, Node** body) {
    // The window's own image only takes the clicks; the shadow and the frame are drawn by its first children.
    Node* w = Panel(name, parent, r, Color{1, 1, 1, 0});
    RectTransform shadow = RectTransform::Stretch();
    shadow.sizeDelta = {36, 36};
    shadow.anchoredPosition = {0, 8};
    if (Image* s = PanelImage(Panel("Shadow", w, shadow, Color{0, 0, 0, 0.55f}))) {
        s->raycastTarget = false;
        if ((s->sprite = Picture("Images/UI/WindowShadow"))) s->color = Color{1, 1, 1, 0.9f};
    }
    if (Image* frame = PanelImage(Panel("Frame", w, RectTransform::Stretch(), colors::kWindow)))
        frame->raycastTarget = false;
    RectTransform bar = RectTransform::Stretch();
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, 52};
    Node* titleBar = Panel("TitleBar", w, bar, colors::kTitleBar);
    Image* barImage = PanelImage(titleBar);
    if (barImage) barImage->sprite = Picture("Images/UI/TitleBar");
    auto* drag = titleBar->AddComponent<WindowDrag>();
    drag->dragRect = w;
    drag->reservedBottom = kTaskbarHeight;
    auto* frame = w->AddComponent<WindowFrame>();
    frame->titleBar = barImage;
    frame->focusedColor = colors::kTitleBar;
    frame->unfocusedColor = colors::kTitleBarUnfocused;
    Label("Title", titleBar, RectTransform::TopLeft(18, 8, 900, 40), title, 28, Color::White());
    RectTransform b = RectTransform::Stretch();
    b.anchoredPosition = {0, 26};
    b.sizeDelta = {0, -52};
    *body = Node::Create("Body", w);
    (*body)->rect = b;
    return w;
}

Image* WindowBackground(const Node* window) {
    return window ? PanelImage(window->FindChild("Frame")) : nullptr;
}

Button* TitleBarCloseButton(Node* window, float windowWidth) {
    Node* bar = window ? window->FindChild("TitleBar") : nullptr;
    if (!bar) return nullptr;
    Button* close = TextButton("Close", bar, RectTransform::TopLeft(windowWidth - 60, 8, 48, 36), "", 26);
    if (Image* face = PanelImage(close->node()); face && (face->sprite = Picture("Images/UI/Close")))
        face->color = Color::White();
    else if (Text* t = ButtonLabel(close))
        t->SetText("×");  // without the picture the button still shows what it does
    return close;
}

ScrollView* ScrollList(const std::string& name, Node* parent, const RectTransform& r, Color background, float spacing,
                       Node** content) {
    Node* view = Panel(name, parent, r, background);
    auto* scroll = view->AddComponent<ScrollView>();
    Node* c = Node::Create("Content", view);
    RectTransform cr = RectTransform::Stretch();
    cr.anchorMax = {1, 0};
    cr.pivot = {0.5f, 0};
    c->rect = cr;
    auto* layout = c->AddComponent<VerticalLayoutGroup>();
    layout->padding = {14, 14, 14, 14};
    layout->spacing = spacing;
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandWidth = true;
    c->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = c;
    *content = c;
    return scroll;
}

}  // namespace ui_kit
