/*
 * Shows one teammate in a large panel and carries out the actions its buttons offer. ShowTeammate
 * keeps both the list index and a weak reference to the record: actions and the forecast use the
 * index, while Follow uses the reference to find the teammate again after the team list shifts.
 * Paid actions and kicks go through the production board when there is one, and otherwise straight
 * to the team manager.
 */
#include "Jam/screens/JamTeammateDetailPanel.h"

#include <string>

#include <fmt/format.h>

#include "Jam/JamForecast.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamPortraits.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamTeammateHoverPanel.h"
#include "Jam/screens/JamUi.h"
#include "platform/ui/Image.h"

namespace Jam {

void JamTeammateDetailPanel::Start() {
    JamUi::Bind(pressureButton, [this] { PaidAction(true); });
    JamUi::Bind(encourageButton, [this] { PaidAction(false); });
    JamUi::Bind(kickButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance())
            board->KickTeammate(currentTeammateIndex);
        else if (JamTeamManager* team = JamTeamManager::Instance(); team && currentTeammateIndex >= 0)
            team->KickTeammate(currentTeammateIndex);
        // The kick may already have closed the panel through OnTeamChanged and Follow. Hiding
        // twice is harmless, as it only resets the same state.
        Hide();
    });
    JamUi::Bind(recruitButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance()) board->ShowRecruitPanel();
        Hide();
    });
}

void JamTeammateDetailPanel::OnDestroy() {
    // The token means something only once ShowTeammate has subscribed; a panel that was never
    // opened has nothing to remove.
    if (JamTeamManager* team = JamTeamManager::Instance(); team && subscribed_) team->OnTeamChanged.Remove(teamToken_);
}

// Looks for the teammate by record, not by index: with index 3 shown and the teammate at 1
// removed, the record turns up at 2 and the panel is refilled from there. A record that has
// expired or left the list closes the panel.
void JamTeammateDetailPanel::Follow() {
    if (currentTeammateIndex < 0) return;
    const JamTeamManager* team = JamTeamManager::Instance();
    const std::shared_ptr<JamTeammateData> shown = shown_.lock();
    if (team && shown)
        for (int i = 0; i < team->GetTeamCount(); ++i)
            if (team->GetAllTeammates()[static_cast<std::size_t>(i)] == shown) {
                currentTeammateIndex = i;
                Fill(*shown);
                return;
            }
    Hide();
}

void JamTeammateDetailPanel::ShowTeammate(int index) {
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!team || index < 0 || index >= team->GetTeamCount()) return;
    // Subscribed on first use: the panel starts hidden, so its Start may not have run yet.
    if (!subscribed_)
        if (JamTeamManager* t = JamTeamManager::Instance()) {
            teamToken_ = t->OnTeamChanged.Add([this](const std::string&, int) { Follow(); });
            subscribed_ = true;
        }
    // Set before Fill, which asks the forecast by this index and not by the record it is given.
    currentTeammateIndex = index;
    // Held weakly, so an open panel does not keep a departed teammate's record alive.
    shown_ = team->GetAllTeammates()[static_cast<std::size_t>(index)];
    Fill(*team->GetAllTeammates()[static_cast<std::size_t>(index)]);
    // One panel about a teammate at a time: the small pop-up would sit over this one.
    JamTeammateHoverPanel::HideShownPanel();
    node()->SetActive(true);
}

void JamTeammateDetailPanel::Fill(const JamTeammateData& t) {
    JamUi::SetText(nameText, t.name);
    if (engine::Image* portrait = portraitImage.get()) portrait->sprite = JamPortraits::For(t.name);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        JamUi::SetText(abilityTexts[a], std::to_string(t.abilities[static_cast<std::size_t>(a)]));
    JamUi::SetText(moodText, std::to_string(t.mood));
    JamUi::SetText(efficiencyText, std::to_string(t.efficiency));
    if (!forecastText) return;
    const JamTextConfig& texts = JamTextConfig::Get();
    const JamForecast forecast;
    std::string line;
    switch (forecast.Departure(currentTeammateIndex)) {
        case JamDeparture::Mood:
            line = texts.leavesForMood;
            break;
        case JamDeparture::Rest:
            line = texts.leavesForRest;
            break;
        case JamDeparture::Stays:
            // A teammate that stays gets its column's ability and its own gain, or the rest text
            // when it is not in a work column.
            line = JamRules::IsWorkArea(t.currentArea)
                       ? fmt::format(fmt::runtime(texts.dragPreviewWork),
                                     JamRules::GetAbilityName(JamRules::AreaToAbility(t.currentArea)),
                                     forecast.TeammateGain(currentTeammateIndex))
                       : texts.dragPreviewRest;
            break;
    }
    JamUi::SetText(forecastText, line);
}

// With the index at -1 a later Follow returns at once, so team changes do not touch a closed
// panel.
void JamTeammateDetailPanel::Hide() {
    node()->SetActive(false);
    currentTeammateIndex = -1;
    shown_.reset();
}

// Closes the panel after the action, except when the board refuses it. Without a board no
// operation is charged here.
void JamTeammateDetailPanel::PaidAction(bool pressure) {
    if (JamProductionUIManager* board = JamProductionUIManager::Instance()) {
        // Refused (no operation left): the board's tip says so and the panel stays open.
        if (!(pressure ? board->PressureTeammate(currentTeammateIndex)
                       : board->EncourageTeammate(currentTeammateIndex)))
            return;
    } else if (JamTeamManager* team = JamTeamManager::Instance(); team && currentTeammateIndex >= 0) {
        if (pressure)
            team->PressureTeammate(currentTeammateIndex);
        else
            team->EncourageTeammate(currentTeammateIndex);
    }
    Hide();
}

}  // namespace Jam
