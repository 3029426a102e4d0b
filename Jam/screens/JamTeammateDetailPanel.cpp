#include "Jam/screens/JamTeammateDetailPanel.h"

#include <string>

#include "Jam/JamTeamManager.h"
#include "Jam/screens/JamProductionUIManager.h"
#include "Jam/screens/JamUi.h"

namespace Jam {

void JamTeammateDetailPanel::Start() {
    JamUi::Bind(pressureButton, [this] { PaidAction(true); });
    JamUi::Bind(encourageButton, [this] { PaidAction(false); });
    JamUi::Bind(kickButton, [this] {
        if (JamTeamManager* team = JamTeamManager::Instance(); team && currentTeammateIndex >= 0)
            team->KickTeammate(currentTeammateIndex);
        Hide();
    });
    JamUi::Bind(recruitButton, [this] {
        if (JamProductionUIManager* board = JamProductionUIManager::Instance()) board->ShowRecruitPanel();
        Hide();
    });
}

void JamTeammateDetailPanel::ShowTeammate(int index) {
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!team || index < 0 || index >= team->GetTeamCount()) return;
    currentTeammateIndex = index;
    const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(index)];
    JamUi::SetText(nameText, t.name);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        JamUi::SetText(abilityTexts[a], std::to_string(t.abilities[static_cast<std::size_t>(a)]));
    JamUi::SetText(moodText, std::to_string(t.mood));
    JamUi::SetText(efficiencyText, std::to_string(t.efficiency));
    node()->SetActive(true);
}

void JamTeammateDetailPanel::Hide() {
    node()->SetActive(false);
    currentTeammateIndex = -1;
}

void JamTeammateDetailPanel::PaidAction(bool pressure) {
    JamProductionUIManager* board = JamProductionUIManager::Instance();
    if (board && !board->ConsumeOperation()) return;
    if (JamTeamManager* team = JamTeamManager::Instance(); team && currentTeammateIndex >= 0) {
        if (pressure)
            team->PressureTeammate(currentTeammateIndex);
        else
            team->EncourageTeammate(currentTeammateIndex);
    }
    Hide();
}

}  // namespace Jam
