/*
 * Measures text with SDL_ttf fonts opened at one reference size, and opens the same font files at
 * other sizes for drawing. Open maps each file into memory and makes a regular, a bold and an
 * optional symbol face. Advance asks FontFor which face has a character, then caches its width per
 * unit of size. These caches are filled from const methods without a lock, so calls that measure
 * must not overlap between threads.
 */
#include "platform/sdl/SdlTextMetrics.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <climits>
#include <future>
#include <vector>

namespace engine {

SdlTextMetrics::Mapped::~Mapped() {
    if (bytes) munmap(const_cast<void*>(bytes), size);
}

// Call once per object, as a second call would overwrite the first mapping without releasing it.
// On failure bytes stays null, which OpenMapped takes as the sign to read the file by name.
bool SdlTextMetrics::Mapped::Map(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The memory stream takes an int's worth of bytes; a larger file is read through a file stream.
    void* p = fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX
                  ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (p == MAP_FAILED) return false;
    bytes = p;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

namespace {

// A font from mapped bytes; a font file that cannot be mapped is read through a file stream.
TTF_Font* OpenMapped(const SdlTextMetrics::Mapped& data, const std::string& file, int pixelSize) {
    if (!data.bytes) return TTF_OpenFont(file.c_str(), pixelSize);
    SDL_RWops* rw = SDL_RWFromConstMem(data.bytes, static_cast<int>(data.size));
    // The 1 hands the stream to the font, which closes it. The mapped bytes are not copied, so
    // they must outlive the font.
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

}  // namespace

TTF_Font* SdlTextMetrics::OpenFont(int font, int pixelSize) const {
    return font == 1 ? OpenMapped(symbolData_, symbolFile_, pixelSize) : OpenMapped(data_, file_, pixelSize);
}

Result<std::shared_ptr<SdlTextMetrics>> SdlTextMetrics::Open(const std::string& fontFile,
                                                             const std::string& symbolFile) {
    using R = Result<std::shared_ptr<SdlTextMetrics>>;
    if (!TTF_WasInit() && TTF_Init() != 0)
        return R::Fail(fmt::format("the font library cannot start: {}", TTF_GetError()));
    std::shared_ptr<SdlTextMetrics> m(new SdlTextMetrics());
    m->file_ = fontFile;
    m->data_.Map(fontFile);
    // Regular and bold are separate fonts over the same bytes because style is set on the font
    // itself, and Warm uses them on different threads.
    m->regular_ = m->OpenFont(0, kReferenceSize);
    m->bold_ = m->OpenFont(0, kReferenceSize);
    if (!m->regular_ || !m->bold_)
        return R::Fail(fmt::format("the font {} cannot be opened: {}", fontFile, TTF_GetError()));
    TTF_SetFontHinting(m->regular_, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(m->bold_, TTF_HINTING_LIGHT);
    TTF_SetFontStyle(m->bold_, TTF_STYLE_BOLD);
    if (!symbolFile.empty()) {
        m->symbolFile_ = symbolFile;
        m->symbolData_.Map(symbolFile);
        m->symbol_ = m->OpenFont(1, kReferenceSize);
        if (m->symbol_)
            TTF_SetFontHinting(m->symbol_, TTF_HINTING_LIGHT);
        else
            m->symbolFile_.clear();
    }
    return R::Ok(std::move(m));
}

void SdlTextMetrics::Warm() const {
    // Each face on a thread of its own: they share nothing.
    std::vector<std::future<void>> warming;
    for (TTF_Font* f : {bold_, symbol_})
        if (f)
            warming.push_back(std::async(std::launch::async, [f] {
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                TTF_GlyphMetrics32(f, U'中', &minx, &maxx, &miny, &maxy, &advance);
            }));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(regular_, U'中', &minx, &maxx, &miny, &maxy, &advance);
    for (std::future<void>& w : warming) w.wait();
}

// The fonts are closed here, before the members holding the mapped bytes they read from are
// destroyed.
SdlTextMetrics::~SdlTextMetrics() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (symbol_) TTF_CloseFont(symbol_);
}

int SdlTextMetrics::FontFor(char32_t cp) const {
    if (!symbol_ || cp < 0x2000) return 0;  // the main font has Latin and CJK
    if (auto it = fontFor_.find(cp); it != fontFor_.end()) return it->second;
    // The symbol font is chosen only when the main one lacks the character and it has it; if both
    // lack it, the main font is used.
    const int f = !TTF_GlyphIsProvided32(regular_, static_cast<Uint32>(cp)) &&
                          TTF_GlyphIsProvided32(symbol_, static_cast<Uint32>(cp))
                      ? 1
                      : 0;
    fontFor_.emplace(cp, f);
    return f;
}

float SdlTextMetrics::Advance(char32_t cp, const FontStyle& style) const {
    if (cp == U'\n' || cp == U'\r') return 0;
    auto& cache = style.bold ? boldAdvance_ : regularAdvance_;  // symbol-font characters live here too
    float perUnit;
    if (auto it = cache.find(cp); it != cache.end()) {
        perUnit = it->second;
    } else {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_Font* f = FontFor(cp) == 1 ? symbol_ : (style.bold ? bold_ : regular_);
        // A character without metrics counts as half the font's height, and that guess is cached
        // too.
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
            advance = TTF_FontHeight(f) / 2;
        // Stored per unit of size: an advance of 32 at reference size 64 gives 0.5, so text of
        // size 20 advances 10.
        perUnit = static_cast<float>(advance) / static_cast<float>(kReferenceSize);
        cache.emplace(cp, perUnit);
    }
    return perUnit * style.size;
}

// Bold and symbol text use the regular face's spacing too, so mixed runs keep one line height.
float SdlTextMetrics::LineHeight(float size) const {
    return static_cast<float>(TTF_FontLineSkip(regular_)) * size / static_cast<float>(kReferenceSize);
}

float SdlTextMetrics::Ascent(float size) const {
    return static_cast<float>(TTF_FontAscent(regular_)) * size / static_cast<float>(kReferenceSize);
}

std::vector<std::string> SdlTextMetrics::FontFiles() const {
    std::vector<std::string> files{file_};
    if (!symbolFile_.empty()) files.push_back(symbolFile_);
    return files;
}

}  // namespace engine
