#pragma once
// Owns the project: the five attributes, direction, engine, targets and the
// shop currency. Every change of an attribute goes through AddAttribute and is
// announced; once per production round the team's work becomes attribute points.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Jam/JamAbilityType.h"
#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEngineType.h"
#include "Jam/JamGameDirection.h"
#include "Jam/JamNotifications.h"
#include "Jam/JamProjectData.h"
#include "Jam/JamTargetRequirement.h"
#include "Jam/JamTargetTable.h"
#include "Jam/JamTeammateArea.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Jam {

class JamProjectManager : public engine::Component, public engine::SingleInstance<JamProjectManager> {
public:
    // Created when the manager is created, unless configured.
    std::shared_ptr<JamProjectData> projectData;

    // Row 0 is for a team of 2 teammates, row 1 for 3, and so on. Left empty by
    // the configuration, it is loaded from `targetTablePath` when the manager is
    // created ("" loads nothing).
    std::vector<JamTargetRequirement> targetRequirements;
    std::string targetTablePath{JamTargetTable::kResourcePath};

    // Currency each round pays. Left negative by the configuration, it is read
    // from the economy table at `economyConfigPath` when the manager is created.
    static constexpr int kDefaultCurrencyPerRound = 2;
    int currencyPerRound = -1;
    std::string economyConfigPath{JamEconomyConfig::kResourcePath};

    JamAttributeChangedEvent OnAttributeChanged;

    // Directions the preparation screen offers: the rows of the direction table at
    // `directionConfigPath` when the manager is created, or the built-in five
    // without one ("" loads nothing).
    std::vector<JamGameDirection> availableDirections;
    std::string directionConfigPath{JamDirectionConfig::kResourcePath};

    void AddAttribute(JamAbilityType ability, int value);
    void AddRoundProduction();
    // What one teammate adds at a round end where it stands, from its state after the team's round-end
    // update: `points` to its area's attribute at effective efficiency `efficiency`. Nothing outside a work area.
    struct Contribution {
        int points = 0;
        int efficiency = 0;
    };
    Contribution ContributionOf(const JamTeammateData& t) const;
    void AddCurrencyPerRound();
    bool SpendCurrency(int amount);

    int GetCurrency() const { return projectData->currency; }
    int GetAttribute(JamAbilityType ability) const { return projectData->GetAttribute(ability); }
    const JamAbilityArray& GetAllAttributes() const { return projectData->attributes; }
    int GetTotalAttribute() const;

    void SetDirection(const JamGameDirection& direction);
    const JamGameDirection& GetCurrentDirection() const { return projectData->selectedDirection; }
    void SetEngine(JamEngineType engine);
    JamEngineType GetCurrentEngine() const { return projectData->selectedEngine; }
    // `count` different directions in random order: one offer never shows a direction twice.
    std::vector<JamGameDirection> GetRandomDirections(int count) const;

    void CalculateTargets(int teamCount);
    // A team grown in production raises the targets to its own row, each where that is higher: they never
    // fall, and they are never those of a smaller team than the one that made the game.
    void RaiseTargetsFor(int teamCount);
    // Single pass, total pass, single excellent, total excellent.
    std::tuple<int, int, int, int> GetTargets() const;
    bool IsPass() const;
    bool IsExcellent() const;

    static int GetEngineBonus(JamEngineType engine, std::string_view dimension);
    static bool IsWorkArea(JamTeammateArea area);
    static int AreaToAbility(JamTeammateArea area);

    std::shared_ptr<JamProjectData> GetSaveData() const { return projectData; }
    // Null (a record missing from a save) is refused and keeps the current record.
    void LoadSaveData(const JamProjectData* data);

    void Awake() override;

private:
    bool Meets(int singleTarget, int totalTarget) const;
};

}  // namespace Jam
