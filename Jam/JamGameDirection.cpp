/*
 * Formats a direction as one line of text, leaving the icon out.
 */
#include "Jam/JamGameDirection.h"

#include <fmt/format.h>

namespace Jam {

std::string JamGameDirection::ToString() const {
    return fmt::format("{0}/{1}（{2}）", dimension, genre, Jam::ToString(keyAbility));
}

}  // namespace Jam
