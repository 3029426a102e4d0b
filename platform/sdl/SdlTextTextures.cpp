/*
 * Turns text runs into cached SDL textures, and moves the slow font work to other threads. Get
 * returns a cached run, makes it at once, or only notes it while Collect is gathering. Collect
 * turns the notes into jobs, Start or Render draws them to surfaces, and Finish makes textures of
 * those on the calling thread. The warming methods load new font sizes ahead of use. A font must
 * not be used by two threads at once, so wait with Finish and WaitForFonts before drawing with
 * fonts that threads may still hold.
 */
#include "platform/sdl/SdlTextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiTraversal.h"
#include "platform/ui/UiVisibility.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

// The two low bits hold the style, so keys never collide: size 20 gives 80 plain, 81 bold, 82
// italic and 83 both.
int StyleKey(int pixelSize, bool bold, bool italic) {
    return pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
}

void FirstLook(TTF_Font* f) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(f, U'中', &minx, &maxx, &miny, &maxy, &advance);
}

}  // namespace

SdlTextTextures::SdlTextTextures(SdlWindow& window, std::shared_ptr<const SdlTextMetrics> metrics)
    : window_(window), metrics_(std::move(metrics)) {}

// Both waits come first, since the threads use the fonts closed below. metrics_ is released only
// after this body, so the bytes behind the fonts are still mapped.
SdlTextTextures::~SdlTextTextures() {
    WaitForFonts();
    Finish(false);
    DropTextures();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void SdlTextTextures::DropTextures() {
    for (auto& [k, t] : cache_) SDL_DestroyTexture(t.texture);
    cache_.clear();
}

int SdlTextTextures::Evict(std::uint64_t unusedFrames) {
    const std::size_t before = cache_.size();
    for (auto it = cache_.begin(); it != cache_.end();) {
        // At frame 100 with a limit of 60, a texture last used at 40 stays and one from 39 goes.
        // The subtraction is unsigned, so a frame number set back below lastUsed would wrap and
        // evict.
        if (frame_ - it->second.lastUsed > unusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    return static_cast<int>(before - cache_.size());
}

TTF_Font* SdlTextTextures::FontAt(int pixelSize, bool bold, bool italic, int font) {
    // The lowest bit tells main from symbol font: bold at size 20 is 162 in the main font and 163
    // in the symbol font.
    const int key = StyleKey(pixelSize, bold, italic) * 2 + font;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = metrics_->OpenFont(font, pixelSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    // A failed open is stored as null too, so it is not tried again for each run.
    fonts_[key] = f;
    return f;
}

// Texts are rendered in their colour: copies without colour modulation take the
// software blitter's fast path.
const SdlTextTextures::Texture* SdlTextTextures::Get(const std::string& utf8, float fontSize, int pixelSize, bool bold,
                                                     bool italic, std::uint32_t rgb) {
    // The font size is in the key beside the pixel size because the stored measured width depends
    // on it. The text comes last, so no character in it can be mistaken for another field.
    keyBuffer_.clear();
    keyBuffer_ += std::to_string(rgb);
    keyBuffer_ += ':';
    keyBuffer_ += std::to_string(pixelSize);
    keyBuffer_ += bold ? 'b' : '-';
    keyBuffer_ += italic ? 'i' : '-';
    keyBuffer_ += std::to_string(fontSize);
    keyBuffer_ += '|';
    keyBuffer_ += utf8;
    if (auto it = cache_.find(keyBuffer_); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (collecting_) {
        // The same run may be noted several times in a pass; Collect keeps the first.
        requests_.push_back({keyBuffer_, utf8, fontSize, pixelSize, bold, italic, rgb});
        return nullptr;
    }
    int ascent = 0;
    SDL_Surface* s = Compose(Split(utf8, pixelSize, bold, italic), rgb, &ascent);
    return Make(keyBuffer_, s, ascent, utf8, fontSize, bold, italic);
}

// Takes over the surface and frees it whether or not a texture results. A failure is not cached,
// so the next Get tries again. The returned pointer survives later insertions, but not Evict or
// DropTextures.
const SdlTextTextures::Texture* SdlTextTextures::Make(const std::string& key, SDL_Surface* s, int ascent,
                                                      const std::string& utf8, float fontSize, bool bold, bool italic) {
    if (!s) return nullptr;
    Texture t;
    t.texture = SDL_CreateTextureFromSurface(window_.renderer(), s);
    t.id = nextId_++;
    t.width = s->w;
    t.height = s->h;
    t.ascent = ascent;
    t.measured = TextMetrics::Current().Measure(Utf8::Decode(utf8), FontStyle{fontSize, bold, italic});
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    ++made_;
    return &cache_.emplace(key, t).first->second;
}

// Runs on the calling thread only, as FontFor and FontAt both write to their caches. Empty text
// yields no parts, and Compose then returns null.
SdlTextTextures::Pieces SdlTextTextures::Split(const std::string& utf8, int pixelSize, bool bold, bool italic) {
    // Pieces of one font each; almost every run is a single piece in the main font.
    std::vector<std::pair<int, std::string>> pieces;
    Utf8::ForEachCodePoint(utf8, [&](char32_t cp) {
        const int font = metrics_->FontFor(cp);
        if (pieces.empty() || pieces.back().first != font) pieces.emplace_back(font, std::string());
        Utf8::Append(pieces.back().second, cp);
    });
    Pieces out;
    out.single = pieces.size() == 1 && pieces[0].first == 0;
    if (out.single) {
        out.parts.emplace_back(FontAt(pixelSize, bold, italic), utf8);
        return out;
    }
    for (auto& [font, text] : pieces) out.parts.emplace_back(FontAt(pixelSize, bold, italic, font), std::move(text));
    return out;
}

SDL_Surface* SdlTextTextures::Compose(const Pieces& pieces, std::uint32_t rgb, int* ascent) {
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    if (pieces.single) {
        TTF_Font* f = pieces.parts[0].first;
        if (!f) return nullptr;
        *ascent = TTF_FontAscent(f);
        return TTF_RenderUTF8_Blended(f, pieces.parts[0].second.c_str(), ink);
    }
    std::vector<std::pair<SDL_Surface*, int>> parts;  // surface, its font's ascent
    int width = 0, top = 0, below = 0;
    // Parts are lined up on a common baseline. With ascents 20 and 24 and heights 26 and 28, top
    // is 24 and below is 6, so the whole is 30 high and the first part starts at y 4. A part that
    // fails to render is left out.
    for (const auto& [f, text] : pieces.parts) {
        SDL_Surface* part = f ? TTF_RenderUTF8_Blended(f, text.c_str(), ink) : nullptr;
        if (!part) continue;
        const int a = TTF_FontAscent(f);
        parts.emplace_back(part, a);
        width += part->w;
        top = std::max(top, a);
        below = std::max(below, part->h - a);
    }
    SDL_Surface* whole =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, top + below, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (auto& [part, a] : parts) {
        if (whole) {
            // Copies colour and alpha unchanged; blending onto the empty surface would darken the
            // soft glyph edges.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, top - a, part->w, part->h};
            SDL_BlitSurface(part, nullptr, whole, &dst);
            x += part->w;
        }
        SDL_FreeSurface(part);
    }
    *ascent = top;
    return whole;
}

SdlTextTextures::JobsByFont SdlTextTextures::Collect(const std::function<void()>& drawTexts) {
    // Earlier threads hold pointers into jobs_, so they must end before it is refilled.
    Finish(true);
    // What the frame's texts lack, collected as drawing would ask for it.
    requests_.clear();
    collecting_ = true;
    drawTexts();
    collecting_ = false;
    // Fonts are opened (and characters sorted to fonts) here, before any thread starts.
    std::unordered_map<std::string, bool> seen;
    for (Request& r : requests_)
        if (seen.emplace(r.key, true).second) jobs_.emplace_back().request = std::move(r);
    requests_.clear();
    JobsByFont byFont;
    // Pointers are taken only now that jobs_ has its final size; growing it afterwards would leave
    // them dangling.
    for (Job& j : jobs_) {
        const Request& r = j.request;
        j.pieces = Split(r.utf8, r.pixelSize, r.bold, r.italic);
        const int style = StyleKey(r.pixelSize, r.bold, r.italic);
        // Keeps FontToWarm from handing this main font to a warming thread as well.
        warmed_[style * 2] = true;  // its first use is where it is drawn
        byFont[style].push_back(&j);
    }
    return byFont;
}

void SdlTextTextures::Render(const std::vector<Job*>& jobs) {
    for (Job* j : jobs) j->surface = Compose(j->pieces, j->request.rgb, &j->ascent);
}

void SdlTextTextures::Start(const JobsByFont& jobs) {
    // Each thread gets its own copy of the pointer list, so the map may go; the jobs themselves
    // stay in jobs_ until Finish.
    for (const auto& [font, group] : jobs)
        drawing_.push_back(std::async(std::launch::async, [group = group] { Render(group); }));
}

void SdlTextTextures::Finish(bool makeTextures) {
    if (ahead_.valid()) ahead_.get();
    for (std::future<void>& d : drawing_) d.wait();
    drawing_.clear();
    for (Job& j : jobs_) {
        const Request& r = j.request;
        // Make consumes the surface, or does nothing if rendering gave none; surfaces not passed
        // to it are freed below.
        if (makeTextures && window_.renderer() && !cache_.count(r.key))
            Make(r.key, j.surface, j.ascent, r.utf8, r.fontSize, r.bold, r.italic);
        else if (j.surface)
            SDL_FreeSurface(j.surface);
    }
    jobs_.clear();
}

// Marked before opening, so a size that cannot be opened also gives null from then on. Only the
// main font is warmed.
TTF_Font* SdlTextTextures::FontToWarm(int px, bool bold, bool italic) {
    const int key = StyleKey(px, bold, italic) * 2;
    if (warmed_.count(key)) return nullptr;
    warmed_[key] = true;
    return FontAt(px, bold, italic);
}

void SdlTextTextures::WarmShown(const std::vector<UiNodeVisit>& visits) {
    for (const UiNodeVisit& v : visits) {
        if (v.alpha <= 0 || (v.clip && !UiVisibility::Overlaps(v.screen.Bounds(), v.clip))) continue;
        // A font at a new size gets its first look on another thread too. Fonts
        // are opened here, one at a time, as the font engine asks.
        v.node->ForEachComponent<const Text>([&](const Text* text) {
            if (!text->IsActiveAndEnabled() || text->text().empty()) return;
            // Rounded to whole pixels and at least 1: size 18 at scale 1.5 gives 27.
            const int px = std::max(1, static_cast<int>(std::lround(text->fontSize * v.screen.scale.y)));
            TTF_Font* f = FontToWarm(px, text->bold, text->italic);
            if (!f) return;
            warming_.push_back(std::async(std::launch::async, [f] { FirstLook(f); }));
        });
    }
}

void SdlTextTextures::Presented() {
    if (warmLater_.empty()) return;
    // The next frame waits for it only if it comes first (and draws nothing new, mostly).
    warming_.push_back(std::async(std::launch::async, [fonts = std::move(warmLater_)] {
        for (TTF_Font* f : fonts) FirstLook(f);
    }));
    warmLater_.clear();
}

void SdlTextTextures::WaitForFonts() {
    for (std::future<void>& f : warming_) f.wait();
    warming_.clear();
}

}  // namespace engine
