/*
 * Declares the card's display references and the state of one drag, which starts in OnBeginDrag
 * and ends in OnEndDrag.
 */
#pragma once
// A teammate's card on the production board: dragged between the columns
// (the board decides where it lands), showing efficiency and mood.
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
    engine::Color dragColor{0.8f, 0.8f, 0.8f, 1};
    // -1 until a teammate is assigned.
    int TeammateIndex = -1;

    void UpdateDisplay(int efficiency, int mood);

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
    // The card's home, saved at the start of a drag and used to put it back when no board exists.
    engine::Ref<engine::Node> originalParent_;
    int originalIndex_ = -1;
    engine::RectTransform originalRect_;
    // True only between an accepted OnBeginDrag and its OnEndDrag.
    bool dragging_ = false;
};

}  // namespace Jam
