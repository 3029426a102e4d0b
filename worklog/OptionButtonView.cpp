/*
 * Puts a question's options on the answer buttons and reads the buttons' look back. ShowOptions
 * does the whole set through the single-button setters, while the getters query the scene objects
 * directly, so nothing is cached here and later changes made elsewhere are seen.
 */
#include "worklog/OptionButtonView.h"

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

void OptionButtonView::Show(engine::Button& button, bool shown) {
    button.node()->SetActive(shown);
}

bool OptionButtonView::IsShown(const engine::Button& button) {
    return button.node()->activeSelf();
}

void OptionButtonView::SetLabel(engine::Button& button, const std::string& label) {
    if (auto* text = button.node()->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}

// An empty result can mean either an empty label or a button with no text inside it.
std::string OptionButtonView::Label(const engine::Button& button) {
    const auto* text = button.node()->GetComponentInChildren<engine::Text>(true);
    return text ? text->text() : std::string();
}

void OptionButtonView::SetColor(engine::Button& button, engine::Color color) {
    if (engine::Graphic* g = button.Target()) g->color = color;
}

// Clear stands in when the button has no target graphic, so it does not prove that a graphic was
// set to that color.
engine::Color OptionButtonView::GetColor(const engine::Button& button) {
    const engine::Graphic* g = button.Target();
    return g ? g->color : engine::Color::Clear();
}

void OptionButtonView::ScrollTo(engine::ScrollView& view, float verticalPosition) {
    // The rebuild must come first: a normalized position is relative to the content's height,
    // which is out of date after the text has grown. Scrolling to 0, the bottom, would otherwise
    // stop short of the new lines.
    if (view.content) engine::LayoutRebuilder::RebuildNow(view.content.get());
    view.SetVerticalNormalizedPosition(verticalPosition);
}

void OptionButtonView::ShowOptions(const std::vector<engine::Ref<engine::Button>>& buttons, const LogQuestion& q,
                                   const std::function<std::string(int)>& label, engine::Color color) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* b = buttons[i].get();
        // An empty slot still uses up its number, so the buttons after it keep matching their own
        // options.
        if (!b) continue;
        const int index = static_cast<int>(i);
        if (HasOption(q, index)) {
            Show(*b, true);
            SetLabel(*b, label(index));
            // Set on every showing, so a button disabled during an earlier question can be clicked
            // again.
            b->interactable = true;
            SetColor(*b, color);
        } else {
            // Only visibility changes here; the old label and color stay on the hidden button
            // until it is next shown.
            Show(*b, false);
        }
    }
}

std::string OptionButtonView::CorrectAnswerList(const LogQuestion& q, const std::function<std::string(int)>& label) {
    std::string list;
    for (int j : q.correctOptionIndices) {
        // Skips indices the question has no option for, so label is called only with existing
        // ones.
        if (!HasOption(q, j)) continue;
        list += label(j);
        if (j != q.correctOptionIndices.back()) list += " 或 ";
    }
    return list;
}
