/*
 * Draws one event with a chance proportional to its weight, applies it to the team, the project or
 * the player, and then tells the listeners. Awake fills the list and computes the total weight
 * that the draw relies on, so a later change to the list or to a weight calls for
 * RecalculateTotalWeight. Applying an event runs in three steps: choose the targets, roll one
 * amount, then change the values. The roll is kept as the last outcome for listeners to read.
 */
#include "Jam/JamEventManager.h"

#include <algorithm>
#include <climits>

#include "Jam/JamAbilityGenerator.h"
#include "Jam/JamConfigLoader.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamTeamManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using engine::Log;

namespace Jam {

void JamEventManager::Awake() {
    // An instance that cannot claim the single slot stops here, with no events loaded and a total
    // weight of 0.
    if (!ClaimInstance(false)) return;
    // A list filled beforehand wins over the catalogue. If loading fails the list stays empty, and
    // each trigger then returns false.
    if (allEvents.empty() && !eventCatalogPath.empty()) {
        auto catalog = JamConfigLoader::LoadShared<JamEventCatalog>(eventCatalogPath);
        if (catalog)
            allEvents = catalog.value()->SharedEvents();
        else
            Log::Error("Jam events could not be loaded: " + catalog.error());
    }
    RecalculateTotalWeight();
    Log::Info("JamEventManager awake.");
}

void JamEventManager::RecalculateTotalWeight() {
    long long sum = 0;
    for (const auto& e : allEvents)
        if (IsDrawable(e)) sum += e->weight;
    // Summed in 64 bits and capped, because the draw takes an int bound.
    totalWeight_ = static_cast<int>(std::min<long long>(sum, INT_MAX));
    Log::Info("Total event weight: {0}", totalWeight_);
}

std::shared_ptr<JamEventData> JamEventManager::PickRandomEvent() const {
    if (allEvents.empty() || totalWeight_ <= 0) {
        Log::Warning("No events available to trigger.");
        return nullptr;
    }
    // The upper bound is excluded. With weights 3, 0 and 2 the total is 5 and r runs from 0 to 4:
    // 0 to 2 pick the first event, 3 and 4 the third, and the second is skipped.
    const int r = engine::Random::Range(0, totalWeight_);
    long long running = 0;
    for (const auto& e : allEvents) {
        if (!IsDrawable(e)) continue;
        running += e->weight;
        if (r < running) return e;
    }
    // Weights changed since the total was computed: the first drawable event, if any.
    for (const auto& e : allEvents)
        if (IsDrawable(e)) return e;
    return nullptr;
}

bool JamEventManager::TriggerRandomEvent() {
    const std::shared_ptr<JamEventData> event = PickRandomEvent();
    if (!event) {
        Log::Info("No event triggered.");
        return false;
    }
    Log::Info("Event triggered: " + event->eventName);
    ApplyEventEffect(*event);
    // Invoked after the effect, so listeners see the changed values and GetLastOutcome already
    // describes this event.
    OnEventTriggered.Invoke(*event);
    return true;
}

void JamEventManager::ApplyEventEffect(const JamEventData& event) {
    JamTeamManager* team = JamTeamManager::Instance();
    std::vector<std::shared_ptr<JamTeammateData>> targets;
    // Stays Planning unless the target type selects a discipline below.
    JamAbilityType ability = JamAbilityType::Planning;
    switch (event.targetType) {
        case JamEventTargetType::RandomTeammate:
            if (team && team->GetTeamCount() > 0)
                targets.push_back(
                    team->GetAllTeammates()[static_cast<std::size_t>(engine::Random::Range(0, team->GetTeamCount()))]);
            break;
        case JamEventTargetType::AllTeammates:
            // Copies the list of shared pointers, so the effects still change the team's own
            // records.
            if (team) targets = team->GetAllTeammates();
            break;
        case JamEventTargetType::RandomAttribute:
            ability = static_cast<JamAbilityType>(engine::Random::Range(0, kJamAbilityTypeCount));
            break;
        case JamEventTargetType::SpecificAttribute:
            ability = event.specificAttribute;
            break;
        case JamEventTargetType::Player:
        case JamEventTargetType::None:
            break;
    }

    // Rolled once, so all targets of the event get the same amount.
    const int d = JamAbilityGenerator::DrawInclusive(event.valueRange);
    // Stored before the effect runs, so it holds the rolled amount, not the change left after
    // clamping.
    lastOutcome_ = Outcome{d, targets, ability};

    switch (event.effectType) {
        case JamEventEffectType::MoodChange:
            for (const auto& t : targets) {
                // Added in 64 bits so that a huge amount cannot overflow before the clamp to 0..9:
                // mood 8 with +3 becomes 9.
                t->mood = static_cast<int>(std::clamp<long long>(static_cast<long long>(t->mood) + d, 0, 9));
                Log::Info("Event: {0} mood changed by {1}, now {2}", t->name, d, t->mood);
            }
            break;
        case JamEventEffectType::EfficiencyChange:
            for (const auto& t : targets) {
                t->efficiency =
                    static_cast<int>(std::clamp<long long>(static_cast<long long>(t->efficiency) + d, 0, 9));
                Log::Info("Event: {0} efficiency changed by {1}, now {2}", t->name, d, t->efficiency);
            }
            break;
        case JamEventEffectType::ForceRest: {
            if (targets.empty() || !team) break;
            const auto& all = team->GetAllTeammates();
            // SetTeammateArea takes a position, so the teammate is found again by pointer.
            const auto it = std::find(all.begin(), all.end(), targets.front());
            if (it == all.end()) break;
            const std::string name = targets.front()->name;
            team->SetTeammateArea(static_cast<int>(it - all.begin()), JamTeammateArea::Rest);
            Log::Info("Event: " + name + " forced to rest area.");
            break;
        }
        case JamEventEffectType::AttributeDecrease: {
            JamProjectManager* project = JamProjectManager::Instance();
            if (!project) break;
            const int old = project->GetAttribute(ability);
            // A positive roll lowers the attribute: 2 is passed on as -2. INT_MIN has no positive
            // int counterpart, so INT_MAX stands in for it.
            project->AddAttribute(ability, d == INT_MIN ? INT_MAX : -d);
            Log::Info("Event: {0} decreased by {1}, from {2} to {3}", ToString(ability), d, old,
                      std::max(0LL, static_cast<long long>(old) - d));
            break;
        }
        case JamEventEffectType::PlayerEfficiencyChange: {
            JamPlayerManager* player = JamPlayerManager::Instance();
            if (!player) break;
            const int old = player->GetCurrentEfficiency();
            player->ModifyEfficiency(d);
            // The new value shown is worked out from the old one, not read back from the player.
            Log::Info("Event: Player efficiency changed by {0}, from {1} to {2}", d, old,
                      std::clamp<long long>(static_cast<long long>(old) + d, 0, 9));
            break;
        }
        case JamEventEffectType::Nothing:
            break;
    }
}

}  // namespace Jam
