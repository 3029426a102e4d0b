/*
 * Opens a small pop-up beside a teammate's card, after a short hover or at once on a click. Two
 * references shared by all cards tie the pop-ups together: currentOpen_ is the card clicked last,
 * shown_ the one whose pop-up was shown last. A clicked card's pop-up stays when the pointer
 * leaves, until another card is clicked or HideShownPanel is called. Button actions go to the
 * production board when there is one, and the labels are then read again from the team manager.
 */
#include "Jam/screens/JamTeammateHoverPanel.h"

#include <algorithm>
#include <string>

#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/screens/JamPortraits.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamTeammateDetailPanel.h"
#include "Jam/screens/JamUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace Jam {

void JamTeammateHoverPanel::Start() {
    JamUi::Show(panelObject, false);
    // Pressure and encourage cost an operation here as on the detail panel: free, they would raise
    // every teammate to 9 each round. The board does them, so the log and every number follow.
    JamUi::Bind(pressureButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance())
            board->PressureTeammate(teammateIndex);
        else if (JamTeamManager* team = JamTeamManager::Instance(); team && teammateIndex >= 0)
            team->PressureTeammate(teammateIndex);
        // Also runs after a refusal, and then writes the same numbers again.
        RefreshLabels();
    });
    JamUi::Bind(encourageButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance())
            board->EncourageTeammate(teammateIndex);
        else if (JamTeamManager* team = JamTeamManager::Instance(); team && teammateIndex >= 0)
            team->EncourageTeammate(teammateIndex);
        RefreshLabels();
    });
    JamUi::Bind(kickButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance())
            board->KickTeammate(teammateIndex);
        else if (JamTeamManager* team = JamTeamManager::Instance(); team && teammateIndex >= 0)
            team->KickTeammate(teammateIndex);
        // After a removal this index can belong to whoever moved into the place, so the pop-up
        // closes instead of refreshing its labels.
        HidePanel();
    });
    // Overtime goes through the board alone; without one the click only rewrites the labels.
    JamUi::Bind(overtimeButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance()) board->Overtime(teammateIndex);
        RefreshLabels();
    });
}

void JamTeammateHoverPanel::OnPointerEnter(const engine::PointerEventData&) {
    // Keeps one timer per card, so entering again starts the full delay afresh.
    if (pending_) StopSequence(pending_);
    pending_ = StartSequence(OpenAfterDelay());
}

void JamTeammateHoverPanel::OnPointerExit(const engine::PointerEventData&) {
    // Leaving before the half second is over cancels the opening.
    if (pending_) StopSequence(pending_);
    if (CurrentOpenPanel() != this) HidePanel();
}

void JamTeammateHoverPanel::OnPointerClick(const engine::PointerEventData&) {
    if (JamTeammateHoverPanel* other = CurrentOpenPanel(); other && other != this) other->HidePanel();
    currentOpen_ = this;
    ShowPanel();
}

engine::Sequence JamTeammateHoverPanel::OpenAfterDelay() {
    // ShowPanel tests for open panels after this wait, so one that opened in the meantime still
    // keeps the pop-up shut.
    co_await engine::WaitSeconds(kOpenDelay);
    ShowPanel();
}

void JamTeammateHoverPanel::ShowPanel() {
    engine::Node* panel = panelObject.get();
    if (!panel) return;
    // Never beside or under a panel of the same board (the detail panel, the shop...).
    if (const JamProductionUIManager* board = JamProductionUIManager::Instance(); board && board->AnyPanelShown())
        return;
    RefreshLabels();
    // Drawn above the neighbouring columns, and on the side of the card where the columns have room.
    engine::Node* column = node()->parent();
    if (column) column->SetAsLastSibling();
    const engine::Rect card = engine::UiLayout::WorldRect(node());
    // Walks up from card to column to the row of columns to the board. Where a parent is absent,
    // the canvas reference size supplies the missing edge.
    const engine::Node* columns = column ? column->parent() : nullptr;
    const float right = columns ? engine::UiLayout::WorldRect(columns).Right() : engine::Canvas::kReferenceResolution.x;
    const float width = panel->rect.sizeDelta.x;
    const float room = right - card.Right();
    // The offset is measured from the card. A pop-up 200 wide needs 208 of room on the right;
    // beside a card 150 wide it then sits at 158, otherwise it goes to the left at -208.
    panel->rect.anchoredPosition.x = room >= width + 8 ? card.width + 8 : -width - 8;
    // A card low in its column opens its pop-up upwards, so the pop-up stays on the board.
    const engine::Node* board = columns ? columns->parent() : nullptr;
    const float bottom = board ? engine::UiLayout::WorldRect(board).Bottom() : engine::Canvas::kReferenceResolution.y;
    // Negative y is upwards. With the board's bottom at 1080, a card at 900 and a pop-up 300 high,
    // the result is 1080 - 8 - 900 - 300 = -128, so it moves up by 128. A card at 700 gives 72,
    // which min holds at 0.
    panel->rect.anchoredPosition.y = std::min(0.0f, bottom - 8 - card.y - panel->rect.sizeDelta.y);
    panel->SetActive(true);
    shown_ = this;
}

void JamTeammateHoverPanel::HidePanel() {
    // currentOpen_ and shown_ stay set, which is why RefreshShownPanel tests whether a panel is
    // active before it writes to it.
    JamUi::Show(panelObject, false);
}

void JamTeammateHoverPanel::HideShownPanel() {
    if (JamTeammateHoverPanel* shown = shown_.get()) shown->HidePanel();
    // Both references can name the same card; hiding it twice changes nothing.
    if (JamTeammateHoverPanel* pinned = currentOpen_.get()) pinned->HidePanel();
}

void JamTeammateHoverPanel::RefreshShownPanel() {
    for (JamTeammateHoverPanel* p : {shown_.get(), currentOpen_.get()})
        if (p && p->panelObject && p->panelObject->activeSelf()) p->RefreshLabels();
}

void JamTeammateHoverPanel::RefreshLabels() {
    const JamTeamManager* team = JamTeamManager::Instance();
    // An index outside the team leaves the labels as they were.
    if (!team || teammateIndex < 0 || teammateIndex >= team->GetTeamCount()) return;
    const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(teammateIndex)];
    JamUi::SetText(nameText, t.name);
    if (engine::Image* portrait = portraitImage.get()) portrait->sprite = JamPortraits::For(t.name);
    JamUi::SetText(professionText, JamRules::GetAbilityName(static_cast<int>(t.profession)));
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        JamUi::SetText(abilityTexts[a], std::to_string(t.abilities[static_cast<std::size_t>(a)]));
    JamUi::SetText(efficiencyText, std::to_string(t.efficiency));
    JamUi::SetText(extraEfficiencyText, std::to_string(t.extraEfficiencyBonus));
    JamUi::SetText(moodText, std::to_string(t.mood));
}

}  // namespace Jam
