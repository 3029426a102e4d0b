/*
 * Answers questions about packaged files from a sorted index where it can, and otherwise opens the
 * file through SDL_RWops. Relative turns a caller's path into the form the index uses, while
 * opening takes the path as given. Each reading call opens and closes its own handle, and opened_
 * counts the successful ones.
 */
#include "platform/sdl/SdlContentSource.h"

#include <SDL.h>

#include <memory>
#include <sstream>

namespace engine {
namespace {

struct RwCloser {
    void operator()(SDL_RWops* rw) const {
        if (rw) SDL_RWclose(rw);
    }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

Rw Open(const std::string& file) {
    return Rw(SDL_RWFromFile(file.c_str(), "rb"));
}

}  // namespace

SdlContentSource::SdlContentSource(std::string root, std::vector<std::string> index) : root_(std::move(root)) {
    for (std::string& p : index) index_.insert(std::move(p));
}

// Accepts both line endings and drops blank lines, so a final newline adds no empty path.
std::vector<std::string> SdlContentSource::ParseIndex(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::string SdlContentSource::Relative(const std::string& file) const {
    if (root_.empty()) return file;
    // The slash check keeps whole folder names: with root "data", "data/ui/a.png" becomes
    // "ui/a.png" but "database/x" stays as it is.
    if (file.size() > root_.size() && file.compare(0, root_.size(), root_) == 0 && file[root_.size()] == '/')
        return file.substr(root_.size() + 1);
    return file;
}

bool SdlContentSource::IsFile(const std::string& file) const {
    // The index answers without opening anything; a file outside it (a writer's addition) is tried.
    if (index_.count(Relative(file))) return true;
    Rw rw = Open(file);
    if (rw) ++opened_;
    return static_cast<bool>(rw);
}

std::optional<std::uint64_t> SdlContentSource::Size(const std::string& file) const {
    Rw rw = Open(file);
    if (!rw) return std::nullopt;
    ++opened_;
    const Sint64 size = SDL_RWsize(rw.get());
    // SDL reports an unknown size as a negative number.
    if (size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// Reads until nothing more comes, without asking for the size first. An empty file gives an empty
// string; nullopt means it could not be opened.
std::optional<std::string> SdlContentSource::Read(const std::string& file) const {
    Rw rw = Open(file);
    if (!rw) return std::nullopt;
    ++opened_;
    std::string out;
    char buffer[16384];
    for (;;) {
        const std::size_t n = SDL_RWread(rw.get(), buffer, 1, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
    }
    return out;
}

// Returns fewer bytes when the range passes the end: 20 bytes from 90 in a file of 100 give 10.
std::optional<std::string> SdlContentSource::ReadRange(const std::string& file, std::uint64_t at,
                                                       std::size_t count) const {
    Rw rw = Open(file);
    if (!rw) return std::nullopt;
    ++opened_;
    if (SDL_RWseek(rw.get(), static_cast<Sint64>(at), RW_SEEK_SET) < 0) return std::string();
    std::string out(count, '\0');
    std::size_t got = 0;
    // One read may deliver less than asked, so it repeats until the count is reached or nothing
    // comes.
    while (got < count) {
        const std::size_t n = SDL_RWread(rw.get(), out.data() + got, 1, count - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return out;
}

// Gives the names of files directly in the folder; those in subfolders are left out and the
// subfolders are not named.
std::vector<std::string> SdlContentSource::List(const std::string& folder) const {
    std::string prefix = Relative(folder);
    // Without the slash, "ui" would also match "uix.png".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    // Paths sharing a prefix are neighbours in the sorted set, so the walk starts at the first and
    // ends at the first mismatch.
    for (auto it = index_.lower_bound(prefix); it != index_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
        const std::string rest = it->substr(prefix.size());
        if (rest.find('/') == std::string::npos) names.push_back(rest);
    }
    return names;
}

}  // namespace engine
