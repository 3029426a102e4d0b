#pragma once
// What the chat tables may ask of the story: a chat event's condition on story
// variables, and what sending a reply or opening a file does to the story.
//
// Condition: clauses joined by "&", each "name=value", "name!=value" or a bare
// "name" (the variable holds a non-empty text). Empty: always true.
// Effects: items joined by ";", each "name=value" (sets a story variable) or
// "触发:id" (fires that story event).
#include <string_view>

class ChatStoryLink {
public:
    static bool ConditionHolds(std::string_view condition);
    // fireEvents false: only the variables are set (a late start takes earlier replies as given).
    static void ApplyEffects(std::string_view effects, bool fireEvents = true);
    // Whether the effects fire story events and every one of them has already fired (a file opened
    // before the game was saved).
    static bool EventsAlreadyFired(std::string_view effects);
};
