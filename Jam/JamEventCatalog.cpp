/*
 * Loads the event list, checks it, and hands it out as shared records that many jams can hold at
 * once. The records are copies of the authored rows, made on first request and kept inside the
 * catalogue. Holders share ownership, so a record outlives the catalogue if a jam still uses it.
 */
#include "Jam/JamEventCatalog.h"

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"

namespace Jam {

std::vector<std::shared_ptr<JamEventData>> JamEventCatalog::SharedEvents() const {
    // Made once per catalogue: a jam only reads its events, so every jam of a process can hold the same records.
    if (shared_.size() != events.size()) {
        // Emptied first, since the loop appends; records already handed out stay alive through
        // their holders.
        shared_.clear();
        for (const JamEventData& e : events) shared_.push_back(std::make_shared<JamEventData>(e));
    }
    return shared_;
}

engine::Result<JamEventCatalog> JamEventCatalog::Load(std::string_view path) {
    JamEventCatalog catalog;
    if (engine::Status s = JamConfigLoader::Load(path, catalog); !s)
        return engine::Result<JamEventCatalog>::Fail(s.error());
    return engine::Result<JamEventCatalog>::Ok(std::move(catalog));
}

// Stops at the first bad row and names its index and key. The weight is not checked, because 0 or
// less is a legal way to keep an event from being drawn.
std::string JamEventCatalog::Validate() const {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const JamEventData& e = events[i];
        if (e.eventName.empty()) return fmt::format("events[{}].eventName: the name is empty", i);
        if (!IsValidJamEventTargetType(static_cast<int>(e.targetType)))
            return fmt::format("events[{}].targetType: {} is not a target type (0..5)", i,
                               static_cast<int>(e.targetType));
        if (!IsValidJamEventEffectType(static_cast<int>(e.effectType)))
            return fmt::format("events[{}].effectType: {} is not an effect type (0..5)", i,
                               static_cast<int>(e.effectType));
        if (!IsValidJamAbilityType(static_cast<int>(e.specificAttribute)))
            return fmt::format("events[{}].specificAttribute: {} is not an ability (0..4)", i,
                               static_cast<int>(e.specificAttribute));
        // Equal ends are accepted and give a fixed value: min 2 and max 2 always draw 2.
        if (e.valueRange.min > e.valueRange.max)
            return fmt::format("events[{}].valueRange: min {} is above max {}", i, e.valueRange.min, e.valueRange.max);
    }
    return {};
}

}  // namespace Jam
