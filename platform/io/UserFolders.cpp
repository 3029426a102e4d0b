/*
 * Resolves a user's folders from an injected environment lookup, so the same logic runs on the
 * real process or on made-up variables. ConfigHome and StateHome take an absolute variable or fall
 * back to a path under the home; Pictures builds on ConfigHome to find user-dirs.dirs, lets
 * UserDir parse it, and checks the result against the home and the disk. An empty string means
 * there is no usable folder.
 */
#include "platform/io/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

// A relative or empty HOME counts as no home, so a fallback path can never end up depending on the
// working directory.
std::string Home(const UserFolders::Environment& env) {
    const auto home = env("HOME");
    return home && !home->empty() && home->front() == '/' ? *home : std::string();
}

// An absolute value of the variable, else the home joined with `fallback`.
std::string BaseFolder(const UserFolders::Environment& env, const char* variable, const char* fallback) {
    if (const auto value = env(variable); value && !value->empty() && value->front() == '/') return *value;
    const std::string home = Home(env);
    return home.empty() ? std::string() : (fs::path(home) / fallback).string();
}

// The folder itself, without a trailing separator or a "." step, to compare with the home.
std::string Normal(const std::string& path) {
    // Normalising "/home/u/." leaves "/home/u/", so the slash is trimmed afterwards; the size test
    // in that loop keeps "/" itself from becoming empty.
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

UserFolders::Environment UserFolders::System() {
    return [](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        if (std::string_view(name) != "HOME") return std::nullopt;
        // A desktop session always has HOME; a service or a stripped environment may not.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        // A return of 0 with `found` still null means the user has no entry, so both are tested.
        // pw_dir points into `buffer`, hence the copy into a string before returning.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            return std::string(found->pw_dir);
        return std::nullopt;
    };
}

std::string UserFolders::ConfigHome(const Environment& env) {
    return BaseFolder(env, "XDG_CONFIG_HOME", ".config");
}

std::string UserFolders::StateHome(const Environment& env) {
    return BaseFolder(env, "XDG_STATE_HOME", ".local/state");
}

std::string UserFolders::Pictures(const Environment& env) {
    const std::string home = Home(env);
    if (home.empty()) return {};
    std::optional<std::string> named;
    if (const std::string config = ConfigHome(env); !config.empty()) {
        // A few lines; anything past 64 KiB is not the file's own.
        std::string text(std::size_t{64} * 1024, '\0');
        if (std::FILE* in = std::fopen((fs::path(config) / "user-dirs.dirs").c_str(), "rb")) {
            // Shrinks the text to the bytes actually read, so the parser sees no NUL padding.
            text.resize(std::fread(text.data(), 1, text.size(), in));
            std::fclose(in);
        } else {
            text.clear();
        }
        named = UserDir(text, "PICTURES", home);
    }
    // Reached when the file is absent and also when it holds no usable line for the folder.
    if (!named) {
        const auto variable = env("XDG_PICTURES_DIR");
        if (variable && !variable->empty() && variable->front() == '/') named = *variable;
    }
    // A value of "$HOME/" expands to the home plus a slash, so both sides are normalised before
    // comparing.
    if (!named || Normal(*named) == Normal(home)) return {};
    // With the error code, a folder that cannot be examined gives false instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(*named, ec)) return {};
    return *named;
}

std::optional<std::string> UserFolders::UserDir(std::string_view text, std::string_view name, std::string_view home) {
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::optional<std::string> found;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // The last line that names the folder wins, as when the shell reads the file.
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        // A last line without a newline ends at the text's end; `begin` then becomes size + 1,
        // which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        std::size_t i = 0;
        while (i < line.size() && blank(line[i])) ++i;
        if (line.substr(i, key.size()) != key) continue;
        i += key.size();
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size() || line[i] != '"') continue;
        ++i;
        std::string value;
        if (line.substr(i, 5) == "$HOME") {
            i += 5;
            // Only a whole "$HOME" is expanded: "$HOMEWORK/x" is rejected. With home "/home/u",
            // "$HOME/Pics" starts as "/home/u" and the loop below appends "/Pics".
            if (i < line.size() && line[i] != '/' && line[i] != '"') continue;
            value = home;
        } else if (i >= line.size() || line[i] != '/') {
            continue;
        }
        bool closed = false;
        for (; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                // Takes the escaped character as it is, so \" adds a quote to the value instead of
                // closing it.
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // A line whose closing quote is absent is ignored and leaves an earlier match in place.
        if (closed) found = std::move(value);
    }
    return found;
}

}  // namespace engine
