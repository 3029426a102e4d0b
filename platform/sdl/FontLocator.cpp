/*
 * Asks fontconfig for a font file by family name and accepts it only if it has the sample
 * characters. Both searches try their names in order through Match, and the first path found wins.
 * Each calls FcInit first, and Release undoes it for both.
 */
#include "platform/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <initializer_list>

namespace engine {
namespace {

// Asks fontconfig for the best match of a pattern that must cover the sample characters.
std::string Match(const char* family, std::initializer_list<FcChar32> sample) {
    std::string path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) return path;
    FcCharSet* cs = FcCharSetCreate();
    for (FcChar32 c : sample) FcCharSetAddChar(cs, c);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcCharSet* have = nullptr;
        FcChar8* file = nullptr;
        // FcFontMatch gives its nearest font even when the family is not installed, so the
        // coverage is checked here; the file may thus belong to another family than the one asked
        // for.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetIsSubset(cs, have) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // Copied, as the file name belongs to match and goes with it.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

}  // namespace

Result<std::string> FontLocator::FindCjkFont() {
    if (!FcInit()) return Result<std::string>::Fail("fontconfig could not be initialised");
    constexpr std::array<const char*, 4> families = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "sans"};
    for (const char* f : families) {
        std::string p = Match(f, {0x4E2Du, 0x6587u, 0x6E38u, 0x620Fu});  // 中文游戏
        if (!p.empty()) return Result<std::string>::Ok(p);
    }
    return Result<std::string>::Fail(
        "No font with Chinese characters was found. Install one: sudo apt-get install fonts-wqy-microhei "
        "(or fonts-noto-cjk)");
}

std::string FontLocator::FindSymbolFont() {
    // Fontconfig failing to start gives the same empty path as no match, so a caller cannot tell
    // them apart.
    if (!FcInit()) return {};
    for (const char* f : {"DejaVu Sans", "sans"}) {
        std::string p = Match(f, {0x2713u, 0x2717u, 0x2192u});  // ✓ ✗ →
        if (!p.empty()) return p;
    }
    return {};
}

void FontLocator::Release() {
    FcFini();
}

}  // namespace engine
