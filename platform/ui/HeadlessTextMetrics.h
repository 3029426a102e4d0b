#pragma once
// Deterministic metrics for builds without a font: a wide glyph is as wide as
// the font size, anything else half of it; lines are 1.2 x the size apart.
#include "platform/ui/TextMetrics.h"

namespace engine {

class HeadlessTextMetrics : public TextMetrics {
public:
    float Advance(char32_t cp, const FontStyle& style) const override;
    float LineHeight(float size) const override { return size * 1.2f; }
    float Ascent(float size) const override { return size; }
};

}  // namespace engine
