#pragma once
// The catalogue of random jam events, authored as one configuration asset.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Jam/JamEventData.h"
#include "platform/core/Result.h"

namespace Jam {

class JamEventCatalog {
public:
    static constexpr std::string_view kResourcePath = "Jam/Configs/EventCatalog";

    std::vector<JamEventData> events;

    // The events as the shared records the event manager holds.
    std::vector<std::shared_ptr<JamEventData>> SharedEvents() const;

    static engine::Result<JamEventCatalog> Load(std::string_view path = kResourcePath);
    std::string Validate() const;

    template <class V>
    void Fields(V& v) {
        v("events", events);
    }

private:
    mutable std::vector<std::shared_ptr<JamEventData>> shared_;
};

}  // namespace Jam
