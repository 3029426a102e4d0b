// The desktop's content files (e-mails, advertisements, event collections, shop,
// popups): the first byte picks the file, the rest is its text; the others stay absent.
#include <array>

#include "fuzz/FuzzSupport.h"
#include "scenes/DesktopContent.h"

using scenes::DesktopContent;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<const char*, 5> kFiles = {DesktopContent::kMailsPath, DesktopContent::kAdsPath,
                                                          DesktopContent::kCollectionsPath, DesktopContent::kShopPath,
                                                          DesktopContent::kPopupsPath};
    const std::size_t pick = data[0] % kFiles.size();
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        fuzz::WriteResource(std::string(kFiles[i]) + ".json", i == pick ? fuzz::Text(data + 1, size - 1) : "{}");
    (void)DesktopContent::Load();
    return 0;
}
