#pragma once
// The board's larger panel for one teammate, opened by a click on its card:
// pressure and encourage for one operation each, kick for free, and a way
// into the recruit panel.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamTeammateDetailPanel : public engine::Component {
public:
    engine::Ref<engine::Text> nameText, moodText, efficiencyText;
    engine::Ref<engine::Text> abilityTexts[5];
    engine::Ref<engine::Button> pressureButton, encourageButton, kickButton, recruitButton;
    int currentTeammateIndex = -1;

    void ShowTeammate(int index);
    void Hide();

    void Start() override;

private:
    void PaidAction(bool pressure);
};

}  // namespace Jam
