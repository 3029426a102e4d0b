/*
 * Holds the one process-wide measurement service and the character-width test used for line
 * breaking. Current reads the shared pointer that Install replaces, and each Install raises a
 * counter that caches can compare to notice their measurements are stale.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/HeadlessTextMetrics.h"

namespace engine {
namespace {
// A function-local static is created on first use, so measuring works even during static
// initialisation of other files.
std::shared_ptr<const TextMetrics>& Installed() {
    static std::shared_ptr<const TextMetrics> metrics = std::make_shared<HeadlessTextMetrics>();
    return metrics;
}
int g_generation = 0;
}  // namespace

float TextMetrics::Measure(std::u32string_view run, const FontStyle& style) const {
    float w = 0;
    for (char32_t cp : run) w += Advance(cp, style);
    return w;
}

const TextMetrics& TextMetrics::Current() {
    return *Installed();
}

void TextMetrics::Install(std::shared_ptr<const TextMetrics> metrics) {
    // The previous service is released here, so a reference obtained from Current must not be kept
    // across an Install unless something else owns the service.
    Installed() = metrics ? std::move(metrics) : std::make_shared<HeadlessTextMetrics>();
    ++g_generation;
}

int TextMetrics::Generation() {
    return g_generation;
}

bool TextMetrics::IsWide(char32_t cp) {
    struct Range {
        char32_t first, last;
    };
    // East Asian Width W and F, coarsely merged.
    static constexpr Range kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // Quick exit for Latin and other text below the first range.
    if (cp < 0x1100) return false;
    for (const Range& r : kWide)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace engine
