#pragma once
// Finds a font file that has Chinese glyphs, through fontconfig.
#include <string>

#include "platform/core/Result.h"

namespace engine {

class FontLocator {
public:
    // The error names the Debian package to install.
    static Result<std::string> FindCjkFont();
};

}  // namespace engine
