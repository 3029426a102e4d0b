/*
 * Checks the epilogue script against what the rest of the game can provide. Run loads the script,
 * passes on the loader's own findings and, if the script exists, hands it to one Checker. The
 * Checker first gathers the names a condition or placeholder may use, then walks the chat lines,
 * following the lines under a reply, and last the credits. Results go straight into the caller's
 * vector: an error for an unknown sender or placeholder, a warning for a condition that cannot
 * vary or a text that does not fit.
 */
#include "tools/content_check/EpilogueChecks.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/io/CsvReader.h"
#include "scenes/EpilogueFacts.h"
#include "scenes/EpilogueScene.h"
#include "scenes/EpilogueScript.h"

using engine::CsvReader;

using engine::ContentFinding;
using scenes::EpilogueFacts;
using scenes::EpilogueScript;

namespace {

const std::string kFile = std::string(EpilogueScript::kPath) + ".json";

// The values a jam fact or the evening's ending can take, where there is a fixed set.
const std::map<std::string, std::set<std::string>>& FixedValues() {
    // Names listed here win over the recorded variable writes, see ValuesOf. A value added to one
    // of these facts has to be added here too, or conditions asking for it draw a warning.
    static const std::map<std::string, std::set<std::string>> values = {
        {"Jam结果", {"优秀", "及格", "失败", "散伙"}},
        {"Jam排名", {"第一", "前三", "前半", "后半", "垫底"}},
        {"第一幕", {"蓝屏", "准时"}},
        {EpilogueFacts::kFinished, {"是"}},
    };
    return values;
}

class Checker {
public:
    // Story variables and achievements count as facts beside the built-in names. variableWrites
    // repeats a name for each value written, which the set folds into one entry.
    Checker(const EpilogueChecks::Known& known, std::vector<ContentFinding>& out) : known_(known), out_(out) {
        for (const auto& n : EpilogueFacts::JamFactNames()) facts_.insert(n);
        for (const auto& n : EpilogueFacts::OtherFactNames()) facts_.insert(n);
        for (const auto& [name, value] : known.variableWrites) facts_.insert(name);
        for (const auto& a : known.achievements) facts_.insert(EpilogueFacts::kAchievementPrefix + a);
    }

    // Recurses through the lines that follow a reply, so a nested branch gets the same checks as
    // the top level.
    void Lines(const std::vector<EpilogueScript::Line>& lines) {
        for (const EpilogueScript::Line& l : lines) {
            Condition(l.when, l.line);
            // An empty sender is allowed and skips the table lookup.
            if (!l.sender.empty() && !known_.characters.count(l.sender))
                Error(l.line, fmt::format("发送者 \"{0}\" 不在角色表里（Data/Chat/Characters.csv）", l.sender));
            Placeholders(l.text, l.line);
            for (const EpilogueScript::Reply& r : l.replies) {
                Placeholders(r.text, r.line);
                if (!scenes::epilogue_boxes::kReply.Fits(r.text)) Warning(r.line, "回复太长，按钮上放不下");
                Lines(r.then);
            }
        }
    }

    void Credits(const EpilogueScript& s) {
        for (const EpilogueScript::CreditSection& c : s.credits) {
            if (!scenes::epilogue_boxes::kCreditHeading.Fits(c.heading))
                Warning(c.line, fmt::format("字幕标题 \"{0}\" 太长，一行放不下", c.heading));
            for (const EpilogueScript::CreditLine& line : c.lines)
                if (!scenes::epilogue_boxes::kCreditLine.Fits(line.text))
                    Warning(line.line, fmt::format("字幕 \"{0}\" 太长，一行放不下", line.text));
            // The longest font file name the game is likely to meet.
            if (!c.otherFont.empty()) {
                std::string sample;
                // The line is measured with the file name filled in, not as the raw pattern. A
                // pattern that does not format is passed over here.
                if (FormatsOneArgument(c.otherFont, sample) && !scenes::epilogue_boxes::kCreditLine.Fits(sample))
                    Warning(c.line, "\"otherFont\" 配上字体文件名太长，一行放不下");
            }
        }
        if (!scenes::epilogue_boxes::kTitle.Fits(s.title)) Warning(1, "聊天窗口标题太长，标题栏放不下");
    }

private:
    void Condition(const std::string& when, int line) {
        for (const std::string& name : EpilogueScript::FactsIn(when)) {
            if (!facts_.count(name)) {
                Warning(line, fmt::format("条件里的 \"{0}\" 没有哪里会写，这个条件的结果永远一样", name));
                continue;
            }
        }
        // "name=value": a value nothing writes never matches.
        for (std::string_view clause : Clauses(when)) {
            // Only plain equality is compared with known values: the character before the first
            // '=' rules out "!=", ">=" and "<=", and a clause without '=' or without a name is
            // skipped.
            const auto eq = clause.find('=');
            if (eq == std::string_view::npos || eq == 0 ||
                std::string_view("!<>").find(clause[eq - 1]) != std::string_view::npos)
                continue;
            const std::string name(CsvReader::Trim(clause.substr(0, eq)));
            const std::set<std::string> values = ValuesOf(name);
            // An empty set means the possible values are unknown, so nothing is said about the
            // clause.
            if (values.empty()) continue;
            // Alternatives are judged one by one: in "第一幕=蓝屏|迟到" the first value is in the fixed
            // set, the second draws a warning.
            for (std::string_view v : Alternatives(CsvReader::Trim(clause.substr(eq + 1))))
                if (!values.count(std::string(v)))
                    Warning(line, fmt::format("条件要求 \"{0}\" 是 \"{1}\"，但它不会取这个值", name, v));
        }
    }

    std::set<std::string> ValuesOf(const std::string& name) const {
        if (const auto it = FixedValues().find(name); it != FixedValues().end()) return it->second;
        std::set<std::string> values;
        const auto [first, last] = known_.variableWrites.equal_range(name);
        for (auto it = first; it != last; ++it) values.insert(it->second);
        return values;
    }

    void Placeholders(const std::string& text, int line) {
        for (const std::string& name : EpilogueScript::PlaceholdersIn(text))
            if (!facts_.count(name)) Error(line, fmt::format("{{{0}}} 不是游戏知道的事实，玩家会看到一个空洞", name));
    }

    static bool FormatsOneArgument(const std::string& pattern, std::string& out) {
        try {
            out = fmt::format(fmt::runtime(pattern), "NotoSansCJK-Regular.ttc");
            return true;
        } catch (const fmt::format_error&) {
            return false;
        }
    }

    // Cuts at the given separators and trims the parts: "a & b" gives "a" and "b", an empty text
    // gives one empty part. The views point into the text behind `s`, which must outlive them.
    // Widths are in bytes, as a full-width separator takes three in UTF-8.
    static std::vector<std::string_view> SplitAt(std::string_view s, std::initializer_list<std::string_view> seps) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i < s.size();) {
            std::size_t width = 0;
            for (std::string_view sep : seps)
                if (s.substr(i, sep.size()) == sep) width = sep.size();
            if (width == 0) {
                ++i;
                continue;
            }
            parts.push_back(CsvReader::Trim(s.substr(start, i - start)));
            i += width;
            start = i;
        }
        parts.push_back(CsvReader::Trim(s.substr(start)));
        return parts;
    }
    static std::vector<std::string_view> Clauses(std::string_view when) { return SplitAt(when, {"&", "＆"}); }
    static std::vector<std::string_view> Alternatives(std::string_view v) { return SplitAt(v, {"|", "｜"}); }

    void Error(int line, std::string message) {
        out_.push_back({kFile, line, ContentFinding::Severity::Error, std::move(message)});
    }
    void Warning(int line, std::string message) {
        out_.push_back({kFile, line, ContentFinding::Severity::Warning, std::move(message)});
    }

    // Both references are borrowed from Run, whose arguments outlive the Checker.
    const EpilogueChecks::Known& known_;
    std::vector<ContentFinding>& out_;
    std::set<std::string> facts_;
};

}  // namespace

void EpilogueChecks::Run(const Known& known, std::vector<ContentFinding>& out) {
    const EpilogueScript script = EpilogueScript::Load();
    out.insert(out.end(), script.findings.begin(), script.findings.end());
    // Without a script there are no lines or credits to check; whatever the loader found is
    // already in `out`.
    if (script.missing) return;
    Checker checker(known, out);
    checker.Lines(script.lines);
    checker.Credits(script);
}
