#pragma once
// One work-log question: a row of the question table, linked to its segment.
// Shared by reference between the loader and the runtimes.
#include <string>
#include <vector>

struct LogQuestion {
    int questionID = 0;
    int segmentID = 0;
    std::string questionText;
    std::vector<std::string> options = std::vector<std::string>(3);
    // 0-based indices into options; clicking any one of them is right.
    std::vector<int> correctOptionIndices;
    std::string feedback;
    bool requireAllCorrect = false;
    // Game minutes that one click spends.
    int timeCost = 2;
    // Line of the row in its table, for messages that point at it; 0 when not read from a table.
    int sourceLine = 0;
};
