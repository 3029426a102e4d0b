// The four chat tables, each reading the same text.
#include "chat/ChatTableParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view into the fuzzer's buffer, without a terminating null and valid for this call only.
    const std::string_view text = fuzz::Text(data, size);
    engine::ContentFinding failure;
    (void)ChatTableParser::ParseCharacters(text, "Characters", &failure);
    (void)ChatTableParser::ParseChatEvents(text, "ChatEvents", &failure);
    (void)ChatTableParser::ParseMessageGroups(text, "MessageGroups", &failure);
    (void)ChatTableParser::ParseMessages(text, "Messages", &failure);
    (void)ChatTableParser::ParseHtmlColor(text.substr(0, 16));
    // Parse results are dropped; a rejected table is a normal outcome, and only a crash or
    // sanitizer report counts.
    return 0;
}
