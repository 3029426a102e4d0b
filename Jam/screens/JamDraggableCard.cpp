/*
 * Lets a teammate's card be dragged over the production board and shows its numbers and an
 * optional note. Beginning a drag saves the card's parent, position among siblings and rectangle,
 * then lifts it onto the canvas. While it moves, the board is told the pointer position, and on
 * release the board takes over. Only when there is no board does the card put itself back.
 */
#include "Jam/screens/JamDraggableCard.h"

#include <string>

#include "Jam/screens/JamProductionUIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

using engine::Log;

namespace Jam {

void JamDraggableCard::Awake() {
    if (!cardImage) cardImage = GetComponent<engine::Image>();
    if (!cardImage) {
        // An invisible picture so that the card can be grabbed.
        engine::Image* image = node()->AddComponent<engine::Image>();
        image->color = engine::Color{1, 1, 1, 0.01f};
        cardImage = image;
    }
    group_ = GetComponent<engine::OpacityGroup>();
    if (!group_) group_ = node()->AddComponent<engine::OpacityGroup>();
    // Read after the fallback picture is made, so the end of a drag restores whichever colour the
    // card really started with.
    if (const engine::Image* image = cardImage.get()) originalColor_ = image->color;
    surface_ = engine::UiLayout::CanvasOf(node());
    // A card outside any canvas falls back to the first one found in the current scene.
    if (!surface_)
        if (engine::World* w = engine::World::Current())
            if (auto* c = w->SceneRoot()->GetComponentInChildren<engine::Canvas>()) surface_ = c;
    if (!surface_) Log::Error("JamDraggableCard: no Canvas found, the card cannot be dragged.");
}

void JamDraggableCard::UpdateDisplay(int efficiency, int mood) {
    if (efficiencyText) efficiencyText->SetText(std::to_string(efficiency));
    if (moodText) moodText->SetText(std::to_string(mood));
}

void JamDraggableCard::SetNote(const std::string& note, bool warning) {
    engine::Text* label = noteText.get();
    if (!label) return;
    // Measured once, before the first note changes the size; a negative value means not measured
    // yet. With a plain height of 100 and a noteHeight of 20, repeated notes give 120 each time,
    // never 140, and an empty note returns to 100.
    if (plainHeight_ < 0) plainHeight_ = node()->rect.sizeDelta.y;
    label->SetText(note);
    label->color = warning ? warningColor : noteColor;
    const bool shown = !note.empty();
    if (label->node()->activeSelf() != shown) label->node()->SetActive(shown);
    const float height = plainHeight_ + (shown ? noteHeight : 0.0f);
    // Layout is marked dirty only on a real change, so setting a similar note repeatedly costs no
    // new layout.
    if (node()->rect.sizeDelta.y != height) {
        node()->rect.sizeDelta.y = height;
        node()->MarkLayoutDirty();
    }
}

void JamDraggableCard::OnBeginDrag(const engine::PointerEventData&) {
    engine::Canvas* surface = surface_.get();
    if (!surface) {
        Log::Error("JamDraggableCard: no Canvas, drag ignored.");
        return;
    }
    // Set only once a canvas is known, so OnDrag and OnEndDrag ignore a drag that was refused
    // above.
    dragging_ = true;
    // Must be saved before the reparenting below overwrites all three.
    originalParent_ = node()->parent();
    originalIndex_ = node()->GetSiblingIndex();
    originalRect_ = node()->rect;
    engine::UiLayout::SetParentKeepScreenRect(node(), surface->node());
    node()->SetAsLastSibling();
    if (JamProductionUIManager* board = JamProductionUIManager::Instance()) board->OnBeginDragCard(this);
    if (cardImage) cardImage->color = dragColor;
    if (group_) {
        group_->alpha = 0.8f;
        // Otherwise the card would lie under the pointer and catch the raycasts meant for what is
        // beneath it.
        group_->blocksRaycasts = false;
    }
}

void JamDraggableCard::OnDrag(const engine::PointerEventData& e) {
    if (!dragging_) return;
    node()->rect.anchoredPosition = engine::UiLayout::ScreenToAnchoredPosition(node(), e.position);
    if (JamProductionUIManager* board = JamProductionUIManager::Instance()) board->OnDragCard(this, e.position);
}

void JamDraggableCard::OnEndDrag(const engine::PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    if (cardImage) cardImage->color = originalColor_;
    if (group_) {
        group_->alpha = 1;
        group_->blocksRaycasts = true;
    }
    if (JamProductionUIManager* board = JamProductionUIManager::Instance()) {
        // From here the board decides where the card goes, so the saved place is not restored.
        board->OnEndDragCard(this, e.position);
        return;
    }
    if (engine::Node* parent = originalParent_.get()) {
        node()->SetParent(parent, originalIndex_);
        // Restored after the reparenting, because dragging rewrote the anchored position. If the
        // old parent is gone, the card stays on the canvas.
        node()->rect = originalRect_;
    }
}

}  // namespace Jam
