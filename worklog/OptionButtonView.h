#pragma once
// What the work-log runtimes do to an option button and the log's scroll view:
// show or hide it, write its label (the first text inside it), colour its
// background (the button's target graphic).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "worklog/LogQuestion.h"

class OptionButtonView {
public:
    static void Show(engine::Button& button, bool shown);
    static bool IsShown(const engine::Button& button);
    static void SetLabel(engine::Button& button, const std::string& label);
    static std::string Label(const engine::Button& button);
    static void SetColor(engine::Button& button, engine::Color color);
    static engine::Color GetColor(const engine::Button& button);
    // Shows button i for option i of the question (labelled by `label`, clickable,
    // in `color`) and hides the buttons the question has no option for.
    static void ShowOptions(const std::vector<engine::Ref<engine::Button>>& buttons, const LogQuestion& q,
                            const std::function<std::string(int)>& label, engine::Color color);
    // The question's correct options that exist, labelled and joined with " 或 ".
    static std::string CorrectAnswerList(const LogQuestion& q, const std::function<std::string(int)>& label);
    static bool HasOption(const LogQuestion& q, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < q.options.size();
    }
    // Brings the content's layout up to date, then scrolls (1 top, 0 bottom).
    static void ScrollTo(engine::ScrollView& view, float verticalPosition);
};
