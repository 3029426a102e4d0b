#pragma once
// The production board's scrolling log: timestamped lines, the oldest
// dropped beyond `maxMessages`, the list kept scrolled to its newest line.
#include <deque>
#include <string>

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

    void Awake() override { ClaimInstance(false); }

private:
    std::deque<engine::Ref<engine::Node>> lines_;
};

}  // namespace Jam
