/*
 * Turns the ending's JSON content into an EndingContent and later picks the recap lines that fit
 * the current playthrough. Loading from a path or from text goes through one shared reader, which
 * fills the virus, midnight and recap sections and stores the problems found beside them.
 * Conditions on lines are short strings of clauses joined by '&'; the same splitter and parser
 * serve the syntax check at load, the listing of named ids and the evaluation during play.
 * Evaluation asks the event manager, the achievement system and the chat variables at the moment
 * of the call, so its answer can change as the story moves on.
 */
#include "scenes/EndingContent.h"

#include <fmt/format.h>

#include "chat/ChatStoryLink.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/ContentJson.h"
#include "platform/io/CsvReader.h"
#include "platform/ui/RichText.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"
#include "worklog/LogSystem_TableBased.h"

using engine::CsvReader;

using engine::ContentJson;

namespace scenes {
namespace {

using Json = ContentJson::Json;
constexpr bool kRequired = ContentJson::kRequired;

// Empty pieces are kept, so "a&&b" gives "a", "" and "b", and an empty string gives one empty
// piece; ProblemWith relies on this to report a stray '&'. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> Clauses(std::string_view when) {
    std::vector<std::string_view> out;
    while (true) {
        const auto at = when.find('&');
        // On the last piece `at` is npos, and substr then takes all that is left.
        out.push_back(CsvReader::Trim(when.substr(0, at)));
        if (at == std::string_view::npos) break;
        when.remove_prefix(at + 1);
    }
    return out;
}

// "已完成:" and its kin, with the full-width colon a writer may type.
bool TakePrefix(std::string_view& clause, std::string_view prefix) {
    // The clause is changed only on a match, so a caller can try one prefix after another on the
    // same text. The colon is part of the match: the bare word without one is not a prefix.
    for (std::string_view colon : {std::string_view(":"), std::string_view("：")}) {
        const std::string full = std::string(prefix) + std::string(colon);
        if (clause.substr(0, full.size()) == full) {
            clause = CsvReader::Trim(clause.substr(full.size()));
            return true;
        }
    }
    return false;
}

// One parsed piece of a condition. The id is a view into the condition's text, so it lives only as
// long as that text.
struct Clause {
    enum Kind { Variable, EventDone, EventNotDone, Achieved, NotAchieved, NoVariable } kind = Variable;
    std::string_view id;
};

// Whatever matches no prefix stays a Variable with its whole text as id, for example "mood=3".
// Parse itself rejects nothing; an empty id is left for ProblemWith to report.
Clause Parse(std::string_view clause) {
    Clause c;
    if (TakePrefix(clause, "已完成"))
        c.kind = Clause::EventDone;
    else if (TakePrefix(clause, "未完成"))
        c.kind = Clause::EventNotDone;
    else if (TakePrefix(clause, "未成就"))
        c.kind = Clause::NotAchieved;
    else if (TakePrefix(clause, "成就"))
        c.kind = Clause::Achieved;
    else if (!clause.empty() && clause.front() == '!' && clause.find('=') == std::string_view::npos) {
        // "!flag" becomes NoVariable with id "flag". A clause that also holds '=', such as "!a=b",
        // does not come here and keeps its '!' as part of a Variable id.
        c.kind = Clause::NoVariable;
        clause = CsvReader::Trim(clause.substr(1));
    }
    c.id = clause;
    return c;
}

// Reads into a copy, so a card that Finish turns down leaves the previous one whole instead of
// half replaced. Without a "card" child nothing changes.
void ReadCard(ContentJson& doc, ContentJson::Object& parent, EndingContent::Card& card) {
    std::string pointer;
    const Json* j = parent.Child("card", pointer);
    if (!j) return;
    ContentJson::Object o = doc.Read(*j, pointer);
    EndingContent::Card read = card;
    o.Text("kicker", read.kicker);
    o.Text("title", read.title, kRequired);
    o.Text("lead", read.lead);
    if (o.Finish()) card = std::move(read);
}

// Lines with a condition, checked as they are read so a writer learns of a typo at once.
void ReadLines(ContentJson& doc, const Json& object, const std::string& pointer, bool spoken,
               std::vector<EndingContent::Line>& out) {
    for (const auto& [linePointer, entry] : doc.Entries(object, pointer, "lines", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, linePointer);
        EndingContent::Line line;
        line.line = doc.LineOf(linePointer);
        o.Text("when", line.when);
        o.Text("text", line.text, kRequired);
        if (spoken) {
            o.Text("speaker", line.speaker, kRequired);
            std::string color;
            if (o.Text("color", color)) {
                if (auto parsed = engine::RichText::ParseColor(color))
                    line.color = *parsed;
                else
                    o.Fail("color", fmt::format("颜色 \"{0}\" 无法识别，应写 #RRGGBB 或颜色名", color));
            }
        }
        // The problem is reported on the "when" key before Finish, whose result then decides
        // whether the line is kept.
        if (const std::string problem = EndingContent::ProblemWith(line.when); !problem.empty())
            o.Fail("when", problem);
        if (o.Finish()) out.push_back(std::move(line));
    }
}

// Fields are read straight into the content, so a missing section leaves the defaults. Unlike a
// card, the section is not rolled back when Finish finds fault.
void ReadVirus(EndingContent& c, ContentJson& doc, ContentJson::Object& root) {
    std::string pointer;
    const Json* j = root.Child("virus", pointer);
    if (!j) return;
    ContentJson::Object o = doc.Read(*j, pointer);
    EndingContent::Virus& v = c.virus;
    o.Text("face", v.face);
    o.Text("title", v.title, kRequired);
    o.TextList("lines", v.lines);
    o.Text("progress", v.progress);
    // The test looks for the literal "{0}", so "{}" or "{0:d}" is refused too and replaced by the
    // plain percentage.
    if (v.progress.find("{0}") == std::string::npos) {
        o.Fail("progress", "进度文字里要有 {0}（百分数）");
        v.progress = "{0}%";
    }
    o.Text("stopCode", v.stopCode);
    o.Text("rain", v.rain);
    o.Allow("card");
    ReadCard(doc, o, v.card);
    o.Finish();
}

void ReadMidnight(EndingContent& c, ContentJson& doc, ContentJson::Object& root) {
    std::string pointer;
    const Json* j = root.Child("midnight", pointer);
    if (!j) return;
    ContentJson::Object o = doc.Read(*j, pointer);
    EndingContent::Midnight& m = c.midnight;
    o.Text("window", m.window);
    o.Text("file", m.file, kRequired);
    o.Text("uploading", m.uploading);
    o.Text("done", m.done);
    o.Text("before", m.before);
    o.Text("after", m.after);
    o.Allow("lines");
    o.Allow("card");
    // The lines are read through the document rather than through `o`, which is why their key is
    // announced with Allow above. Spoken lines need a speaker and may carry a colour.
    ReadLines(doc, *j, pointer, true, m.lines);
    ReadCard(doc, o, m.card);
    o.Finish();
}

void ReadRecap(EndingContent& c, ContentJson& doc, ContentJson::Object& root) {
    std::string pointer;
    const Json* j = root.Child("recap", pointer);
    if (!j) return;
    ContentJson::Object o = doc.Read(*j, pointer);
    EndingContent::Recap& r = c.recap;
    o.Text("heading", r.heading);
    o.Allow("lines");
    ReadLines(doc, *j, pointer, false, r.lines);
    o.Text("workLog", r.workLog);
    o.Text("achievements", r.achievements);
    o.Text("noAchievements", r.noAchievements);
    o.Text("separator", r.separator);
    o.Text("continue", r.continueHint);
    o.Finish();
}

// With an invalid document no section is read and the defaults stand.
EndingContent Read(ContentJson& doc) {
    EndingContent c;
    if (doc.missing()) doc.Warning("", "内容文件缺失，结局用内置的文字");
    if (doc.valid()) {
        ContentJson::Object root = doc.Read(doc.Root(), "");
        ReadVirus(c, doc, root);
        ReadMidnight(c, doc, root);
        ReadRecap(c, doc, root);
        root.Finish();
    }
    // Taken last, so that it includes what reading the sections reported.
    c.findings = doc.findings();
    return c;
}

// fmt with the writer's text as the pattern: a brace out of place must not stop the ending.
template <class... A>
std::string Fill(const std::string& pattern, const A&... args) {
    // An index beyond the arguments, such as {3} with three values, throws here as well, and the
    // pattern is then shown as written.
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

}  // namespace

EndingContent EndingContent::Load(std::string_view path) {
    ContentJson doc = ContentJson::Load(path);
    return Read(doc);
}

EndingContent EndingContent::FromText(std::string file, std::string_view text) {
    ContentJson doc = ContentJson::FromText(std::move(file), text);
    return Read(doc);
}

// Reading only stores the findings in the object; this writes them out, with everything below an
// error as a warning.
void EndingContent::LogFindings() const {
    for (const engine::ContentFinding& f : findings) {
        if (f.severity == engine::ContentFinding::Severity::Error)
            engine::Log::Error(f.Text());
        else
            engine::Log::Warning(f.Text());
    }
}

// Returns an empty string when the condition is sound. Only the form is checked: "=3" and "mood="
// fail, while an unknown event id passes.
std::string EndingContent::ProblemWith(std::string_view when) {
    if (CsvReader::Trim(when).empty()) return {};
    for (std::string_view raw : Clauses(when)) {
        const Clause c = Parse(raw);
        if (c.id.empty()) return fmt::format("条件 \"{0}\" 里有一段是空的", when);
        // front() and back() need a non-empty id, which the check above guarantees.
        if (c.kind == Clause::Variable && (c.id.front() == '=' || c.id.back() == '='))
            return fmt::format("条件 \"{0}\" 的 \"{1}\" 缺了变量名或值", when, raw);
    }
    return {};
}

// Appends to both lists without clearing them or dropping duplicates. Negated clauses count too,
// since their ids must be just as right; variables are passed over.
void EndingContent::NamedIds(std::string_view when, std::vector<std::string>& events,
                             std::vector<std::string>& achievements) {
    if (CsvReader::Trim(when).empty()) return;
    for (std::string_view raw : Clauses(when)) {
        const Clause c = Parse(raw);
        if (c.kind == Clause::EventDone || c.kind == Clause::EventNotDone) events.emplace_back(c.id);
        if (c.kind == Clause::Achieved || c.kind == Clause::NotAchieved) achievements.emplace_back(c.id);
    }
}

// All clauses must hold, and the first that fails ends the check; a blank condition always holds.
// Without an event manager or achievement system nothing counts as done or earned, so the positive
// clauses fail and the negated ones pass.
bool EndingContent::Holds(std::string_view when) {
    if (CsvReader::Trim(when).empty()) return true;
    const EventManager* story = EventManager::Instance();
    const AchievementSystem* earned = AchievementSystem::Instance();
    for (std::string_view raw : Clauses(when)) {
        const Clause c = Parse(raw);
        const std::string id(c.id);
        switch (c.kind) {
            case Clause::EventDone:
                if (!story || !story->IsEventCompleted(id)) return false;
                break;
            case Clause::EventNotDone:
                if (story && story->IsEventCompleted(id)) return false;
                break;
            case Clause::Achieved:
                if (!earned || !earned->IsAchievementUnlocked(id)) return false;
                break;
            case Clause::NotAchieved:
                if (earned && earned->IsAchievementUnlocked(id)) return false;
                break;
            case Clause::NoVariable:
                if (ChatStoryLink::ConditionHolds(id)) return false;
                break;
            case Clause::Variable:
                // The id goes over whole, including any "=value" part.
                if (!ChatStoryLink::ConditionHolds(c.id)) return false;
                break;
        }
    }
    return true;
}

// Builds the recap in display order: the lines whose conditions hold, then the work log, then the
// achievements. The work log line needs both a text and at least one question in total.
std::vector<std::string> EndingContent::RecapFor() const {
    std::vector<std::string> out;
    for (const Line& l : recap.lines)
        if (Holds(l.when)) out.push_back(l.text);
    // The evening's work log sits under the kept managers until act 2 takes over.
    if (!recap.workLog.empty())
        if (const auto* log = engine::World::FindInCurrent<LogSystem_TableBased>();
            log && log->TotalQuestionsCount() > 0)
            out.push_back(Fill(recap.workLog, log->GetTotalQuestionsAnswered(), log->TotalQuestionsCount()));
    // Without an achievement system neither achievement text appears, not even the one for none
    // earned. With "A" and "B" unlocked out of three, the pattern gets {0} = 2, {1} = 3 and {2} =
    // "A", the separator, "B".
    if (const AchievementSystem* a = AchievementSystem::Instance()) {
        std::string names;
        int count = 0;
        for (const Achievement& achievement : a->GetAchievements()) {
            if (!achievement.isUnlocked) continue;
            if (count++ > 0) names += recap.separator;
            names += achievement.achievementName;
        }
        const auto total = static_cast<int>(a->GetAchievements().size());
        if (count > 0)
            out.push_back(Fill(recap.achievements, count, total, names));
        else if (!recap.noAchievements.empty())
            out.push_back(recap.noAchievements);
    }
    return out;
}

}  // namespace scenes
