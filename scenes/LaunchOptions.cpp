/*
 * Turns the command line into a LaunchOptions value or a one-line failure, and holds the help
 * text. Parse walks the arguments once, cutting an inline "=value" off before it compares the
 * name, and returns at the first bad argument. Help and version are only recorded as flags, so
 * acting on them is left to the caller. When an option is repeated, the later value wins.
 */
#include "scenes/LaunchOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <string_view>

namespace scenes {

engine::Result<LaunchOptions> LaunchOptions::Parse(std::span<char* const> args) {
    using R = engine::Result<LaunchOptions>;
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A null entry is read as an empty argument and ends as an unknown option.
        std::string_view arg = args[i] ? args[i] : "";
        // "--name=value" and "--name value" both work.
        std::optional<std::string_view> inlineValue;
        // Cuts at the first '=' only, so "--content=a=b" keeps "a=b" as its value.
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Taking the next argument advances `i`, so an option must call this only once. For
        // "--start-minute 30" it moves `i` onto "30", and the loop then steps past it.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size() && args[i + 1]) return std::string_view(args[++i]);
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--writer") {
            if (inlineValue) return R::Fail("--writer takes no value");
            o.writer = true;
        } else if (arg == "--content") {
            const auto v = value();
            if (!v || v->empty()) return R::Fail("--content needs a folder: --content DIR");
            // With an error code the filesystem calls report failure without throwing; a path that
            // cannot be examined counts as not a folder.
            std::error_code ec;
            if (!std::filesystem::is_directory(std::filesystem::path(*v), ec))
                return R::Fail(fmt::format("--content: '{}' is not a folder", *v));
            // Stored as an absolute path, so a later change of working directory does not alter
            // which folder is meant.
            o.contentFolder = std::filesystem::absolute(std::filesystem::path(*v), ec).lexically_normal().string();
        } else if (arg == "--renderer") {
            const auto v = value();
            if (!v || (*v != "software" && *v != "gl"))
                return R::Fail("--renderer needs software or gl: --renderer software");
            // Stays unset without the option, which keeps "not asked" apart from "gl" (false).
            o.softwareRenderer = *v == "software";
        } else if (arg == "--start-minute") {
            const auto v = value();
            if (!v) return R::Fail("--start-minute needs a number: --start-minute N");
            int n = 0;
            const auto [end, err] = std::from_chars(v->data(), v->data() + v->size(), n);
            // The end check refuses "12x", and a number too large for int sets `err`. The accepted
            // range is 0 to 24 * 120 = 2880, both included.
            if (err != std::errc() || end != v->data() + v->size() || n < 0 || n > kMaxStartMinute)
                return R::Fail(fmt::format("--start-minute: '{}' is not a whole number of minutes from 0 to {}", *v,
                                           kMaxStartMinute));
            o.startMinute = n;
        } else {
            // Quotes the argument as typed, because `arg` may have lost its "=value".
            return R::Fail(fmt::format("unknown option '{}' (see nightjam --help)", args[i] ? args[i] : ""));
        }
    }
    return R::Ok(std::move(o));
}

const char* LaunchOptions::HelpText() {
    return "usage: nightjam [options]\n"
           "  --content DIR     play the content in DIR (a writer's copy of content/)\n"
           "  --writer          writer mode: the content is read again whenever a file in it\n"
           "                    is saved (Shift+R: at once), keeping the evening where it is;\n"
           "                    a panel lists what is wrong in the content, with file and line\n"
           "  --start-minute N  start act 1 at once (no title screen) with the clock at minute N\n"
           "                    (0 is 22:00); what came before counts as seen: earlier chat as\n"
           "                    history (first reply options), no earlier dialogs or windows\n"
           "  --renderer R      draw with the GPU (gl) or without it (software) this time,\n"
           "                    whatever the setting says; software is the steadier choice on a\n"
           "                    machine without a working GPU\n"
           "  --version         print the version and exit\n"
           "  --help            show this text and exit\n"
           "keys in the game: Esc pause menu, F5 quick save, F9 quick load, F11 full screen, F12 screenshot,\n"
           "  V read the focused element aloud (设置 → 朗读 reads new text by itself)\n";
}

}  // namespace scenes
