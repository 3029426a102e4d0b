/*
 * Scrolls the view on the same object to normalized position 0, its bottom.
 */
#include "shell/ScrollToBottom.h"

#include "platform/core/Node.h"
#include "platform/ui/ScrollView.h"

void ScrollToBottom::Start() {
    if (auto* view = GetComponent<engine::ScrollView>()) view->SetVerticalNormalizedPosition(0);
}
