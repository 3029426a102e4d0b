/*
 * Reads the epilogue's JSON into lines, replies and credits, and evaluates the small condition
 * language that picks which lines play. Load and FromText both run Read on a ContentJson document
 * and copy its findings once reading is done. Line lists and replies nest through ReadLines and
 * ReadLine calling each other, with a depth counted from 0 at the top. Holds, ConditionErrors and
 * FactsIn share one clause parser, so a condition reported during reading is one that Holds would
 * answer with false.
 */
#include "scenes/EpilogueScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/io/ContentJson.h"
#include "platform/io/CsvReader.h"
#include "platform/ui/Utf8.h"
#include "scenes/EpilogueFacts.h"

using engine::CsvReader;

using engine::ContentJson;

namespace scenes {
namespace {

using Json = ContentJson::Json;
constexpr bool kRequired = ContentJson::kRequired;
// Replies nested deeper than this are refused: a writer's loop, not a story.
constexpr int kMaxDepth = 4;

// Splits at any of the separators; empty pieces are kept so a stray "&&" shows up as an error.
std::vector<std::string_view> Split(std::string_view s, std::initializer_list<std::string_view> separators) {
    // The pieces are views into `s`, so its text must outlive them. There is one piece more than
    // there are separators: "a && b" split at "&" gives "a", "" and "b", and empty text gives one
    // empty piece.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        // Separators differ in byte length ("＆" is three bytes in UTF-8), so the scan steps over
        // the width that matched, not over one byte.
        std::size_t width = 0;
        for (std::string_view sep : separators)
            if (s.substr(i, sep.size()) == sep) width = sep.size();
        if (width == 0) {
            ++i;
            continue;
        }
        pieces.push_back(CsvReader::Trim(s.substr(start, i - start)));
        i += width;
        start = i;
    }
    pieces.push_back(CsvReader::Trim(s.substr(start)));
    return pieces;
}

// The whole trimmed text has to be a number: "12a" gives nothing, and so does "+5", because
// from_chars takes no leading plus. It also ignores the locale, so the decimal point is a dot on
// every machine.
std::optional<double> Number(std::string_view s) {
    s = CsvReader::Trim(s);
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// One clause taken apart: name, operator ("" for a bare name), value.
struct Clause {
    // Owned, because an achievement clause builds its name from a prefix and the written id.
    // `value` stays a view into the condition text, so a Clause must not outlive that text.
    std::string name;
    std::string_view op, value;
};

// Takes an ASCII or a full-width colon. Nothing means the prefix is absent; an empty view means it
// is there with nothing after it, which callers test separately.
std::optional<std::string_view> After(std::string_view s, std::string_view prefix) {
    for (std::string_view colon : {":", "："}) {
        const std::string head = std::string(prefix) + std::string(colon);
        if (s.substr(0, head.size()) == head) return CsvReader::Trim(s.substr(head.size()));
    }
    return std::nullopt;
}

std::optional<Clause> Parse(std::string_view clause) {
    clause = CsvReader::Trim(clause);
    if (clause.empty()) return std::nullopt;
    // As the endings write them: "成就:id", "未成就:id", "!名".
    if (const auto id = After(clause, "未成就"); id && !id->empty())
        return Clause{std::string(EpilogueFacts::kAchievementPrefix) + std::string(*id), "!", {}};
    if (const auto id = After(clause, "成就"); id && !id->empty())
        return Clause{std::string(EpilogueFacts::kAchievementPrefix) + std::string(*id), {}, {}};
    // With an '=' in it the clause goes on to the operator loop, so "!=3" is refused there for its
    // empty name instead of being read as a negated fact.
    if (clause.front() == '!' && clause.find('=') == std::string_view::npos) {
        const std::string_view name = CsvReader::Trim(clause.substr(1));
        // Negation applies to a plain name only: "!a>3" ends here.
        if (name.empty() || name.find_first_of("!<>{}") != std::string_view::npos) return std::nullopt;
        return Clause{std::string(name), "!", {}};
    }
    // Two-character operators first, so "!=" is not read as "=".
    for (std::string_view op : {"!=", ">=", "<=", "=", ">", "<"}) {
        const std::size_t at = clause.find(op);
        if (at == std::string_view::npos) continue;
        Clause c{std::string(CsvReader::Trim(clause.substr(0, at))), op,
                 CsvReader::Trim(clause.substr(at + op.size()))};
        if (c.name.empty()) return std::nullopt;
        // Ordering needs a number on the right, so "hp>=many" is refused while reading. "=" and
        // "!=" take any text, even none: "name=" holds when the fact is unset or empty.
        if (op != "=" && op != "!=" && !Number(c.value)) return std::nullopt;
        return c;
    }
    // A clause without an operator is a bare name. One with a brace or an inner '!' such as "a!b"
    // is reported instead of becoming a fact name that nothing sets.
    for (char bad : {'!', '>', '<', '{', '}'})
        if (clause.find(bad) != std::string_view::npos) return std::nullopt;
    return Clause{std::string(clause), {}, {}};
}

// Blank text must return no clauses at all. Split would give one empty piece, Parse would refuse
// it, and a line without a condition would never play.
std::vector<std::string_view> Clauses(std::string_view condition) {
    if (CsvReader::Trim(condition).empty()) return {};
    return Split(condition, {"&", "＆"});
}

// An unset fact and an empty one look the same to callers. The view points into the map, so it
// lasts only as long as that entry is unchanged.
std::string_view Fact(const EpilogueFactMap& facts, std::string_view name) {
    const auto it = facts.find(name);
    return it == facts.end() ? std::string_view() : std::string_view(it->second);
}

bool ClauseHolds(const Clause& c, const EpilogueFactMap& facts) {
    const std::string_view have = Fact(facts, c.name);
    if (c.op.empty()) return !have.empty();
    if (c.op == "!") return have.empty();
    if (c.op == "=" || c.op == "!=") {
        // Alternatives are compared as exact text, so "1" does not match "1.0". "mood=glad|calm"
        // needs one match; "mood!=glad|calm" needs none, and so also holds while mood is unset.
        bool any = false;
        for (std::string_view alternative : Split(c.value, {"|", "｜"})) any = any || alternative == have;
        return c.op == "=" ? any : !any;
    }
    // A fact that is unset or not a number fails every ordering: without hp, both "hp>=0" and
    // "hp<0" are false.
    const std::optional<double> a = Number(have), b = Number(c.value);
    if (!a || !b) return false;
    if (c.op == ">=") return *a >= *b;
    if (c.op == "<=") return *a <= *b;
    if (c.op == ">") return *a > *b;
    return *a < *b;
}

// Declared ahead because ReadLine needs it for a reply's `then`, while its definition needs
// ReadLine.
void ReadLines(ContentJson& doc, const Json& object, const std::string& pointer, std::string_view key,
               std::vector<EpilogueScript::Line>& out, int depth, bool required);

// Reports each unreadable clause separately, so the writer sees all of them in one pass. False
// makes ReadLine drop the entry.
bool CheckCondition(ContentJson& doc, ContentJson::Object& o, const std::string& when) {
    const std::vector<std::string> bad = EpilogueScript::ConditionErrors(when);
    for (const std::string& clause : bad)
        doc.Error(o.PointerOf("when"),
                  fmt::format("条件 \"{0}\" 读不懂（写法：名=值、名!=值、名>=数字、名，多个用 & 连接）", clause));
    return bad.empty();
}

// One entry of a line list: a message, or the player's replies.
std::optional<EpilogueScript::Line> ReadLine(ContentJson& doc, const std::string& pointer, const Json& entry,
                                             int depth) {
    ContentJson::Object o = doc.Read(entry, pointer);
    EpilogueScript::Line line;
    line.line = doc.LineOf(pointer);
    o.Text("when", line.when);
    o.Number("delay", line.delay);
    // The presence of the key decides the entry's shape, even when its list turns out empty.
    // Sender and text are read only for entries without it.
    const bool replies = entry.is_object() && entry.contains("replies");
    if (replies) {
        // The top list has depth 0 and each `then` adds one, so replies are read at depths 0 to 3,
        // four levels, and refused at depth 4.
        if (depth >= kMaxDepth) {
            o.Fail("replies", fmt::format("回复套得太深（最多 {0} 层），这一条跳过", kMaxDepth));
        } else {
            for (const auto& [replyPointer, reply] : doc.Entries(entry, pointer, "replies", kRequired)) {
                ContentJson::Object r = doc.Read(*reply, replyPointer);
                EpilogueScript::Reply choice;
                choice.line = doc.LineOf(replyPointer);
                r.Text("text", choice.text, kRequired);
                r.Allow("then");
                // `then` is optional: a reply may end the exchange without an answer from the
                // chat.
                ReadLines(doc, *reply, replyPointer, "then", choice.then, depth + 1, false);
                if (r.Finish()) line.replies.push_back(std::move(choice));
            }
            o.Allow("replies");
            // Tested after the loop, so it covers a list whose replies were all refused as well as
            // one written empty.
            if (line.replies.empty()) o.Fail("replies", "回复列表是空的，玩家无从回答，这一条跳过");
        }
    } else {
        o.Text("sender", line.sender);
        o.Text("text", line.text, kRequired);
    }
    // Kept in a variable so that both this check and Finish run. Joined in one short-circuiting
    // test, the first problem would hide the second.
    const bool conditionOk = CheckCondition(doc, o, line.when);
    if (!o.Finish() || !conditionOk) return std::nullopt;
    return line;
}

// Appends in file order and leaves refused entries out, so an index in `out` need not match the
// index in the file; each Line carries its own line number for that.
void ReadLines(ContentJson& doc, const Json& object, const std::string& pointer, std::string_view key,
               std::vector<EpilogueScript::Line>& out, int depth, bool required) {
    for (const auto& [linePointer, entry] : doc.Entries(object, pointer, key, required))
        if (auto line = ReadLine(doc, linePointer, *entry, depth)) out.push_back(std::move(*line));
}

void ReadCredits(EpilogueScript& s, ContentJson& doc, ContentJson::Object& root) {
    std::string pointer;
    const Json* credits = root.Child("credits", pointer);
    if (!credits) {
        doc.Error("", "缺少片尾字幕 \"credits\"");
        return;
    }
    ContentJson::Object c = doc.Read(*credits, pointer);
    c.Text("title", s.creditsTitle, kRequired);
    c.Text("end", s.creditsEnd);
    c.Allow("sections");
    for (const auto& [sectionPointer, entry] : doc.Entries(*credits, pointer, "sections", kRequired)) {
        ContentJson::Object o = doc.Read(*entry, sectionPointer);
        EpilogueScript::CreditSection section;
        section.line = doc.LineOf(sectionPointer);
        o.Text("heading", section.heading, kRequired);
        // Tries the pattern once with an empty name, so a malformed one is reported to the writer
        // here and not first met while the credits roll.
        if (o.Text("otherFont", section.otherFont)) {
            try {
                (void)fmt::format(fmt::runtime(section.otherFont), "");
            } catch (const fmt::format_error&) {
                o.Fail("otherFont", "写法有误：用 {0} 代表字体文件名，文字里的括号要写成 {{ 和 }}");
            }
        }
        o.Allow("lines");
        bool linesOk = true;
        for (const auto& [linePointer, value] : doc.Entries(*entry, sectionPointer, "lines", kRequired)) {
            EpilogueScript::CreditLine line;
            line.line = doc.LineOf(linePointer);
            // A plain string is short for a line without a font, which CreditLines shows whatever
            // fonts are in use.
            if (value->is_string()) {
                line.text = value->get<std::string>();
            } else if (value->is_object()) {
                ContentJson::Object l = doc.Read(*value, linePointer);
                l.Text("text", line.text, kRequired);
                l.Text("font", line.font);
                if (!l.Finish()) continue;
            } else {
                doc.Error(linePointer, "字幕的一行应是文字，或 { \"text\": …, \"font\": … }");
                linesOk = false;
                continue;
            }
            section.lines.push_back(std::move(line));
        }
        if (o.Finish() && linesOk) s.credits.push_back(std::move(section));
    }
    // The result is not used: sections already stored stay, even if the title or the end text had
    // a problem.
    c.Finish();
}

void Read(EpilogueScript& s, ContentJson& doc) {
    // Only this path sets `missing`. A document that is present but not valid leaves the script
    // empty with the flag still false.
    if (doc.missing()) {
        s.missing = true;
        doc.Error("", "内容文件缺失，游戏结束后直接回到标题");
        return;
    }
    if (!doc.valid()) return;
    ContentJson::Object root = doc.Read(doc.Root(), "");
    root.Text("title", s.title, kRequired);
    root.Allow("lines");
    ReadLines(doc, doc.Root(), "", "lines", s.lines, 0, kRequired);
    ReadCredits(s, doc, root);
    root.Finish();
}

}  // namespace

EpilogueScript EpilogueScript::Load() {
    ContentJson doc = ContentJson::Load(kPath);
    EpilogueScript s;
    Read(s, doc);
    // Has to follow Read, which adds its own errors to the document.
    s.findings = doc.findings();
    return s;
}

EpilogueScript EpilogueScript::FromText(std::string file, std::string_view text) {
    ContentJson doc = ContentJson::FromText(std::move(file), text);
    EpilogueScript s;
    Read(s, doc);
    s.findings = doc.findings();
    return s;
}

// Clauses are joined by "and" and the first false one ends the check. With day "3" and mood
// "calm", "day>=3 & mood=glad|calm" holds. An unreadable clause counts as false; a blank condition
// has no clauses and is true.
bool EpilogueScript::Holds(std::string_view condition, const EpilogueFactMap& facts) {
    for (std::string_view text : Clauses(condition)) {
        const std::optional<Clause> c = Parse(text);
        if (!c || !ClauseHolds(*c, facts)) return false;
    }
    return true;
}

std::vector<std::string> EpilogueScript::ConditionErrors(std::string_view condition) {
    std::vector<std::string> bad;
    // An empty clause, as in "a && b", is listed as "（空）" so the error message has something to
    // show between its quotes.
    for (std::string_view text : Clauses(condition))
        if (!Parse(text)) bad.emplace_back(text.empty() ? std::string_view("（空）") : text);
    return bad;
}

std::vector<std::string> EpilogueScript::FactsIn(std::string_view condition) {
    std::vector<std::string> names;
    // Names come back as the map's keys, with the achievement prefix already added. Repeats are
    // kept and unreadable clauses skipped.
    for (std::string_view text : Clauses(condition))
        if (const std::optional<Clause> c = Parse(text)) names.emplace_back(c->name);
    return names;
}

std::vector<std::string> EpilogueScript::PlaceholdersIn(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace is literal text. This scan has to agree with Fill on what a placeholder
        // is, or the names listed would differ from those replaced.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const std::size_t end = text.find('}', i);
        // No '}' follows, so no later placeholder can be closed either.
        if (end == std::string_view::npos) break;
        names.emplace_back(CsvReader::Trim(text.substr(i + 1, end - i - 1)));
        i = end;
    }
    return names;
}

std::string EpilogueScript::Fill(std::string_view text, const EpilogueFactMap& facts) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled braces are handled before placeholders. With name "Mo", "{{{name}}}" gives "{"
        // from the first pair, then "Mo", then "}" from the last pair: "{Mo}".
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t end = text.find('}', i);
            if (end != std::string_view::npos) {
                // The inserted value is not scanned again, so braces inside a fact's text appear
                // as they are.
                out += Fact(facts, CsvReader::Trim(text.substr(i + 1, end - i - 1)));
                i = end;
                continue;
            }
        }
        // A '{' that is never closed also lands here and is shown as written.
        out += c;
    }
    return out;
}

std::vector<const EpilogueScript::Line*> EpilogueScript::Select(const EpilogueFactMap& facts) const {
    return Select(lines, facts);
}

std::vector<const EpilogueScript::Line*> EpilogueScript::Select(const std::vector<Line>& list,
                                                                const EpilogueFactMap& facts) {
    // The pointers lead into the caller's list and dangle once that list is changed or destroyed.
    std::vector<const Line*> chosen;
    for (const Line& l : list)
        if (Holds(l.when, facts)) chosen.push_back(&l);
    return chosen;
}

std::vector<std::string> EpilogueScript::CreditLines(const CreditSection& section,
                                                     const std::vector<std::string>& fontFiles) {
    // Folds ASCII letters only; the bytes of other UTF-8 characters pass through unchanged.
    const auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    // Parallel to `fontFiles`: true once some credit line has matched that file.
    std::vector<bool> named(fontFiles.size(), false);
    bool anyFontLine = false;
    std::vector<std::string> out;
    for (const CreditLine& l : section.lines) {
        if (l.font.empty() || fontFiles.empty()) {
            out.push_back(l.text);
            anyFontLine = anyFontLine || !l.font.empty();
            continue;
        }
        anyFontLine = true;
        bool used = false;
        // Runs through all files without stopping, since one line may cover several. With files
        // "Sans.ttf" and "Mono.ttf" and a line for "sans", that line shows, and only "Mono.ttf" is
        // left for `otherFont`.
        for (std::size_t i = 0; i < fontFiles.size(); ++i)
            if (lower(fontFiles[i]).find(lower(l.font)) != std::string::npos) used = named[i] = true;
        if (used) out.push_back(l.text);
    }
    // Leftover files are mentioned only in a section that has font lines; other sections would
    // otherwise list fonts too.
    if (anyFontLine && !section.otherFont.empty()) {
        for (std::size_t i = 0; i < fontFiles.size(); ++i) {
            if (named[i]) continue;
            const std::size_t slash = fontFiles[i].find_last_of("/\\");
            const std::string name = slash == std::string::npos ? fontFiles[i] : fontFiles[i].substr(slash + 1);
            // The reader refuses a pattern that does not format; this is the last guard.
            try {
                out.push_back(fmt::format(fmt::runtime(section.otherFont), name));
            } catch (const fmt::format_error&) {}
        }
    }
    return out;
}

float EpilogueScript::TypingSeconds(std::string_view text) {
    // About eight characters a second after a short pause, never so long the player waits idle.
    const float chars = static_cast<float>(engine::Utf8::Utf16Length(text));
    // Sixteen units add one second: 16 give 1.6 s. Up to 3 units stay at the 0.8 s floor, and from
    // 32 on the wait stays at 2.6 s.
    return std::clamp(0.6f + chars / 16.0f, 0.8f, 2.6f);
}

}  // namespace scenes
