#pragma once
// The story's configured event list, read from a content file: every trigger
// kind, required and blocking events, and the steps with their delays. An
// absent file or an empty list leaves the event manager its built-in table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/ContentFinding.h"
#include "story/GameEvent.h"

namespace engine {
class ContentJson;
}

class StoryEventList {
public:
    static constexpr const char* kPath = "Data/Story/StoryEvents";

    std::vector<std::shared_ptr<GameEvent>> events;  // in file order
    // Line of each event and of each of its steps, for the content checker.
    struct Lines {
        int event = 0;
        std::vector<int> steps;
        std::vector<int> requiredEvents;
        std::vector<int> blockingEvents;
    };
    std::vector<Lines> lines;  // parallel to events
    std::vector<engine::ContentFinding> findings;
    bool missing = false;  // no file at all

    // Reads <resource root>/<path>.json.
    static StoryEventList Load(std::string_view path = kPath);
    static StoryEventList Read(engine::ContentJson& doc);
    void LogFindings() const;
};
