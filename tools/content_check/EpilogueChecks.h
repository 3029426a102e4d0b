#pragma once
// Checks of the epilogue file beyond what its reader reports: every sender is
// a character of the chat's table, every {placeholder} names a fact the game
// provides, every condition asks for a fact (and a value) something writes,
// and the replies and credits fit the labels that show them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

class EpilogueChecks {
public:
    struct Known {
        std::set<std::string> characters;                        // names of the character table
        std::multimap<std::string, std::string> variableWrites;  // story variable -> each value written
        std::set<std::string> achievements;
    };
    // Reads the epilogue under the resource root; findings name its file and line.
    static void Run(const Known& known, std::vector<engine::ContentFinding>& out);
};
