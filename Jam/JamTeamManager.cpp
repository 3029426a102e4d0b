/*
 * Keeps the jam's teammates from the moment they are drawn until they leave. Candidates are
 * generated outside the team and count for nothing until AddTeammate accepts them; from then on
 * they are addressed by their position in the list, which shifts whenever someone before them
 * leaves. Areas and bonuses are set during the round, and at its end RoundEndStepOf works out each
 * teammate's next state while UpdateAllTeammatesAtRoundEnd writes it back and removes those who
 * go. Joining, leaving, pressure and encouragement also feed four running counts, which are reset
 * and restored separately from the team itself.
 */
#include "Jam/JamTeamManager.h"

#include <algorithm>

#include "Jam/JamAbilityGenerator.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTextConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using engine::Log;

namespace Jam {

// Names set by the configuration win; the text table only fills an empty list. An instance that
// fails to claim the single slot stops before loading anything.
void JamTeamManager::Awake() {
    if (!ClaimInstance(false)) return;
    if (teammateNames.empty()) teammateNames = JamTextConfig::Get().teammateNames;
    Log::Info("JamTeamManager awake.");
}

JamTeamManager::Teammate JamTeamManager::GenerateRandomTeammate() const {
    return Generate({});
}

JamTeamManager::Teammate JamTeamManager::Generate(const std::vector<Teammate>& alsoTaken) const {
    auto t = std::make_shared<JamTeammateData>();  // draws a built-in name
    // A name nobody in the team (or in the same batch of candidates) has yet. Most names are free, so a
    // few random picks find one; only a crowded list is searched whole.
    auto taken = [&](const std::string& n) {
        // Candidates of the same batch are not in the team yet, so both lists have to be searched.
        for (const auto* list : {&teammates_, &alsoTaken})
            for (const Teammate& other : *list)
                if (other && other->name == n) return true;
        return false;
    };
    const int count = static_cast<int>(teammateNames.size());
    bool named = false;
    // With 20 names and 5 taken, all eight picks fail about once in 65,000 draws. The count test
    // keeps an empty list from being indexed.
    for (int attempt = 0; attempt < 8 && count > 0 && !named; ++attempt) {
        const std::string& n = teammateNames[static_cast<std::size_t>(engine::Random::Range(0, count))];
        if (!taken(n)) {
            t->name = n;
            named = true;
        }
    }
    // If the list is empty or every name is taken, the name drawn by the constructor stays, and
    // that one is not checked against the team.
    if (!named) {
        std::vector<const std::string*> free;
        for (const std::string& n : teammateNames)
            if (!taken(n)) free.push_back(&n);
        if (!free.empty())
            t->name = *free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    }
    int total = 0;
    if (possibleTotalAbility.empty())
        Log::Error("GenerateRandomTeammate: possibleTotalAbility is empty, using a total of 0.");
    else
        total = possibleTotalAbility[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(possibleTotalAbility.size())))];
    t->abilities = JamAbilityGenerator::Split(total, kJamAbilityTypeCount, kTeammateAbilityMaximum);
    t->efficiency = JamAbilityGenerator::DrawInclusive(efficiencyRange);
    t->mood = JamAbilityGenerator::DrawInclusive(moodRange);
    t->isMultipotentialite = engine::Random::Value() < multipotentialiteChance;
    t->currentArea = JamTeammateArea::None;
    t->consecutiveWorkCount = 0;
    t->consecutiveRestCount = 0;
    t->tempEfficiencyBonus = 0;
    // The profession's number doubles as the index of its ability. The extra point comes after the
    // split, on top of the drawn total: 4 becomes 5, while 9 stays 9.
    const int profession = engine::Random::Range(0, kJamProfessionTypeCount);
    t->profession = static_cast<JamProfessionType>(profession);
    int& ability = t->abilities[static_cast<std::size_t>(profession)];
    ability = std::min(ability + 1, 9);
    return t;
}

// Passing the growing batch back in keeps its names apart while free ones last. Nobody joins the
// team here, and a count of zero or less gives an empty batch.
std::vector<JamTeamManager::Teammate> JamTeamManager::GenerateTeammateBatch(int count) const {
    std::vector<Teammate> batch;
    for (int i = 0; i < count; ++i) batch.push_back(Generate(batch));
    return batch;
}

// A refusal changes nothing and returns false. Management is itself the limit: at management 4 a
// fourth teammate is accepted and a fifth refused. Without a player manager only the fixed maximum
// applies. In production the targets are raised before the event goes out, so listeners already
// see the new ones.
bool JamTeamManager::AddTeammate(Teammate teammate) {
    if (!teammate) {
        Log::Error("AddTeammate: teammate is null!");
        return false;
    }
    if (GetTeamCount() >= kMaxTeamSize) {
        Log::Warning("Cannot add teammate: team is full (max 9).");
        return false;
    }
    if (const JamPlayerManager* player = JamPlayerManager::Instance();
        player && GetTeamCount() >= player->GetManagement()) {
        Log::Warning("Cannot add teammate: team size already equals management ({0}).", player->GetManagement());
        return false;
    }
    teammates_.push_back(std::move(teammate));
    ++totalRecruitedCount_;
    // Recruiting after the targets were set: a bigger team answers to its own, higher targets.
    if (const JamGameStateManager* state = JamGameStateManager::Instance();
        state && state->GetCurrentPhase() == JamGamePhase::Production)
        if (JamProjectManager* project = JamProjectManager::Instance()) project->RaiseTargetsFor(GetTeamCount());
    OnTeamChanged.Invoke("add", GetTeamCount() - 1);
    Log::Info("Teammate added. Current team size: {0}", GetTeamCount());
    return true;
}

// The event carries the position the teammate had. By then the list has closed up, so that index
// now belongs to the next teammate or lies past the end.
void JamTeamManager::RemoveTeammate(int index) {
    if (index < 0 || index >= GetTeamCount()) {
        Log::Error("RemoveTeammate: index {0} out of range.", index);
        return;
    }
    teammates_.erase(teammates_.begin() + index);
    ++totalLeftCount_;
    OnTeamChanged.Invoke("remove", index);
    Log::Info("Teammate removed at index {0}. Current team size: {1}", index, GetTeamCount());
}

bool JamTeamManager::CheckIndex(int index) const {
    if (index >= 0 && index < GetTeamCount()) return true;
    Log::Error("Invalid teammate index: {0}", index);
    return false;
}

// The removal comes first, so the mood loss falls only on those who stay. A mood pushed to 0
// removes nobody here; the next round end decides, after adding that round's change.
bool JamTeamManager::KickTeammate(int index) {
    if (!CheckIndex(index)) return false;
    RemoveTeammate(index);
    // The others saw it: a dismissal costs everyone who stays a little heart. Without a price, firing
    // whoever tires and hiring someone fresh would beat looking after the team.
    for (const Teammate& t : teammates_) t->mood = std::max(0, t->mood - dismissalMoodLoss);
    return true;
}

// True only from the last preparation round on, with the team already at its smallest size or
// below. It is a query that KickTeammate does not consult, so a caller who needs the answer asks
// beforehand.
bool JamTeamManager::RemovalStrandsTheJam() const {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    return state && state->GetCurrentPhase() == JamGamePhase::Preparation &&
           state->GetCurrentRound() >= state->preparationTotalRounds && GetTeamCount() <= kSmallestTeam;
}

// At efficiency 9 the value stays put, but the press is still counted and announced.
bool JamTeamManager::PressureTeammate(int index) {
    if (!CheckIndex(index)) return false;
    JamTeammateData& t = *teammates_[static_cast<std::size_t>(index)];
    t.efficiency = std::min(t.efficiency + 1, 9);
    ++pressureCount_;
    OnTeamChanged.Invoke("update", index);
    Log::Info("Pressure on {0}: mood={1}, efficiency={2}", t.name, t.mood, t.efficiency);
    return true;
}

bool JamTeamManager::EncourageTeammate(int index) {
    if (!CheckIndex(index)) return false;
    JamTeammateData& t = *teammates_[static_cast<std::size_t>(index)];
    t.mood = std::min(t.mood + 1, 9);
    ++encourageCount_;
    OnTeamChanged.Invoke("update", index);
    Log::Info("Encourage {0}: mood={1}", t.name, t.mood);
    return true;
}

void JamTeamManager::SetTeammateArea(int index, JamTeammateArea area) {
    if (!CheckIndex(index)) return;
    JamTeammateData& t = *teammates_[static_cast<std::size_t>(index)];
    // Streaks belong to one area: moving between two work areas also starts again from 0 and drops
    // the streak bonus. Setting the same area again keeps them.
    if (t.currentArea != area) {
        t.consecutiveWorkCount = 0;
        t.consecutiveRestCount = 0;
        t.tempEfficiencyBonus = 0;
    }
    t.currentArea = area;
    OnTeamChanged.Invoke("update", index);
    UpdateAllTeammatesExtraBonus();
}

// The result shares the team's own records, so changing one changes the teammate.
std::vector<JamTeamManager::Teammate> JamTeamManager::GetTeammatesAtArea(JamTeammateArea area) const {
    std::vector<Teammate> result;
    for (const Teammate& t : teammates_)
        if (t->currentArea == area) result.push_back(t);
    return result;
}

// Rebuilt from 0 each time, so repeated calls do not add up; the result is 0, 1 or 2. It is
// stored, so a later change in the player's ability needs another call to show.
void JamTeamManager::UpdateAllTeammatesExtraBonus() {
    const JamPlayerManager* player = JamPlayerManager::Instance();
    for (const Teammate& t : teammates_) {
        const int ability = JamRules::AreaToAbility(t->currentArea);
        int bonus = 0;
        // Both lookups return -1 for no ability; without the first test, two such values would
        // count as a match.
        if (ability >= 0 && ability == JamRules::ProfessionToAbility(t->profession)) ++bonus;
        if (ability >= 0 && player && player->GetAbility(static_cast<JamAbilityType>(ability)) >= 3) ++bonus;
        t->extraEfficiencyBonus = bonus;
    }
}

// Works on a copy and leaves the teammate untouched, so the outcome can be asked for before the
// round really ends.
JamRoundEndStep JamTeamManager::RoundEndStepOf(const JamTeammateData& t) const {
    JamRoundEndStep s;
    s.mood = t.mood;
    s.efficiency = t.efficiency;
    s.tempEfficiencyBonus = t.tempEfficiencyBonus;
    s.consecutiveWorkCount = t.consecutiveWorkCount;
    s.consecutiveRestCount = t.consecutiveRestCount;
    if (JamRules::IsWorkArea(t.currentArea)) {
        const int n = t.consecutiveWorkCount + 1;
        s.mood -= workMoodDecrease;
        s.consecutiveWorkCount = n;
        s.consecutiveRestCount = 0;
        // The bonus is replaced, not accumulated: none in round 1, the smaller step in rounds 2 to
        // 4, the larger from round 5. The extra mood penalty falls in rounds 4, 8, 12 and so on.
        s.tempEfficiencyBonus = n >= 5 ? consecutiveWorkBonus5 : n >= 2 ? consecutiveWorkBonus2 : 0;
        if (n % 4 == 0) s.mood -= consecutiveWorkMoodPenalty;
    } else if (t.currentArea == JamTeammateArea::Rest) {
        s.tempEfficiencyBonus = 0;
        s.consecutiveWorkCount = 0;
        ++s.consecutiveRestCount;
        s.mood += restMoodIncrease;
        // Resting costs efficiency, but never below nothing: a long rest would otherwise leave a debt.
        s.efficiency = std::max(0, s.efficiency - restEfficiencyIncrease);
        // This round is already counted, so a limit of 3 means leaving at the end of the third
        // round of rest.
        if (s.consecutiveRestCount >= maxRestRounds) s.departure = JamDeparture::Rest;
    } else if (t.currentArea == JamTeammateArea::None) {
        s.consecutiveWorkCount = 0;
        s.consecutiveRestCount = 0;
        s.tempEfficiencyBonus = 0;
    }
    // Runs for every area, so an idle teammate already at 0 leaves too. Rest stays the reason when
    // both apply.
    if (s.mood <= 0) {
        s.mood = 0;
        if (s.departure == JamDeparture::Stays) s.departure = JamDeparture::Mood;
    } else if (s.mood > 9) {
        s.mood = 9;
    }
    return s;
}

std::vector<int> JamTeamManager::UpdateAllTeammatesAtRoundEnd() {
    std::vector<int> removed;
    // Walking backwards means an erase never shifts a position still to be visited.
    for (int i = GetTeamCount() - 1; i >= 0; --i) {
        JamTeammateData& t = *teammates_[static_cast<std::size_t>(i)];
        const JamRoundEndStep s = RoundEndStepOf(t);
        t.mood = s.mood;
        t.efficiency = s.efficiency;
        t.tempEfficiencyBonus = s.tempEfficiencyBonus;
        t.consecutiveWorkCount = s.consecutiveWorkCount;
        t.consecutiveRestCount = s.consecutiveRestCount;
        if (s.departure == JamDeparture::Rest)
            Log::Info("{0} has been resting for {1} rounds and leaves.", t.name, maxRestRounds);
        if (s.mood == 0) Log::Info(t.name + " has 0 mood and leaves.");
        if (s.departure != JamDeparture::Stays) {
            teammates_.erase(teammates_.begin() + i);
            removed.push_back(i);
            ++totalLeftCount_;
        }
    }
    // Announced once the list is final, highest index first. If 1 and 3 leave, listeners get 3
    // then 1, and removing them in that order keeps each index valid.
    for (int index : removed) OnTeamChanged.Invoke("remove", index);
    return removed;
}

void JamTeamManager::ResetStatistics() {
    totalLeftCount_ = 0;
    totalRecruitedCount_ = 0;
    pressureCount_ = 0;
    encourageCount_ = 0;
    Log::Info("Team statistics reset.");
}

// Null keeps the current team. Empty entries are dropped because the other methods use the records
// without checking them. The counts are left alone; RestoreCounts sets those.
void JamTeamManager::LoadSaveData(const std::vector<Teammate>* data) {
    if (!data) {
        Log::Error("JamTeamManager.LoadSaveData: data is null!");
        return;
    }
    teammates_.clear();
    for (const Teammate& t : *data)
        if (t) teammates_.push_back(t);
    Log::Info("JamTeamManager loaded. Team size: {0}", GetTeamCount());
}

void JamTeamManager::RestoreCounts(int totalLeft, int totalRecruited, int pressure, int encourage) {
    totalLeftCount_ = totalLeft;
    totalRecruitedCount_ = totalRecruited;
    pressureCount_ = pressure;
    encourageCount_ = encourage;
}

}  // namespace Jam
