#pragma once
// The small pop-up of a teammate's card: it opens when the pointer rests on
// the card (or at once on a click) and offers quick actions: pressure,
// encouragement and overtime cost an operation, a kick does not.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamTeammateHoverPanel : public engine::Component {
public:
    static constexpr float kOpenDelay = 0.5f;

    engine::Ref<engine::Node> panelObject;
    int teammateIndex = -1;
    engine::Ref<engine::Text> nameText, professionText, efficiencyText, extraEfficiencyText, moodText;
    engine::Ref<engine::Text> abilityTexts[5];
    engine::Ref<engine::Image> portraitImage;  // optional: the teammate's face
    engine::Ref<engine::Button> pressureButton, encourageButton, kickButton, overtimeButton;

    // Shared by every card: the panel a click opened last.
    static JamTeammateHoverPanel* CurrentOpenPanel() { return currentOpen_.get(); }
    // Hides whichever card's pop-up is on screen, pinned by a click or opened by hovering.
    static void HideShownPanel();
    // Writes the numbers of whichever card's pop-up is on screen again.
    static void RefreshShownPanel();

    void SetTeammateIndex(int index) { teammateIndex = index; }
    void ShowPanel();
    void HidePanel();
    void RefreshLabels();

    void Start() override;
    std::uint32_t PointerMask() const override {
        return engine::kPointerEnter | engine::kPointerExit | engine::kPointerClick;
    }
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

private:
    engine::Sequence OpenAfterDelay();

    engine::SequenceHandle pending_;
    static inline engine::Ref<JamTeammateHoverPanel> currentOpen_;
    static inline engine::Ref<JamTeammateHoverPanel> shown_;
};

}  // namespace Jam
