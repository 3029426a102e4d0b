#pragma once
// What the player is told when the game cannot start at all: no display, no
// font with Chinese characters, a content folder that is not whole. Said on
// standard error, in the log and, where there is a display, in a message box,
// because a game started from the menu has no terminal to read.
#include <string>
#include <string_view>
#include <vector>

namespace startup {

enum class Failure { Display, Font, Content, Other };

// The content files the game cannot be played without that are missing or
// unreadable under `root` (resource paths with their extension); empty when
// the folder is whole.
std::vector<std::string> MissingContent(const std::string& root);

// Which kind of failure the window's start-up error text is.
Failure Classify(std::string_view error);

// The message for the player: what went wrong and what to install or do, in
// Chinese and then in English (without a Chinese font only the English can
// be read); `detail` is the technical error, `logFile` where the log is ("" none).
std::string PlayerMessage(Failure failure, std::string_view detail, std::string_view logFile);
// The message for missing content under `root`.
std::string ContentMessage(const std::string& root, const std::vector<std::string>& missing, std::string_view logFile);

// Standard error, the log and a message box (where a display exists).
void ReportFatal(const std::string& message);

}  // namespace startup
