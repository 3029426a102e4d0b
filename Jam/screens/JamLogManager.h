#pragma once
// The production board's scrolling log: timestamped lines, the oldest
// dropped beyond `maxMessages`, the list kept scrolled to its newest line.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/ui/ScrollView.h"

namespace Jam {

class JamLogManager : public engine::Component, public engine::SingleInstance<JamLogManager> {
public:
    engine::Ref<engine::Node> logContent;
    // A line with a text label on it or below it.
    engine::Template lineTemplate;
    engine::Ref<engine::ScrollView> scrollRect;
    int maxMessages = 50;

    void AddLog(const std::string& message);
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The shown lines with their times, oldest first: what a jam save keeps.
    std::vector<std::string> GetLines() const { return {texts_.begin(), texts_.end()}; }
    // Replaces the list with saved lines, their times kept.
    void RestoreLines(const std::vector<std::string>& lines);

    void Awake() override { ClaimInstance(false); }

private:
    void AddLine(const std::string& text);
    void ScrollToBottom();

    std::deque<engine::Ref<engine::Node>> lines_;
    std::deque<std::string> texts_;
};

}  // namespace Jam
