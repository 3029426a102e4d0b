#pragma once
// Plays one ending: its moment, then the title card; a click (or Enter or
// Space) during the moment skips to the card, and on the card, once its
// lines are in, goes on to act 2.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "scenes/EndingContent.h"

namespace engine {
class Text;
class OpacityGroup;
}  // namespace engine

namespace scenes {

class EndingStage : public engine::Component {
public:
    enum class Kind { Virus, Midnight };
    Kind kind = Kind::Midnight;
    EndingContent content;
    std::string nextScene = "SecondAct";

    engine::Ref<engine::Node> moment;  // the moment's nodes, hidden when the card comes
    engine::Ref<engine::Node> card;
    engine::Ref<engine::OpacityGroup> cardFade;
    engine::Ref<engine::Node> cardLines;  // the recap's lines go here
    engine::Ref<engine::Text> continueHint;

    enum class Phase { Moment, Card, CardReady, Leaving };
    Phase phase() const { return phase_; }
    // The recap lines on the card, in order (for tests and the checker's eye).
    const std::vector<std::string>& RecapShown() const { return recap_; }

    // The full-screen button: skip the moment, or leave the card.
    void Click();

    void Start() override;
    void Update() override;

private:
    engine::Sequence PlayVirus();
    engine::Sequence PlayMidnight();
    engine::Sequence ShowCard();
    void SkipToCard();
    void Leave();
    void Play(const char* sound);

    Phase phase_ = Phase::Moment;
    std::vector<std::string> recap_;
    engine::SequenceHandle running_{};
    float hintClock_ = 0;
};

}  // namespace scenes
