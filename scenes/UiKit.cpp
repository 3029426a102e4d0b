#include "scenes/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "shell/WindowDrag.h"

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

Node* Window(const std::string& name, Node* parent, const RectTransform& r, const std::string& title, Node** body) {
    Node* w = Panel(name, parent, r, colors::kWindow);
    RectTransform bar = RectTransform::Stretch();
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, 52};
    Node* titleBar = Panel("TitleBar", w, bar, colors::kTitleBar);
    auto* drag = titleBar->AddComponent<WindowDrag>();
    drag->dragRect = w;
    drag->reservedBottom = kTaskbarHeight;
    Label("Title", titleBar, RectTransform::TopLeft(18, 8, 900, 40), title, 28, Color::White());
    RectTransform b = RectTransform::Stretch();
    b.anchoredPosition = {0, 26};
    b.sizeDelta = {0, -52};
    *body = Node::Create("Body", w);
    (*body)->rect = b;
    return w;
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
