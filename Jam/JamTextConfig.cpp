/*
 * Reads the jam's texts from a configuration resource, hands them out as a shared table and checks
 * that a table can be used. Get is the everyday entry: it keeps the last table loaded through
 * Shared and asks for another when the content folder changes. Validate and FormatRule fill rule
 * lines through the same throwing helper, so both judge placeholders alike; FormatRule turns a
 * failure into an empty string, while Validate turns it into a message.
 */
#include "Jam/JamTextConfig.h"

#include <set>

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamRules.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace Jam {

engine::Result<JamTextConfig> JamTextConfig::Load(std::string_view path) {
    JamTextConfig texts;
    if (engine::Status s = JamConfigLoader::Load(path, texts); !s)
        return engine::Result<JamTextConfig>::Fail(s.error());
    return engine::Result<JamTextConfig>::Ok(std::move(texts));
}

engine::Result<std::shared_ptr<const JamTextConfig>> JamTextConfig::Shared(std::string_view path) {
    return JamConfigLoader::LoadShared<JamTextConfig>(path);
}

const JamTextConfig& JamTextConfig::Get() {
    static const JamTextConfig empty;
    // Asked for on every log line of a jam: the last answer is kept while the content folder stays.
    static std::string root;
    // Keeps the table behind the returned reference alive. A change of content folder replaces it,
    // so callers should ask again instead of storing the reference.
    static std::shared_ptr<const JamTextConfig> last;
    if (last && root == engine::Resources::Root()) return *last;
    auto texts = Shared();
    if (texts) {
        root = engine::Resources::Root();
        last = texts.value();
        return *last;
    }
    // A failure leaves root and last as they were, so the next call tries again, but the error is
    // logged once per process.
    static bool reported = false;
    if (!reported) engine::Log::Error("Jam texts could not be loaded: " + texts.error());
    reported = true;
    return empty;
}

namespace {

// The line comes from data, so fmt::runtime moves the placeholder check from compile time to this
// call. Arguments a line does not name are ignored: "{maxRest}" alone gives "4" with the default
// numbers, while an unknown name throws fmt::format_error.
std::string FormatRuleOrThrow(const std::string& line, const JamTextConfig::RuleNumbers& n) {
    return fmt::format(fmt::runtime(line), fmt::arg("workMood", n.workMood), fmt::arg("restMood", n.restMood),
                       fmt::arg("restEfficiency", n.restEfficiency), fmt::arg("bonus2", n.bonus2),
                       fmt::arg("bonus5", n.bonus5), fmt::arg("penalty", n.penalty), fmt::arg("maxRest", n.maxRest));
}

}  // namespace

std::string JamTextConfig::FormatRule(const std::string& line, const RuleNumbers& n) {
    try {
        return FormatRuleOrThrow(line, n);
    } catch (const fmt::format_error&) {
        return {};
    }
}

// Returns the first problem found, or an empty string when the table passes. Cheap checks of lists
// and counts come first, trial formatting last.
std::string JamTextConfig::Validate() const {
    if (teammateNames.empty()) return "teammateNames: the list is empty";
    std::set<std::string> seen;
    for (std::size_t i = 0; i < teammateNames.size(); ++i) {
        if (teammateNames[i].empty()) return fmt::format("teammateNames[{}]: the name is empty", i);
        if (!seen.insert(teammateNames[i]).second)
            return fmt::format("teammateNames[{}]: \"{}\" is listed twice", i, teammateNames[i]);
    }
    if (doWorkLines.empty()) return "doWorkLines: the list is empty";
    if (relaxLines.empty()) return "relaxLines: the list is empty";
    if (rulesPage.empty()) return "rulesPage: the list is empty";
    if (relaxedThisRound.empty()) return "relaxedThisRound: the tip is empty";
    if (dismissStrandsTheJam.empty()) return "dismissStrandsTheJam: the tip is empty";
    // More titles than needed are fine, fewer are not: 13 fail, 14 or 20 pass. The verdict tables
    // below must have exactly one row per rule, since they are kept in rule order.
    if (rivalTitles.size() < kRivalTitles)
        return fmt::format("rivalTitles: {} titles, a jam can have {} other entries", rivalTitles.size(), kRivalTitles);
    // Each title is compared with the ones before it, so every pair is met once and the message
    // names the later of the two.
    for (std::size_t i = 0; i < rivalTitles.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (rivalTitles[i] == rivalTitles[j])
                return fmt::format("rivalTitles[{}]: \"{}\" is listed twice", i, rivalTitles[i]);
    if (teamVerdicts.size() != kVerdictRules)
        return fmt::format("teamVerdicts: {} rows, the rules need {}", teamVerdicts.size(), kVerdictRules);
    if (captainVerdicts.size() != kVerdictRules)
        return fmt::format("captainVerdicts: {} rows, the rules need {}", captainVerdicts.size(), kVerdictRules);
    // Only a missing discipline is refused; rows with other names, or a second row for the same
    // one, pass.
    for (const std::string& name : JamRules::AbilityNames()) {
        bool found = false;
        for (const Comments& c : comments) found = found || c.discipline == name;
        if (!found) return fmt::format("comments: no row for \"{}\"", name);
    }
    // A placeholder that the game does not fill would reach the player as "{7}"; fmt refuses it here instead.
    try {
        // The results are thrown away; only the exception counts. The samples set how many
        // placeholders a line may use: with two arguments here, {2} is refused, but a line that
        // uses only {1} passes.
        for (const std::string& line : doWorkLines) (void)fmt::format(fmt::runtime(line), "策划", 1);
        for (const std::string& line : relaxLines) (void)fmt::format(fmt::runtime(line), 1);
        (void)fmt::format(fmt::runtime(leftAfterRest), "");
        (void)fmt::format(fmt::runtime(leftInBadMood), "");
        (void)fmt::format(fmt::runtime(roundProduced), 1, "");
        (void)fmt::format(fmt::runtime(roundIdle), 1);
        (void)fmt::format(fmt::runtime(eventHappened), "", "");
        // Integer samples let a writer use number formats such as {1:+}, which a string argument
        // would reject.
        for (const std::string* line : {&eventMood, &eventEfficiency, &eventAttribute})
            (void)fmt::format(fmt::runtime(*line), "", 1, 1);
        (void)fmt::format(fmt::runtime(eventRest), "");
        (void)fmt::format(fmt::runtime(eventPlayer), 1, 1);
        (void)fmt::format(fmt::runtime(pressureLine), "", 1);
        (void)fmt::format(fmt::runtime(encourageLine), "", 1);
        (void)fmt::format(fmt::runtime(kickLine), "");
        (void)fmt::format(fmt::runtime(rankLine), 1, 1);
        (void)fmt::format(fmt::runtime(awardLine), "", "", 1);
        (void)fmt::format(fmt::runtime(dragPreviewWork), "", 1);
        // Calls the throwing helper directly, because FormatRule would hide a bad line behind an
        // empty string. The empty braces stand for the default RuleNumbers.
        for (const std::string* line : {&restAreaRule, &moodRule, &efficiencyRule}) (void)FormatRuleOrThrow(*line, {});
        for (const std::string& line : rulesPage) (void)FormatRuleOrThrow(line, {});
        // Seven arguments, {0} to {6}, shared by all four outcomes.
        for (const std::string* line : {&results.excellent, &results.pass, &results.fail, &results.emptyTeam})
            (void)fmt::format(fmt::runtime(*line), "", 0, 0, 0, 0, 0, 0);
    } catch (const fmt::format_error& e) {
        return std::string("a line has a placeholder the game cannot fill: ") + e.what();
    }
    return {};
}

}  // namespace Jam
