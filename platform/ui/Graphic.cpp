/*
 * Multiplies the two colours channel by channel, so a stateTint of all ones changes nothing.
 */
#include "platform/ui/Graphic.h"

namespace engine {

Color Graphic::DrawColor() const {
    return Multiply(color, stateTint);
}

}  // namespace engine
