/*
 * Keeps the board's log as two parallel queues, one of line nodes and one of their texts, which
 * grow and shrink together. AddLog stamps a message with the local time, while RestoreLines
 * empties both queues and takes saved texts as they are. Both append through AddLine, which holds
 * the length limit.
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
    const engine::DateTime now = engine::LocalTime::Now();
    AddLine(fmt::format("[{:02}:{:02}:{:02}] {}", now.hour, now.minute, now.second, message));
    ScrollToBottom();
}

void JamLogManager::RestoreLines(const std::vector<std::string>& lines) {
    for (const engine::Ref<engine::Node>& line : lines_)
        if (engine::Node* n = line.get()) {
            n->SetActive(false);
            engine::Destroy(n);
        }
    lines_.clear();
    texts_.clear();
    if (!logContent || !lineTemplate) return;
    for (const std::string& line : lines) AddLine(line);
    ScrollToBottom();
}

void JamLogManager::AddLine(const std::string& text) {
    engine::Node* line = lineTemplate.Instantiate(logContent.get());
    if (!line) return;
    if (auto* label = line->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    lines_.emplace_back(line);
    texts_.push_back(text);
    // With a limit of 50, the 51st line pushes out the one at the front.
    while (static_cast<int>(lines_.size()) > maxMessages) {
        if (engine::Node* oldest = lines_.front().get()) {
            oldest->SetActive(false);
            engine::Destroy(oldest);
        }
        lines_.pop_front();
        texts_.pop_front();
    }
}

void JamLogManager::ScrollToBottom() {
    if (engine::ScrollView* scroll = scrollRect.get()) {
        // The layout is brought up to date first; otherwise position 0 would be the bottom of the
        // list as it stood before the new line.
        engine::LayoutRebuilder::RebuildNow(logContent.get());
        scroll->SetVerticalNormalizedPosition(0);
    }
}

}  // namespace Jam
