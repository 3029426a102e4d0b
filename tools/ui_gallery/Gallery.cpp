/*
 * Builds a canvas of sample interface elements in code and returns a Gallery with pointers to the
 * parts a caller may want to reach. Build creates the nodes through Panel and Label and connects
 * their callbacks. After it returns, those callbacks and the DragWindow and Pulse components keep
 * the screen moving, so whatever they use must outlive the call.
 */
#include "tools/ui_gallery/Gallery.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace gallery {
namespace {

// Moves its window by the pointer's movement divided by the canvas scale.
class DragWindow : public Component {
public:
    // The node that moves, which is not the one carrying this component: the title bar takes the
    // drag and the window follows.
    Ref<Node> target;
    std::uint32_t PointerMask() const override { return kPointerBeginDrag | kPointerDrag; }
    void OnBeginDrag(const PointerEventData&) override {
        // Later siblings are drawn on top, so this brings the window to the front as the drag
        // starts.
        if (target) target->SetAsLastSibling();
    }
    void OnDrag(const PointerEventData& e) override {
        Node* t = target.get();
        if (!t) return;
        // The delta is in screen units and the position in canvas units: at scale 0.5, a movement
        // of 10 becomes 20 canvas units, which is 10 on screen again. Without the division the
        // window would drift away from the pointer.
        t->rect.anchoredPosition += e.delta / UiLayout::ScaleFactor(t);
    }
};

// Fades its group in and out so opacity can be watched.
class Pulse : public Component {
public:
    // The sine is mapped from -1..1 to 0..1, so alpha starts at 0.5 for time 0, peaks at about
    // 0.79 seconds and repeats about every 3.14 seconds. It does nothing on a node without an
    // OpacityGroup.
    void Update() override {
        if (auto* g = GetComponent<OpacityGroup>())
            g->alpha = 0.5f + 0.5f * static_cast<float>(std::sin(Time::time() * 2.0));
    }
};

Node* Panel(const char* name, Node* parent, RectTransform r, Color c) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    n->AddComponent<Image>()->color = c;
    return n;
}

Text* Label(const char* name, Node* parent, RectTransform r, const std::string& s, float size,
            Color c = Color::White()) {
    Node* n = Node::Create(name, parent);
    n->rect = r;
    auto* t = n->AddComponent<Text>(s);
    t->fontSize = size;
    t->color = c;
    // Captions take no pointer hits, so a press on one reaches the button, toggle or title bar
    // beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

// Siblings are created from back to front, so the background has to come first. With zero entries
// the list stays empty and firstEntry is not set.
Gallery Build(int entries) {
    Gallery g;
    // Stays in scope until Build returns, so it spans the creation of all the nodes below.
    BuildBatch batch;
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    g.canvas = canvas;
    Panel("Background", canvas, RectTransform::Stretch(), Color::FromBytes(38, 44, 56));
    Label("Title", canvas, RectTransform::TopLeft(40, 24, 1200, 60),
          "界面元素一览：中文标签、<color=#FFCC33>彩色文字</color>与自动换行", 40);

    // A long list in a scroll view.
    Node* view = Panel("List", canvas, RectTransform::TopLeft(40, 110, 640, 900), Color::FromBytes(24, 28, 36));
    g.list = view->AddComponent<ScrollView>();
    Node* content = Node::Create("Content", view);
    // The height of 0 is a placeholder that the SizeFitter replaces with the layout's preferred
    // height. Three rows give 12 + 3 * 44 + 2 * 6 + 12 = 168.
    content->rect = RectTransform::TopLeft(0, 0, 640, 0);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->padding = {12, 12, 12, 12};
    layout->spacing = 6;
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandWidth = true;
    content->AddComponent<SizeFitter>()->verticalFit = FitMode::PreferredSize;
    g.list->content = content;
    for (int i = 0; i < entries; ++i) {
        Node* row = Panel("Entry", content, RectTransform::TopLeft(0, 0, 600, 44),
                          i % 2 ? Color::FromBytes(52, 60, 76) : Color::FromBytes(46, 52, 66));
        row->name = fmt::format("Entry{}", i);
        // The layout group controls the height of its children, so the row height comes from here
        // and not from the 44 in the rect.
        row->AddComponent<LayoutElement>()->preferredHeight = 44;
        // Node names count from 0 and the visible text from 1: Entry0 shows message 1.
        Label("Label", row, RectTransform::Stretch(), fmt::format("第{}条消息：今晚的服务器又排队了", i + 1), 24);
        if (i == 0) g.firstEntry = row;
    }

    // Buttons, toggles in a radio group, a slider.
    Node* controls =
        Panel("Controls", canvas, RectTransform::TopLeft(720, 110, 520, 420), Color::FromBytes(30, 34, 44));
    Node* btn = Panel("Button", controls, RectTransform::TopLeft(20, 20, 220, 64), Color::FromBytes(70, 130, 220));
    g.button = btn->AddComponent<Button>();
    Label("Label", btn, RectTransform::Stretch(), "点我", 30)->alignment = Alignment::MiddleCenter;
    g.clickCount = Label("Clicks", controls, RectTransform::TopLeft(260, 30, 240, 48), "点击次数：0", 26);
    auto* counter = g.clickCount;
    // Shared, because the click handler outlives this function and a plain local would be gone by
    // the first click. The count is raised before it is printed, so that click shows 1.
    auto clicks = std::make_shared<int>(0);
    g.button->onClick.Add([counter, clicks] { counter->SetText(fmt::format("点击次数：{}", ++*clicks)); });

    Node* groupNode = Node::Create("Options", controls);
    groupNode->rect = RectTransform::TopLeft(20, 110, 480, 150);
    auto* group = groupNode->AddComponent<ToggleGroup>();
    const char* names[] = {"策划", "美术", "程序"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 48 apart and the boxes 40 high, so they start at 0, 48 and 96, and the last
        // ends at 136 within the group's 150.
        Node* t = Panel(names[i], groupNode, RectTransform::TopLeft(0, static_cast<float>(i) * 48, 40, 40),
                        Color::FromBytes(90, 96, 110));
        Node* check = Panel("Check", t, RectTransform::Centered(24, 24), Color::FromBytes(255, 204, 51));
        auto* toggle = t->AddComponent<Toggle>();
        toggle->graphic = check->GetComponent<Image>();
        // Each toggle joins the group before its state is set, and only the first is switched on,
        // so the group starts with one choice.
        toggle->SetGroup(group);
        toggle->SetIsOn(i == 0);
        Label("Label", t, RectTransform::TopLeft(56, 2, 300, 40), names[i], 28);
    }

    Node* slider = Panel("Slider", controls, RectTransform::TopLeft(20, 300, 460, 24), Color::FromBytes(60, 66, 80));
    Node* fill = Panel("Fill", slider, RectTransform::Stretch(), Color::FromBytes(70, 180, 120));
    // Starting at -8 with a height of 40, the handle stands out 8 above and 8 below the 24 high
    // track.
    Node* handle = Panel("Handle", slider, RectTransform::TopLeft(0, -8, 24, 40), Color::White());
    auto* s = slider->AddComponent<Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    // Set before the listener is added, so this call does not write the label. The label's
    // starting text has to be kept in step with this value by hand.
    s->SetValue(0.35f);
    Text* sliderLabel = Label("Value", controls, RectTransform::TopLeft(20, 340, 460, 40), "音量：35%", 26);
    s->onValueChanged.Add(
        [sliderLabel](float v) { sliderLabel->SetText(fmt::format("音量：{}%", std::lround(v * 100))); });

    // A window that can be dragged by its title bar.
    Node* win = Panel("Window", canvas, RectTransform::TopLeft(1300, 120, 520, 360), Color::FromBytes(232, 232, 240));
    g.window = win;
    Node* bar = Panel("TitleBar", win, RectTransform::TopLeft(0, 0, 520, 48), Color::FromBytes(60, 90, 160));
    g.titleBar = bar;
    // Only the bar carries the component; the window's body has none of its own to start a drag.
    bar->AddComponent<DragWindow>()->target = win;
    Label("Title", bar, RectTransform::TopLeft(16, 6, 480, 40), "可拖动的窗口", 28);
    Label("Body", win, RectTransform::TopLeft(16, 64, 488, 280),
          "拖动标题栏移动这个窗口。这里有一段比较长的文字，用来检查自动换行是否与排版一致。", 26,
          Color::FromBytes(30, 30, 40));

    // An opacity fade.
    Node* fadeNode = Panel("Fade", canvas, RectTransform::TopLeft(1300, 540, 520, 200), Color::FromBytes(200, 80, 120));
    g.fade = fadeNode->AddComponent<OpacityGroup>();
    // Must sit on the same node as the OpacityGroup, because Pulse looks for the group there.
    fadeNode->AddComponent<Pulse>();
    Label("Label", fadeNode, RectTransform::Stretch(), "渐隐渐现", 40)->alignment = Alignment::MiddleCenter;

    // Never drawn: an inactive panel above everything.
    g.hidden = Panel("Hidden", canvas, RectTransform::TopLeft(720, 600, 520, 300), Color::FromBytes(255, 0, 0));
    g.hidden->SetActive(false);
    return g;
}

}  // namespace gallery
