// ui_gallery: every kind of element in a real window.
//   ui_gallery [--entries N] [--screenshot file.png] [--frames N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/World.h"
#include "platform/sdl/SdlApp.h"
#include "tools/ui_gallery/Gallery.h"

int main(int argc, char** argv) {
    int entries = 500, frames = -1;
    std::string shot;
    // A count, or nothing when the text is not a whole number.
    const auto number = [](const char* text, int& out) {
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        // No digits leaves end at text, and "12x" stops at the x, so both are refused. The range
        // is checked on the long, before the cast to int. -1 passes because that is how frames
        // says "no limit".
        if (end == text || *end != '\0' || v < -1 || v > 1000000) return false;
        out = static_cast<int>(v);
        return true;
    };
    // Arguments are read in pairs of name and value; an unknown name is skipped with its value,
    // and a last argument without a value is not read.
    for (int i = 1; i + 1 < argc; i += 2) {
        bool good = true;
        if (!std::strcmp(argv[i], "--entries"))
            good = number(argv[i + 1], entries);
        else if (!std::strcmp(argv[i], "--screenshot"))
            shot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            good = number(argv[i + 1], frames);
        if (!good) {
            std::fprintf(stderr, "ui_gallery: %s needs a whole number, not \"%s\"\n", argv[i], argv[i + 1]);
            return 2;
        }
    }
    engine::SdlApp app;
    engine::AppOptions options;
    options.window.title = "nightjam — ui gallery";
    options.audio = false;
    if (engine::Status s = app.Init(options); !s) {
        std::fprintf(stderr, "ui_gallery: %s\n", s.error().c_str());
        return 1;
    }
    engine::World world;
    gallery::Build(entries);
    if (frames < 0) return app.Run(world);
    for (int i = 0; i < frames; ++i) {
        // Asked for before the last frame runs: with --frames 3 that is i = 2. A screenshot
        // therefore needs --frames of at least 1.
        if (i == frames - 1 && !shot.empty()) app.RequestScreenshot(shot);
        if (!app.Frame(world, 1.0f / 60.0f)) break;
    }
    return 0;
}
