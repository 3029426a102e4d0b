/*
 * Keeps the jam entry's attributes, direction, engine, targets and currency, and judges whether
 * the entry passes or is excellent. Points arrive through AddAttribute for single gains, such as
 * the captain's work, and through AddRoundProduction for the whole team. Both store into
 * projectData and then notify OnAttributeChanged. Awake prepares the directions, target rows and
 * round income; targets are then set from the team size, and Meets compares the key attribute and
 * the total with them.
 */
#include "Jam/JamProjectManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDrawDistinct.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using engine::Log;

namespace Jam {

namespace {

// Sums and products here are formed in 64 bits and narrowed through this, so extreme saved values
// stop at the int limits instead of overflowing.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Leaves the icon at its default; icons come with the rows of the direction table.
JamGameDirection BuiltInDirection(const char* dimension, const char* genre, JamAbilityType key) {
    JamGameDirection d;
    d.dimension = dimension;
    d.genre = genre;
    d.keyAbility = key;
    return d;
}

}  // namespace

void JamProjectManager::Awake() {
    if (!ClaimInstance(false)) return;
    if (!projectData) projectData = std::make_shared<JamProjectData>();
    // Set before the table is tried, so that a failed load or an empty table still leaves
    // directions to offer. An empty table keeps these five without an error.
    availableDirections = {BuiltInDirection("2D", "剧情", JamAbilityType::Planning),
                           BuiltInDirection("2D", "音乐", JamAbilityType::Music),
                           BuiltInDirection("2D", "射击", JamAbilityType::Programming),
                           BuiltInDirection("3D", "射击", JamAbilityType::Programming),
                           BuiltInDirection("2D", "解谜", JamAbilityType::Art)};
    if (!directionConfigPath.empty()) {
        auto table = JamConfigLoader::LoadShared<JamDirectionConfig>(directionConfigPath);
        if (table && !table.value()->directions.empty()) {
            availableDirections.clear();
            for (const auto& row : table.value()->directions)
                availableDirections.push_back(JamGameDirection{row.dimension, row.genre, row.keyAbility, row.icon});
        } else if (!table) {
            Log::Error("Directions could not be loaded, offering the built-in five: " + table.error());
        }
    }
    // Rows configured beforehand win over the table. If loading fails the list stays empty, and
    // CalculateTargets then refuses to set targets.
    if (targetRequirements.empty() && !targetTablePath.empty()) {
        auto table = JamConfigLoader::LoadShared<JamTargetTable>(targetTablePath);
        if (table)
            targetRequirements = table.value()->rows;
        else
            Log::Error("Target requirements could not be loaded: " + table.error());
    }
    // A negative value means the income is not set yet. A configured 0 or more is kept, otherwise
    // the economy file decides, and the default below steps in if the value is still negative.
    if (currencyPerRound < 0 && !economyConfigPath.empty()) {
        auto economy = JamEconomyConfig::Shared(economyConfigPath);
        if (economy)
            currencyPerRound = economy.value()->currencyPerRound;
        else
            Log::Error("Jam economy could not be loaded: " + economy.error());
    }
    if (currencyPerRound < 0) currencyPerRound = kDefaultCurrencyPerRound;
    Log::Info("JamProjectManager awake.");
}

void JamProjectManager::AddAttribute(JamAbilityType ability, int value) {
    if (!IsValidJamAbilityType(static_cast<int>(ability))) {
        Log::Error("AddAttribute: {0} is not an ability.", ToString(ability));
        return;
    }
    // Attributes never go below 0 here: 5 changed by -8 becomes 0, and listeners receive that
    // stored value rather than the requested change.
    const int now = std::max(0, ClampToInt(static_cast<long long>(projectData->GetAttribute(ability)) + value));
    projectData->SetAttribute(ability, now);
    OnAttributeChanged.Invoke(ability, now);
    Log::Info("Attribute {0} changed by {1}, now {2}", ToString(ability), value, now);
}

// Computes a teammate's round output without changing anything. For efficiency 5, a temporary
// bonus of 1, Godot on a 2D entry (+1) and a captain above 2 in the discipline (+1), the sum is 8.
// A multiplier of 1.5 makes it 12, and an ability of 3 gives 36 points.
JamProjectManager::Contribution JamProjectManager::ContributionOf(const JamTeammateData& t) const {
    const int a = JamRules::AreaToAbility(t.currentArea);
    // An area that maps to no ability produces nothing.
    if (a < 0) return {};
    const auto ability = static_cast<JamAbilityType>(a);
    const JamPlayerManager* player = JamPlayerManager::Instance();
    const int engineBonus = GetEngineBonus(projectData->selectedEngine, projectData->selectedDirection.dimension);
    // The captain's bonus is a flat 1 from ability 3 upward, and it is left out while there is no
    // player manager.
    const long long e = static_cast<long long>(t.efficiency) + t.tempEfficiencyBonus + engineBonus +
                        (player && player->GetAbility(ability) > 2 ? 1 : 0);
    // Single precision and halves to even, as the effective efficiency has always been rounded.
    float scaled = std::nearbyint(projectData->wrapUpEfficiencyMultiplier * static_cast<float>(e));
    if (!(scaled > 0.0f)) scaled = 0.0f;  // negative, or not a number
    Contribution c;
    // The bound is 2 to the power 31, the first float beyond the int range; converting it or
    // anything larger to int would be undefined.
    c.efficiency = scaled >= 2147483648.0f ? INT_MAX : static_cast<int>(scaled);
    c.points = ClampToInt(static_cast<long long>(c.efficiency) * t.GetAbility(ability));
    return c;
}

void JamProjectManager::AddRoundProduction() {
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!team) {
        Log::Error("JamTeamManager.Instance not found!");
        return;
    }
    for (const auto& t : team->GetAllTeammates()) {
        const int a = JamRules::AreaToAbility(t->currentArea);
        if (a < 0) continue;
        const auto ability = static_cast<JamAbilityType>(a);
        const Contribution c = ContributionOf(*t);
        // Written directly instead of through AddAttribute, so listeners are not called while part
        // of the team is still uncounted. The contribution does not depend on the attributes, so
        // points added for one teammate do not alter the next one's.
        projectData->SetAttribute(
            ability, std::max(0, ClampToInt(static_cast<long long>(projectData->GetAttribute(ability)) + c.points)));
        Log::Info("Teammate {0} contributed {1} to {2} (ability={3}, eff={4})", t->name, c.points, ToString(ability),
                  t->GetAbility(ability), c.efficiency);
    }
    // Raised for all disciplines, including unchanged ones, once the whole team is counted; a
    // listener that reads the project sees the final totals of the round.
    for (int a = 0; a < kJamAbilityTypeCount; ++a) {
        const auto ability = static_cast<JamAbilityType>(a);
        OnAttributeChanged.Invoke(ability, projectData->GetAttribute(ability));
    }
}

void JamProjectManager::AddCurrencyPerRound() {
    // A negative income counts as 0, so ending a round cannot take currency away.
    const int income = std::max(0, currencyPerRound);
    projectData->currency = ClampToInt(static_cast<long long>(projectData->currency) + income);
    Log::Info("Currency increased by {0}, now {1}", income, projectData->currency);
}

bool JamProjectManager::SpendCurrency(int amount) {
    // A balance equal to the price is enough: 30 pays for 30 and leaves 0. On refusal nothing is
    // deducted.
    if (projectData->currency < amount) return false;
    projectData->currency = ClampToInt(static_cast<long long>(projectData->currency) - amount);
    return true;
}

int JamProjectManager::GetTotalAttribute() const {
    // Summed afresh, because the cached totalAttributeValue is not refreshed when attributes
    // change here.
    return SumAbilities(projectData->attributes);
}

void JamProjectManager::SetDirection(const JamGameDirection& direction) {
    // The dimension feeds the engine bonus and the key ability feeds the verdict, so a change
    // affects later contributions and the next pass check; points already earned stay.
    projectData->selectedDirection = direction;
    Log::Info("Game direction set to: {0}", direction.ToString());
}

void JamProjectManager::SetEngine(JamEngineType engine) {
    projectData->selectedEngine = engine;
    Log::Info("Engine set to: {0}", ToString(engine));
}

std::vector<JamGameDirection> JamProjectManager::GetRandomDirections(int count) const {
    if (availableDirections.empty()) {
        Log::Error("No available directions defined!");
        return {};
    }
    return DrawDistinct(availableDirections, count);
}

void JamProjectManager::CalculateTargets(int teamCount) {
    if (targetRequirements.empty()) {
        Log::Error("Target requirements table is not set!");
        return;
    }
    // The first row belongs to a team of two, so a team of four reads index 2. A size outside the
    // table leaves the earlier targets in place.
    const long long index = static_cast<long long>(teamCount) - 2;
    if (index < 0 || index >= static_cast<long long>(targetRequirements.size())) {
        Log::Error("No target requirement defined for team count {0}", teamCount);
        return;
    }
    const JamTargetRequirement& row = targetRequirements[static_cast<std::size_t>(index)];
    projectData->targetSinglePass = row.singlePass;
    projectData->targetTotalPass = row.totalPass;
    projectData->targetSingleExcellent = row.singleExcellent;
    projectData->targetTotalExcellent = row.totalExcellent;
    Log::Info("Targets set: Pass {0}/{1}, Excellent {2}/{3}", row.singlePass, row.totalPass, row.singleExcellent,
              row.totalExcellent);
}

// Unlike CalculateTargets, this can only tighten the targets: each one becomes the larger of its
// present value and the row's. A present 20 against a row of 15 stays 20. A team size without a
// row is ignored silently.
void JamProjectManager::RaiseTargetsFor(int teamCount) {
    const long long index = static_cast<long long>(teamCount) - 2;
    if (index < 0 || index >= static_cast<long long>(targetRequirements.size())) return;
    const JamTargetRequirement& row = targetRequirements[static_cast<std::size_t>(index)];
    JamProjectData& p = *projectData;
    // A copy is needed because p refers to the live record; it serves to log only when a target
    // really moved.
    const JamTargetRequirement before{p.targetSinglePass, p.targetTotalPass, p.targetSingleExcellent,
                                      p.targetTotalExcellent};
    p.targetSinglePass = std::max(p.targetSinglePass, row.singlePass);
    p.targetTotalPass = std::max(p.targetTotalPass, row.totalPass);
    p.targetSingleExcellent = std::max(p.targetSingleExcellent, row.singleExcellent);
    p.targetTotalExcellent = std::max(p.targetTotalExcellent, row.totalExcellent);
    if (p.targetSinglePass != before.singlePass || p.targetTotalPass != before.totalPass ||
        p.targetSingleExcellent != before.singleExcellent || p.targetTotalExcellent != before.totalExcellent)
        Log::Info("Targets raised for a team of {0}: Pass {1}/{2}, Excellent {3}/{4}", teamCount, p.targetSinglePass,
                  p.targetTotalPass, p.targetSingleExcellent, p.targetTotalExcellent);
}

std::tuple<int, int, int, int> JamProjectManager::GetTargets() const {
    // Callers unpack by position: single pass, total pass, single excellent, total excellent.
    return {projectData->targetSinglePass, projectData->targetTotalPass, projectData->targetSingleExcellent,
            projectData->targetTotalExcellent};
}

bool JamProjectManager::Meets(int singleTarget, int totalTarget) const {
    const JamAbilityType key = projectData->selectedDirection.keyAbility;
    if (!IsValidJamAbilityType(static_cast<int>(key))) return false;
    // Both bounds are inclusive and both must hold. With targets 30 and 80, a key attribute of 30
    // and a total of 79 fail. Targets still at 0 are met by an entry without points, so they must
    // be set before a verdict is asked for.
    return projectData->GetAttribute(key) >= singleTarget && GetTotalAttribute() >= totalTarget;
}

bool JamProjectManager::IsPass() const {
    return Meets(projectData->targetSinglePass, projectData->targetTotalPass);
}

bool JamProjectManager::IsExcellent() const {
    return Meets(projectData->targetSingleExcellent, projectData->targetTotalExcellent);
}

int JamProjectManager::GetEngineBonus(JamEngineType engine, std::string_view dimension) {
    switch (engine) {
        case JamEngineType::Unity:
            return 0;
        case JamEngineType::Unreal:
            // The comparison is exact, so any text other than "3D", including an empty dimension,
            // costs Unreal a point; Godot treats "2D" the same way.
            return dimension == "3D" ? 1 : -1;
        case JamEngineType::Godot:
            return dimension == "2D" ? 1 : -1;
    }
    // Reached by an engine value outside the enumeration, which counts as neutral.
    return 0;
}

bool JamProjectManager::IsWorkArea(JamTeammateArea area) {
    return JamRules::IsWorkArea(area);
}

int JamProjectManager::AreaToAbility(JamTeammateArea area) {
    return JamRules::AreaToAbility(area);
}

void JamProjectManager::LoadSaveData(const JamProjectData* data) {
    if (!data) {
        Log::Error("JamProjectManager.LoadSaveData: data is null!");
        return;
    }
    // Installs a separate copy, so later play does not alter the caller's data. No attribute
    // notification is raised, so a listener that shows attributes has to read them again after a
    // load.
    projectData = std::make_shared<JamProjectData>(*data);
    Log::Info("JamProjectManager loaded.");
}

}  // namespace Jam
