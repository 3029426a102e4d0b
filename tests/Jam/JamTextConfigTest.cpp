/*
 * Loads the shipped jam texts, requires them to validate, then damages a copy for each case and
 * looks for a key word in the message Validate returns. An empty string from Validate means that
 * no fault was found. The last part fills a rule line with a number and expects a line with an
 * unknown placeholder to come out empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Jam/JamTextConfig.h"
#include "platform/io/Resources.h"

using namespace Jam;

namespace {

// The shipped texts pass; each fault a writer could make in the board's and the ranking's lines is named.
TEST(JamTextConfig, TheBoardsAndTheRankingsLinesAreChecked) {
    auto shipped = JamTextConfig::Load();
    ASSERT_TRUE(shipped) << shipped.error();
    ASSERT_EQ(shipped.value().Validate(), "");
    struct Case {
        const char* what;
        std::function<void(JamTextConfig&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"a rule names a number the game does not have", [](JamTextConfig& t) { t.rulesPage[0] = "{oops}"; },
         "placeholder"},
        {"the rest rule likewise", [](JamTextConfig& t) { t.restAreaRule = "{restMod}"; }, "placeholder"},
        {"an award line with a fourth value", [](JamTextConfig& t) { t.awardLine = "{3}"; }, "placeholder"},
        {"too few titles for the largest jam", [](JamTextConfig& t) { t.rivalTitles.resize(5); }, "rivalTitles"},
        {"a title twice", [](JamTextConfig& t) { t.rivalTitles[3] = t.rivalTitles[0]; }, "listed twice"},
        {"no rules page", [](JamTextConfig& t) { t.rulesPage.clear(); }, "rulesPage"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so the damage of one case cannot cause or hide the message of the
        // next.
        JamTextConfig texts = shipped.value();
        c.spoil(texts);
        // Matches a fragment, which leaves the rest of the message free to change.
        EXPECT_NE(texts.Validate().find(c.expected), std::string::npos) << c.what << ": " << texts.Validate();
    }
    // Filled with the team's own numbers.
    JamTextConfig::RuleNumbers n;
    n.maxRest = 6;
    EXPECT_EQ(JamTextConfig::FormatRule("连休 {maxRest} 回合", n), "连休 6 回合");
    EXPECT_EQ(JamTextConfig::FormatRule("{oops}", n), "") << "a line that cannot be filled shows nothing";
}

}  // namespace
