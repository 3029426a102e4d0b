#pragma once
// Draws one weighted random event, applies its effect to teammates, the player
// or a project attribute, and announces it. The list and its total weight are
// fixed when the manager is created.
#include <memory>
#include <string>
#include <vector>

#include "Jam/JamEventCatalog.h"
#include "Jam/JamEventData.h"
#include "Jam/JamNotifications.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamEventManager : public engine::Component, public engine::SingleInstance<JamEventManager> {
public:
    // Entries may be missing (null). Left empty by the configuration, the list
    // is loaded from `eventCatalogPath` when the manager is created ("" loads nothing).
    std::vector<std::shared_ptr<JamEventData>> allEvents;
    std::string eventCatalogPath{JamEventCatalog::kResourcePath};

    JamEventTriggeredEvent OnEventTriggered;

    // Sum of the weights of the drawable events, as computed at creation.
    int GetTotalWeight() const { return totalWeight_; }

    // What the last applied event drew: its amount, the teammates it acted on and the discipline.
    // The board's log tells it as it rolled, not as the range the event table gives.
    struct Outcome {
        int amount = 0;
        std::vector<std::shared_ptr<JamTeammateData>> teammates;
        JamAbilityType ability = JamAbilityType::Planning;
    };
    const Outcome& GetLastOutcome() const { return lastOutcome_; }

    bool TriggerRandomEvent();
    std::shared_ptr<JamEventData> PickRandomEvent() const;
    void ApplyEventEffect(const JamEventData& event);
    void RecalculateTotalWeight();

    void Awake() override;

private:
    static bool IsDrawable(const std::shared_ptr<JamEventData>& e) { return e && e->weight > 0; }

    int totalWeight_ = 0;
    Outcome lastOutcome_;
};

}  // namespace Jam
