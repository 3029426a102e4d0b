/*
 * Appends a timestamped line built from the template, trims the oldest lines and scrolls to the
 * end.
 */
#include "Jam/screens/JamLogManager.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/LocalTime.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

namespace Jam {

void JamLogManager::AddLog(const std::string& message) {
    if (!logContent || !lineTemplate) {
        engine::Log::Warning("Log UI not fully assigned. Message: " + message);
        return;
    }
    engine::Node* line = lineTemplate.Instantiate(logContent.get());
    if (!line) return;
    const engine::DateTime now = engine::LocalTime::Now();
    if (auto* text = line->GetComponentInChildren<engine::Text>(true))
        text->SetText(fmt::format("[{:02}:{:02}:{:02}] {}", now.hour, now.minute, now.second, message));
    lines_.emplace_back(line);
    while (static_cast<int>(lines_.size()) > maxMessages) {
        if (engine::Node* oldest = lines_.front().get()) {
            // Hidden before it is destroyed, so that it takes no room in the layout rebuilt below.
            oldest->SetActive(false);
            engine::Destroy(oldest);
        }
        lines_.pop_front();
    }
    if (engine::ScrollView* scroll = scrollRect.get()) {
        // The rebuild comes first so that position 0, the bottom of the list, already takes the
        // new line into account.
        engine::LayoutRebuilder::RebuildNow(logContent.get());
        scroll->SetVerticalNormalizedPosition(0);
    }
}

}  // namespace Jam
