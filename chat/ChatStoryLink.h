#pragma once
// What the chat tables may ask of the story: a chat event's condition on story
// variables, and what sending a reply or opening a file does to the story.
//
// Condition: clauses joined by "&", each "name=value", "name!=value", a bare
// "name" (the variable holds a non-empty text), a number comparison "name<3"
// (also ">", "<=", ">="; an unset or unreadable variable counts as 0), or
// "选了:ID" / "没选:ID" (the player did / did not send reply message ID). Empty:
// always true.
// Effects: items joined by ";", each "name=value" (sets a story variable) or
// "触发:id" (fires that story event).
#include <functional>
#include <string_view>
#include <vector>

class ChatStoryLink {
public:
    // Whether the player sent reply message `id`; without one, "选了" never holds.
    using ReplyChosen = std::function<bool(int)>;
    static bool ConditionHolds(std::string_view condition, const ReplyChosen& replyChosen = {});
    // fireEvents false: only the variables are set (a late start takes earlier replies as given).
    static void ApplyEffects(std::string_view effects, bool fireEvents = true);
    // Whether the effects fire story events and every one of them has already fired (a file opened
    // before the game was saved).
    static bool EventsAlreadyFired(std::string_view effects);

    // The pieces as the game reads them, trimmed, empty ones left out (the checker reads the
    // tables with these too, so it never disagrees with the game about a line).
    static std::vector<std::string_view> Clauses(std::string_view condition);
    static std::vector<std::string_view> EffectItems(std::string_view effects);
    // The story event an effect item fires ("触发:id"), or empty.
    static std::string_view FiredEvent(std::string_view item);
};
