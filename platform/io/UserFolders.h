#pragma once
// Where a Linux desktop keeps a user's files: the XDG base folders (settings,
// state such as logs) and the user's own folders named in user-dirs.dirs
// (pictures). Worked out from the environment and that file alone, never by
// running a program, so nothing in them can make anything run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UserFolders {
public:
    // One variable of the environment; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    // The process's own environment; a HOME that is missing is taken from the user database.
    static Environment System();

    // $XDG_CONFIG_HOME, else ~/.config. A relative value is not a base folder
    // (the standard says to ignore it). Empty when there is no home either.
    static std::string ConfigHome(const Environment& env);
    // $XDG_STATE_HOME, else ~/.local/state (logs and other state worth keeping across runs).
    static std::string StateHome(const Environment& env);
    // The pictures folder as `xdg-user-dir PICTURES` names it: user-dirs.dirs
    // in the config home, else $XDG_PICTURES_DIR. Empty when it names none,
    // names the home itself (how a user switches a folder off) or does not
    // exist: the caller then keeps its own folder.
    static std::string Pictures(const Environment& env);

    // XDG_<name>_DIR of a user-dirs.dirs text with "$HOME" replaced by `home`.
    // Only the file's own form is read (XDG_X_DIR="$HOME/..." or "/..."; \ escapes
    // the next character); nullopt when the folder is not named or not in that form.
    static std::optional<std::string> UserDir(std::string_view text, std::string_view name, std::string_view home);
};

}  // namespace engine
