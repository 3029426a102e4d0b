#pragma once
// Text measurement service. Wrapping, truncation and preferred sizes ask only
// this, so layout runs the same headless and with a real font; the window
// backend installs the font's metrics.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontStyle {
    float size = 14;
    bool bold = false;
    bool italic = false;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Horizontal advance of one code point.
    virtual float Advance(char32_t cp, const FontStyle& style) const = 0;
    // Distance between the tops of two lines at line spacing 1.
    virtual float LineHeight(float size) const = 0;
    // Distance from a line's top to its baseline.
    virtual float Ascent(float size) const = 0;
    // Width of a run; the sum of advances unless a font knows better.
    virtual float Measure(std::u32string_view run, const FontStyle& style) const;
    // The font files text is drawn with (the credits name them); empty where text is measured without fonts.
    virtual std::vector<std::string> FontFiles() const { return {}; }

    // The installed service (the headless one until something else is installed).
    static const TextMetrics& Current();
    // Null puts the headless service back.
    static void Install(std::shared_ptr<const TextMetrics> metrics);
    // Changes with every Install, so cached text layouts know to redo themselves.
    static int Generation();

    // East Asian wide and full-width characters (CJK ideographs, kana, Hangul,
    // full-width forms, most emoji).
    static bool IsWide(char32_t cp);
};

}  // namespace engine
