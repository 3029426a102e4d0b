#pragma once
// What the work-log runtimes do to an option button and the log's scroll view:
// show or hide it, write its label (the first text inside it), colour its
// background (the button's target graphic).
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

class OptionButtonView {
public:
    static void Show(engine::Button& button, bool shown);
    static bool IsShown(const engine::Button& button);
    static void SetLabel(engine::Button& button, const std::string& label);
    static std::string Label(const engine::Button& button);
    static void SetColor(engine::Button& button, engine::Color color);
    static engine::Color GetColor(const engine::Button& button);
    // Brings the content's layout up to date, then scrolls (1 top, 0 bottom).
    static void ScrollTo(engine::ScrollView& view, float verticalPosition);
};
