// The story event file.
#include "fuzz/FuzzSupport.h"
#include "platform/io/ContentJson.h"
#include "story/StoryEventList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built straight from the input text, so this target writes no resource file; the path goes
    // along as an argument.
    engine::ContentJson doc = engine::ContentJson::FromText("Data/Story/StoryEvents.json", fuzz::Text(data, size));
    (void)StoryEventList::Read(doc);
    return 0;
}
