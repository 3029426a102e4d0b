/*
 * Reads the small condition and effect texts of the chat tables and turns them into queries and
 * changes on EventManager. Conditions and effects go through the same Split and Trim, so blanks
 * around items, names and values don't matter and empty items vanish. ConditionHolds and
 * EventsAlreadyFired only read the story, while ApplyEffects changes it.
 */
#include "chat/ChatStoryLink.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "story/EventManager.h"

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits at any of the separators (each given as a UTF-8 string); empty pieces are dropped.
std::vector<std::string_view> Split(std::string_view s, std::initializer_list<std::string_view> separators) {
    // The pieces are views into the caller's text, which must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t width = 0;
        // The width is in bytes, since a full-width separator takes three in UTF-8 and has to be
        // skipped whole.
        for (std::string_view sep : separators)
            if (s.substr(i, sep.size()) == sep) width = sep.size();
        if (width == 0) {
            ++i;
            continue;
        }
        if (auto piece = Trim(s.substr(start, i - start)); !piece.empty()) pieces.push_back(piece);
        i += width;
        start = i;
    }
    if (auto piece = Trim(s.substr(start)); !piece.empty()) pieces.push_back(piece);
    return pieces;
}

// Without a story every variable reads as empty, so "a=1" fails while "a!=1" holds.
std::string Variable(const EventManager* story, std::string_view name) {
    return story ? story->GetGameVariable<std::string>(std::string(name), std::string()) : std::string();
}

}  // namespace

bool ChatStoryLink::ConditionHolds(std::string_view condition) {
    const EventManager* story = EventManager::Instance();
    for (std::string_view clause : Split(condition, {"&", "＆"})) {
        // Tested before "=", because "a!=b" contains that sign too and would otherwise be read as
        // a variable named "a!".
        if (const auto ne = clause.find("!="); ne != std::string_view::npos) {
            if (Variable(story, Trim(clause.substr(0, ne))) == Trim(clause.substr(ne + 2))) return false;
        } else if (const auto eq = clause.find('='); eq != std::string_view::npos) {
            if (Variable(story, Trim(clause.substr(0, eq))) != Trim(clause.substr(eq + 1))) return false;
        } else if (Variable(story, clause).empty()) {
            return false;
        }
    }
    return true;
}

namespace {

// The story event an effect item fires, or empty.
std::string_view FiredEvent(std::string_view item) {
    // Both the ASCII and the full-width colon are accepted. A prefix with no id after it yields
    // empty, just like an item that fires nothing.
    for (std::string_view prefix : {std::string_view("触发:"), std::string_view("触发：")})
        if (item.substr(0, prefix.size()) == prefix) return Trim(item.substr(prefix.size()));
    return {};
}

}  // namespace

bool ChatStoryLink::EventsAlreadyFired(std::string_view effects) {
    const EventManager* story = EventManager::Instance();
    if (!story) return false;
    bool any = false;
    for (std::string_view item : Split(effects, {";", "；"})) {
        const std::string_view id = FiredEvent(item);
        // Variable items have no say here. Effects made only of them leave any false, so the
        // answer is false.
        if (id.empty()) continue;
        if (!story->IsEventTriggered(std::string(id))) return false;
        any = true;
    }
    return any;
}

void ChatStoryLink::ApplyEffects(std::string_view effects, bool fireEvents) {
    EventManager* story = EventManager::Instance();
    if (!story) return;
    // Items run left to right: "a=1;触发:5" sets a before event 5 fires.
    for (std::string_view item : Split(effects, {";", "；"})) {
        if (const std::string_view id = FiredEvent(item); !id.empty()) {
            if (fireEvents) story->TriggerEvent(std::string(id));
            // Skips the item even when firing is off, so it is neither taken for an assignment nor
            // logged as unknown.
            continue;
        }
        // Only the first "=" splits, so "a=b=c" stores "b=c" in a.
        if (const auto eq = item.find('='); eq != std::string_view::npos) {
            story->SetGameVariable(std::string(Trim(item.substr(0, eq))), std::string(Trim(item.substr(eq + 1))));
        } else {
            engine::Log::Warning("[GroupChat] 无法理解的群聊效果: " + std::string(item));
        }
    }
}
