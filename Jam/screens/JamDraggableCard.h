#pragma once
// A teammate's card on the production board: dragged between the columns
// (the board decides where it lands), showing efficiency and mood.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamDraggableCard : public engine::Component {
public:
    engine::Ref<engine::Image> cardImage;
    engine::Ref<engine::Text> efficiencyText;
    engine::Ref<engine::Text> moodText;
    // Optional: a line under the numbers, shown only when it has something to say (what a drag would
    // add, or why the teammate leaves at this round's end). The card grows by `noteHeight` for it.
    engine::Ref<engine::Text> noteText;
    float noteHeight = 26;
    engine::Color noteColor{0.25f, 0.3f, 0.45f, 1};
    engine::Color warningColor{0.8f, 0.2f, 0.2f, 1};
    engine::Color dragColor{0.8f, 0.8f, 0.8f, 1};
    // -1 until a teammate is assigned.
    int TeammateIndex = -1;

    void UpdateDisplay(int efficiency, int mood);
    void SetNote(const std::string& note, bool warning);

    void Awake() override;
    // Names just the three drag events handled below; a new pointer handler needs its flag added
    // here.
    std::uint32_t PointerMask() const override {
        return engine::kPointerBeginDrag | engine::kPointerDrag | engine::kPointerEndDrag;
    }
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

private:
    engine::Ref<engine::OpacityGroup> group_;
    engine::Ref<engine::Canvas> surface_;
    engine::Color originalColor_ = engine::Color::White();
    engine::Ref<engine::Node> originalParent_;
    int originalIndex_ = -1;
    engine::RectTransform originalRect_;
    bool dragging_ = false;
    float plainHeight_ = -1;
};

}  // namespace Jam
