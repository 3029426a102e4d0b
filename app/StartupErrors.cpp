/*
 * Checks that the essential content is readable, and turns start-up failures into bilingual
 * messages for the player. The content check runs before the window is opened and its result goes
 * to ContentMessage; a window error goes through Classify to PlayerMessage instead. Both texts end
 * with the log's location when there is one, and ReportFatal delivers them. ReportFatal only
 * reports: it returns to its caller, which must end the program itself.
 */
#include "app/StartupErrors.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/ContentSource.h"

namespace startup {
namespace {

// Without these there is no evening and no jam; the rest of the content the
// game does without, with a line in the log naming what is wrong.
constexpr const char* kEssentialContent[] = {
    "Data/Chat/Characters.csv",
    "Data/Chat/ChatEvents.csv",
    "Data/Chat/MessageGroups.csv",
    "Data/Chat/Messages.csv",
    "Data/TimeSegments.csv",
    "Data/Questions.csv",
    "Data/CorrectAnswers.csv",
    "Data/Story/StoryEvents.json",
    "Data/Story/Endings.json",
    "Jam/Configs/DirectionConfig.json",
    "Jam/Configs/TargetRequirements.json",
    "Jam/Configs/TeammateConfig.json",
    "Jam/Configs/EventCatalog.json",
};

std::string LogLine(std::string_view logFile) {
    return logFile.empty() ? std::string() : fmt::format("\n\n详细记录 / Details: {}", logFile);
}

// Looks only at the environment, without connecting to anything; a variable that is set but empty
// does not count.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

std::vector<std::string> MissingContent(const std::string& root) {
    std::vector<std::string> missing;
    const engine::ContentSource& source = engine::ContentSource::Current();
    for (const char* file : kEssentialContent) {
        const std::string path = root + "/" + file;
        // Reading one byte also catches a file that is listed but cannot be read. The name is
        // reported relative to the root, in the table's order.
        if (!source.IsFile(path) || !source.ReadRange(path, 0, 1)) missing.emplace_back(file);
    }
    return missing;
}

// Matches the start of the text, case included, so rewording those errors at their source turns
// them into Other. Content is not returned here, because missing files are found by
// MissingContent.
Failure Classify(std::string_view error) {
    // The texts of FontLocator and SdlWindow.
    if (error.starts_with("No font with Chinese characters") || error.starts_with("fontconfig")) return Failure::Font;
    if (error.starts_with("no display") || error.starts_with("the display cannot be opened") ||
        error.starts_with("the window cannot be created") || error.starts_with("no renderer"))
        return Failure::Display;
    return Failure::Other;
}

std::string PlayerMessage(Failure failure, std::string_view detail, std::string_view logFile) {
    std::string text;
    switch (failure) {
        case Failure::Display:
            text = fmt::format(
                "没有可以显示游戏窗口的屏幕。请在图形桌面（X11 或 Wayland）里启动游戏。\n"
                "There is no display to show the game's window on. Start the game from a graphical "
                "desktop (X11 or Wayland).\n\n({})",
                detail);
            break;
        case Failure::Font:
            // The technical detail is left out of this text; the package to install is what helps
            // the player.
            text =
                "找不到含中文字符的字体，游戏的文字无法显示。请安装一款中文字体，然后重新启动游戏：\n"
                "    sudo apt-get install fonts-wqy-microhei\n"
                "（或 fonts-noto-cjk）\n\n"
                "No font with Chinese characters was found, so the game cannot show its text. Install "
                "one, then start the game again:\n"
                "    sudo apt-get install fonts-wqy-microhei\n"
                "(or fonts-noto-cjk)";
            break;
        case Failure::Content:
        case Failure::Other:
            text = fmt::format("游戏无法启动：{}\nThe game cannot start: {}", detail, detail);
            break;
    }
    return text + LogLine(logFile);
}

std::string ContentMessage(const std::string& root, const std::vector<std::string>& missing, std::string_view logFile) {
    std::string list;
    // Each name brings its own line break and indent, so the first one also starts on a new line
    // after the colon.
    for (const std::string& m : missing) list += "\n    " + m;
    return fmt::format(
        "游戏内容文件夹不完整：{0}\n缺少或无法读取：{1}\n\n"
        "请重新安装游戏：\n    sudo apt-get install --reinstall nightjam\n"
        "用 --content 指定了文件夹的话，请检查它（content_check 会列出问题）。\n\n"
        "The game's content folder is not whole: {0}\nThe files listed above are missing or unreadable.\n\n"
        "Reinstall the game:\n    sudo apt-get install --reinstall nightjam\n"
        "If you named the folder with --content, check it (content_check lists what is wrong).{2}",
        root, list, LogLine(logFile));
}

// The order goes from the surest channel to the least sure: standard error, the log, then a
// message box that waits for a click. SDL allows this box before it is initialised, which the
// content check relies on, as it fails before the app object exists.
void ReportFatal(const std::string& message) {
    std::fprintf(stderr, "nightjam: %s\n", message.c_str());
    // Console output stays off afterwards; nothing here turns it on again.
    engine::Log::SetConsoleEnabled(false);  // already said just above
    engine::Log::Error(message);
    // The start-up benchmark reads standard output and must never wait on a click.
    if (!HasDisplay() || std::getenv("NIGHTJAM_STARTUP_REPORT")) return;
    // A nonzero result means the box could not be shown, and that is noted on standard error only.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "夜间摸鱼无法启动 / nightjam cannot start", message.c_str(),
                                 nullptr) != 0)
        std::fprintf(stderr, "nightjam: no message box either (%s)\n", SDL_GetError());
}

}  // namespace startup
