#pragma once
// Text metrics of the real font. Advances are read once from the font opened
// at a large reference size and scaled linearly, so measurements are the same
// at every window size and drawing can fit each run exactly into its width.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/TextMetrics.h"

// SDL_ttf's own name for its font, declared here to keep its header out.
using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class SdlTextMetrics : public TextMetrics {
public:
    static constexpr int kReferenceSize = 64;

    // Opens the font file, and the symbol font for what it lacks (may be empty); the error names the file.
    static Result<std::shared_ptr<SdlTextMetrics>> Open(const std::string& fontFile,
                                                        const std::string& symbolFile = {});
    ~SdlTextMetrics() override;

    float Advance(char32_t cp, const FontStyle& style) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
    std::vector<std::string> FontFiles() const override;

    const std::string& file() const { return file_; }
    // Makes each font ready for its first measurement (the font engine's
    // first look at a face is costly); safe on another thread while nothing
    // else uses this object.
    void Warm() const;
    // 0: the main font draws this character; 1: the symbol font does.
    int FontFor(char32_t cp) const;
    const std::string& fileOf(int font) const { return font == 1 ? symbolFile_ : file_; }
    // A font (0 main, 1 symbol) at a pixel size, read from the file's bytes mapped
    // into memory once and shared by every size; the caller closes it (before this
    // object goes). Null when it cannot be opened.
    TTF_Font* OpenFont(int font, int pixelSize) const;

    // A font file mapped read-only: its pages are the page cache's, read once
    // from disk however many sizes and threads use them.
    struct Mapped {
        const void* bytes = nullptr;
        std::size_t size = 0;
        Mapped() = default;
        Mapped(const Mapped&) = delete;
        Mapped& operator=(const Mapped&) = delete;
        ~Mapped();
        bool Map(const std::string& file);
    };

private:
    SdlTextMetrics() = default;
    std::string file_;
    Mapped data_, symbolData_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    std::string symbolFile_;
    TTF_Font* symbol_ = nullptr;
    mutable std::unordered_map<char32_t, int> fontFor_;
    mutable std::unordered_map<char32_t, float> regularAdvance_;
    mutable std::unordered_map<char32_t, float> boldAdvance_;
};

}  // namespace engine
