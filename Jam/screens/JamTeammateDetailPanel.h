#pragma once
// The board's larger panel for one teammate, opened by a click on its card:
// pressure and encourage for one operation each, kick for free, and a way
// into the recruit panel. It follows its teammate when the team changes under
// it (a departure or a kick moves the others' indices) and closes when that
// teammate is gone.
#include <memory>

#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {
class Image;
}

namespace Jam {

class JamTeammateDetailPanel : public engine::Component {
public:
    engine::Ref<engine::Text> nameText, moodText, efficiencyText;
    engine::Ref<engine::Image> portraitImage;  // optional: the teammate's face
    engine::Ref<engine::Text> abilityTexts[5];
    // Optional: what this round's end will do with the teammate (its gain, or why it leaves), and the
    // rules of mood and efficiency (set by the board).
    engine::Ref<engine::Text> forecastText, rulesText;
    engine::Ref<engine::Button> pressureButton, encourageButton, kickButton, recruitButton;
    int currentTeammateIndex = -1;

    void ShowTeammate(int index);
    void Hide();
    // Writes the shown teammate's numbers again.
    void Refresh() { Follow(); }

    void Start() override;
    void OnDestroy() override;

private:
    void PaidAction(bool pressure);
    void Follow();
    void Fill(const JamTeammateData& t);

    std::weak_ptr<JamTeammateData> shown_;
    engine::EventToken teamToken_;
    bool subscribed_ = false;
};

}  // namespace Jam
