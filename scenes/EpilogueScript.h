#pragma once
// The epilogue as its writer wrote it (Data/Epilogue/Epilogue.json): the
// studio's group chat the evening after the jam, each line with an optional
// condition on what happened (the jam's result, the evening's choices), a
// reply the player picks at the end, and the credits. Reading reports each bad
// entry with its file and line and leaves it out; the rest still plays.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/ContentFinding.h"

namespace scenes {

// What the epilogue's conditions and {placeholders} read: story variables and
// the jam's facts, all as text.
using EpilogueFactMap = std::map<std::string, std::string, std::less<>>;

class EpilogueScript {
public:
    static constexpr const char* kPath = "Data/Epilogue/Epilogue";

    struct Line;
    struct Reply {
        std::string text;        // what the player's button and message say
        std::vector<Line> then;  // what the chat says to it
        int line = 0;
    };
    struct Line {
        std::string sender;          // a name of the chat's character table; empty for a note in the middle
        std::string text;            // may hold {fact} placeholders
        std::string when;            // condition; empty: always
        float delay = -1;            // seconds before it shows; below 0: by its length
        std::vector<Reply> replies;  // not empty: the player answers here instead
        int line = 0;
    };
    struct CreditLine {
        std::string text;
        // Part of a font file's name: the line shows only when the game draws with that font
        // (or when it cannot tell which fonts it draws with).
        std::string font;
        int line = 0;
    };
    struct CreditSection {
        std::string heading;
        std::vector<CreditLine> lines;
        // For a font in use that no line names: "{0}" is its file's name. Empty: not mentioned.
        std::string otherFont;
        int line = 0;
    };

    std::string title;  // the chat window's title
    std::vector<Line> lines;
    std::string creditsTitle;
    std::vector<CreditSection> credits;
    std::string creditsEnd;  // the last words of the roll
    std::vector<engine::ContentFinding> findings;
    bool missing = false;

    static EpilogueScript Load();
    static EpilogueScript FromText(std::string file, std::string_view text);

    // Condition: clauses joined by "&", each "name=value", "name!=value" (a value may list
    // alternatives joined by "|"), "name>=n", "name<=n", "name>n", "name<n" (numbers), a bare
    // name (the fact is not empty), "!name" (it is), and as the endings write them "成就:id" and
    // "未成就:id". Empty: true. An unset fact reads as "".
    static bool Holds(std::string_view condition, const EpilogueFactMap& facts);
    // Clauses that do not read as a condition; empty when the condition is well formed.
    static std::vector<std::string> ConditionErrors(std::string_view condition);
    // The fact names a condition or a text reads.
    static std::vector<std::string> FactsIn(std::string_view condition);
    static std::vector<std::string> PlaceholdersIn(std::string_view text);
    // {name} replaced by the fact's value ("" when unset); "{{" and "}}" are braces.
    static std::string Fill(std::string_view text, const EpilogueFactMap& facts);

    // The lines that play with these facts, in order (replies keep their own `then`).
    std::vector<const Line*> Select(const EpilogueFactMap& facts) const;
    static std::vector<const Line*> Select(const std::vector<Line>& lines, const EpilogueFactMap& facts);

    // The lines of a section as the roll shows them, given the font files the game draws with.
    static std::vector<std::string> CreditLines(const CreditSection& section,
                                                const std::vector<std::string>& fontFiles);

    // Seconds a line waits before it shows when its writer gave none: longer lines take longer to type.
    static float TypingSeconds(std::string_view text);
};

}  // namespace scenes
