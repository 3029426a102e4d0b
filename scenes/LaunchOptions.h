#pragma once
// The game's command line: a writer's copy of the content folder, writer
// mode, a start minute for act 1, the renderer, and the help text.
#include <optional>
#include <span>
#include <string>

#include "platform/core/Result.h"

namespace scenes {

class LaunchOptions {
public:
    std::optional<std::string> contentFolder;
    std::optional<int> startMinute;
    bool writer = false;                   // reload the content while the game runs, its findings on screen
    std::optional<bool> softwareRenderer;  // --renderer: for this run, over the setting
    bool help = false;
    bool version = false;

    // The latest minute a start can ask for: the act-1 clock through all jam days.
    static constexpr int kMaxStartMinute = 24 * 120;

    // Arguments after the program name. A bad value fails with one line saying why.
    static engine::Result<LaunchOptions> Parse(std::span<char* const> args);
    static const char* HelpText();
};

}  // namespace scenes
