/*
 * Derives glyph widths from code point and font size; tab is tested first because it also lies
 * below 0x20.
 */
#include "platform/ui/HeadlessTextMetrics.h"

namespace engine {

float HeadlessTextMetrics::Advance(char32_t cp, const FontStyle& style) const {
    if (cp == '\t') return style.size;
    if (cp < 0x20 || cp == 0x7F) return 0;
    return IsWide(cp) ? style.size : style.size * 0.5f;
}

}  // namespace engine
