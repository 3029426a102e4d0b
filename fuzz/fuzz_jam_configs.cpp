// The jam configuration files: the first byte picks the file, the rest is its text.
#include <string>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEventCatalog.h"
#include "Jam/JamLotteryConfig.h"
#include "Jam/JamLotteryEffectConfig.h"
#include "Jam/JamLotteryLevelConfig.h"
#include "Jam/JamTargetTable.h"
#include "Jam/JamTeammateConfig.h"
#include "Jam/JamTextConfig.h"
#include "fuzz/FuzzSupport.h"

using namespace Jam;

namespace {

// Puts the text where T's own loader looks for it, then loads it through the normal path. T needs
// a kResourcePath and a default constructor.
template <class T>
void Read(std::string_view text) {
    fuzz::WriteResource(std::string(T::kResourcePath) + ".json", text);
    // A fresh object for each input, so values from an earlier one cannot carry over.
    T config{};
    (void)JamConfigLoader::Load<T>(T::kResourcePath, config);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick by, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    // A first byte of 11 gives 11 % 9 = 2, the event catalog; remainder 8 falls to the default. A
    // new case needs a larger divisor too, or it is never reached.
    switch (data[0] % 9) {
        case 0:
            Read<JamDirectionConfig>(text);
            break;
        case 1:
            Read<JamEconomyConfig>(text);
            break;
        case 2:
            Read<JamEventCatalog>(text);
            break;
        case 3:
            Read<JamLotteryConfig>(text);
            break;
        case 4:
            Read<JamLotteryEffectConfig>(text);
            break;
        case 5:
            Read<JamLotteryLevelConfig>(text);
            break;
        case 6:
            Read<JamTargetTable>(text);
            break;
        case 7:
            Read<JamTeammateConfig>(text);
            break;
        default:
            Read<JamTextConfig>(text);
            break;
    }
    return 0;
}
