// The three work-log tables, each reading the same text.
#include <map>

#include "fuzz/FuzzSupport.h"
#include "worklog/LogTableParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // One finding serves all the parsers below, so it may already be filled when the next one
    // starts.
    engine::ContentFinding failure;
    (void)LogTableParser::ParseTimeSegments(text, "TimeSegments.csv", &failure);
    (void)LogTableParser::ParseQuestions(text, "Questions.csv", &failure);
    // Made anew for each input, so entries from earlier inputs do not pile up.
    std::map<int, int> lines;
    (void)LogTableParser::ParseCorrectAnswers(text, "CorrectAnswers.csv", &lines, &failure);
    (void)LogTableParser::ParseCorrectIndices(text.substr(0, 64));
    return 0;
}
