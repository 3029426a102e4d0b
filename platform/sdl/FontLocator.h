#pragma once
// Finds a font file that has Chinese glyphs, through fontconfig.
#include <string>

#include "platform/core/Result.h"

namespace engine {

class FontLocator {
public:
    // The error names the Debian package to install.
    static Result<std::string> FindCjkFont();
    // A font for the symbols the Chinese font lacks (check marks, arrows); empty when there is none.
    static std::string FindSymbolFont();
    // Gives back what fontconfig holds (its configuration and caches, a few megabytes) once the
    // fonts are found; a later search starts it again.
    static void Release();
};

}  // namespace engine
