/*
 * Reads the condition and effect texts of the chat tables and runs them against the story's
 * EventManager. Both are cut into trimmed pieces by Split; each condition piece goes to
 * ClauseHolds, which tries its forms in a fixed order, and each effect piece is taken as an event
 * first and as an assignment second. The pieces are views into the caller's text, so that text
 * must outlive them. With no EventManager, variables read as empty and effects do nothing.
 */
#include "chat/ChatStoryLink.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/CsvReader.h"
#include "story/EventManager.h"

using engine::CsvReader;

namespace {

// Splits at any of the separators (each given as a UTF-8 string); empty pieces are dropped.
std::vector<std::string_view> Split(std::string_view s, std::initializer_list<std::string_view> separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t width = 0;
        for (std::string_view sep : separators)
            if (s.substr(i, sep.size()) == sep) width = sep.size();
        if (width == 0) {
            ++i;
            continue;
        }
        if (auto piece = CsvReader::Trim(s.substr(start, i - start)); !piece.empty()) pieces.push_back(piece);
        // Widths are in bytes: in "a＆b" the separator at byte 1 is three bytes wide, so the next
        // piece starts at byte 4.
        i += width;
        start = i;
    }
    if (auto piece = CsvReader::Trim(s.substr(start)); !piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::string Variable(const EventManager* story, std::string_view name) {
    return story ? story->GetGameVariable<std::string>(std::string(name), std::string()) : std::string();
}

}  // namespace

namespace {

// A whole decimal number, or none.
std::optional<long> Number(std::string_view s) {
    s = CsvReader::Trim(s);
    long value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole text must be used up: "-3" passes, while "12a", "+5" and a value too large for
    // long give none.
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "选了:12" / "没选:12" (either colon): the reply message it names and whether it must have been sent.
std::optional<std::pair<int, bool>> ReplyClause(std::string_view clause) {
    struct Prefix {
        std::string_view text;
        bool sent;
    };
    for (const Prefix p :
         {Prefix{"选了:", true}, Prefix{"选了：", true}, Prefix{"没选:", false}, Prefix{"没选：", false}})
        if (clause.substr(0, p.text.size()) == p.text)
            if (const auto id = Number(clause.substr(p.text.size())))
                return std::pair<int, bool>{static_cast<int>(*id), p.sent};
    // A prefix without a whole number after it also ends here, and ClauseHolds goes on to its
    // other forms.
    return std::nullopt;
}

bool ClauseHolds(const EventManager* story, std::string_view clause, const ChatStoryLink::ReplyChosen& replyChosen) {
    if (const auto reply = ReplyClause(clause)) {
        // With no callback nothing counts as chosen, so "没选:12" holds and "选了:12" does not.
        const bool chosen = replyChosen && replyChosen(reply->first);
        return chosen == reply->second;
    }
    // Comparisons first: "<=" holds a "=" that must not read as an equality.
    for (const std::string_view op : {"<=", ">=", "<", ">"}) {
        // The two-character operators are tried first: if "<" were tried on "a<=3", the limit
        // would be "=3", which is no number.
        const auto at = clause.find(op);
        if (at == std::string_view::npos) continue;
        const auto limit = Number(clause.substr(at + op.size()));
        // In "name=a<b" the limit "b" is no number, so the clause is read below as name being
        // equal to "a<b".
        if (!limit) break;  // not a number comparison after all
        const long value = Number(Variable(story, CsvReader::Trim(clause.substr(0, at)))).value_or(0);
        if (op == "<=") return value <= *limit;
        if (op == ">=") return value >= *limit;
        if (op == "<") return value < *limit;
        return value > *limit;
    }
    // Tested before "=", which would otherwise split "a!=b" into "a!" and "b".
    if (const auto ne = clause.find("!="); ne != std::string_view::npos)
        return Variable(story, CsvReader::Trim(clause.substr(0, ne))) != CsvReader::Trim(clause.substr(ne + 2));
    if (const auto eq = clause.find('='); eq != std::string_view::npos)
        return Variable(story, CsvReader::Trim(clause.substr(0, eq))) == CsvReader::Trim(clause.substr(eq + 1));
    return !Variable(story, clause).empty();
}

}  // namespace

bool ChatStoryLink::ConditionHolds(std::string_view condition, const ReplyChosen& replyChosen) {
    const EventManager* story = EventManager::Instance();
    for (std::string_view clause : Clauses(condition))
        if (!ClauseHolds(story, clause, replyChosen)) return false;
    return true;
}

std::vector<std::string_view> ChatStoryLink::Clauses(std::string_view condition) {
    return Split(condition, {"&", "＆"});
}

std::vector<std::string_view> ChatStoryLink::EffectItems(std::string_view effects) {
    return Split(effects, {";", "；"});
}

std::string_view ChatStoryLink::FiredEvent(std::string_view item) {
    for (std::string_view prefix : {std::string_view("触发:"), std::string_view("触发：")})
        if (item.substr(0, prefix.size()) == prefix) return CsvReader::Trim(item.substr(prefix.size()));
    return {};
}

bool ChatStoryLink::EventsAlreadyFired(std::string_view effects) {
    const EventManager* story = EventManager::Instance();
    if (!story) return false;
    bool any = false;
    for (std::string_view item : EffectItems(effects)) {
        const std::string_view id = FiredEvent(item);
        if (id.empty()) continue;
        if (!story->IsEventTriggered(std::string(id))) return false;
        any = true;
    }
    // Stays false when no item names an event, so effects that only set variables do not count as
    // already fired.
    return any;
}

void ChatStoryLink::ApplyEffects(std::string_view effects, bool fireEvents) {
    EventManager* story = EventManager::Instance();
    if (!story) return;
    // Items run in the order written: in "mood=1;触发:12" the variable is set before the event
    // fires.
    for (std::string_view item : EffectItems(effects)) {
        // A bare "触发:" gives an empty id too, so it falls through to the warning below.
        if (const std::string_view id = FiredEvent(item); !id.empty()) {
            if (fireEvents) story->TriggerEvent(std::string(id));
            continue;
        }
        // Only the first "=" splits: "note=a=b" stores "a=b" under "note".
        if (const auto eq = item.find('='); eq != std::string_view::npos) {
            story->SetGameVariable(std::string(CsvReader::Trim(item.substr(0, eq))),
                                   std::string(CsvReader::Trim(item.substr(eq + 1))));
        } else {
            engine::Log::Warning("[GroupChat] 无法理解的群聊效果: " + std::string(item));
        }
    }
}
