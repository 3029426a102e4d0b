/*
 * Reads a player's small settings file from either folder and, when its JSON is damaged, picks
 * values out of the raw text. ReadText turns a refusal into an empty result plus a reason in
 * `problem`, and SettingsFile::Read tells an absent file from an unreadable one by that reason.
 * For damaged text, ValueAfter is called with the same `from` until a value fits the field, and
 * ListEntries splits a list value so that its entries can be read one by one.
 */
#include "shell/SettingsFile.h"

#include <fmt/format.h>

#include "platform/io/ConfigFolder.h"

namespace {

// The same reads in either folder.
template <class Folder>
std::optional<std::string> ReadFrom(std::string_view name, std::string* problem, std::string_view missing,
                                    std::uint64_t maxBytes) {
    // SettingsFile::Read compares this text with kMissing to report Missing, so it must be passed
    // on unchanged.
    if (!Folder::EntryExists(name)) {
        *problem = missing;
        return std::nullopt;
    }
    // A folder, a link to a device or to something huge: never waited on, never read whole.
    if (!Folder::Exists(name)) {
        *problem = fmt::format("{} is not a file", Folder::FullPath(name));
        return std::nullopt;
    }
    auto length = Folder::Length(name);
    if (!length || length.value() > maxBytes) {
        *problem =
            length ? fmt::format("{} is too large ({} bytes)", Folder::FullPath(name), length.value()) : length.error();
        return std::nullopt;
    }
    auto text = Folder::ReadText(name);
    if (!text) {
        *problem = text.error();
        return std::nullopt;
    }
    return std::move(text).value();
}

}  // namespace

std::optional<std::string> SettingsFile::ReadText(std::string_view name, std::string* problem, Place place) {
    return place == Place::Config ? ReadFrom<engine::ConfigFolder>(name, problem, kMissing, kMaxBytes)
                                  : ReadFrom<engine::DataFolder>(name, problem, kMissing, kMaxBytes);
}

std::string SettingsFile::ValueAfter(std::string_view text, std::string_view key, std::size_t& from) {
    const std::string quoted = fmt::format("\"{}\"", key);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t at = text.find(quoted, from); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        // Set before the checks below, so a caller that cannot use this value resumes after it
        // instead of finding it again.
        from = at + 1;
        std::size_t i = at + quoted.size();
        while (i < text.size() && space(text[i])) ++i;
        // Without a colon the quoted text is a value that happens to equal the key, as in `"mode":
        // "volume"`.
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && space(text[i])) ++i;
        if (i >= text.size()) return {};
        const std::size_t start = i;
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '"')
                    return std::string(text.substr(start, i + 1 - start));
            }
            return {};
        }
        if (text[i] == '[') {
            // Up to its end, or all there is of one cut short (ListEntries drops a torn last entry).
            bool quoted_ = false;
            for (++i; i < text.size(); ++i) {
                if (quoted_ && text[i] == '\\')
                    ++i;
                else if (text[i] == '"')
                    quoted_ = !quoted_;
                else if (!quoted_ && text[i] == ']')
                    return std::string(text.substr(start, i + 1 - start));
                else if (!quoted_ && (text[i] == '[' || text[i] == '{'))
                    break;  // nested: not one of ours
            }
            // Running off the end returns the open list; the break above leaves `i` inside the
            // text, and the search goes on to the next match.
            if (i >= text.size()) return std::string(text.substr(start));
            continue;
        }
        while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && !space(text[i])) ++i;
        // In `{"volume": 0.5,` the comma ends the number and 0.5 is returned; in `{"volume": 0.5`
        // it could have been 0.55, so nothing is.
        if (i >= text.size()) return {};  // may have been cut short
        if (i > start) return std::string(text.substr(start, i - start));
    }
    return {};
}

std::vector<std::string> SettingsFile::ListEntries(std::string_view list) {
    std::vector<std::string> out;
    if (list.empty() || list.front() != '[') return out;
    const bool closed = list.back() == ']';
    list = list.substr(1, list.size() - (closed ? 2 : 1));
    std::size_t begin = 0;
    bool quoted = false;
    // The extra pass at `i == list.size()` ends the last entry. `[1, 2, 3` gives "1" and " 2",
    // blanks kept, and drops the 3; with the closing bracket all three come out.
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && quoted && list[i] == '\\') {
            ++i;
            continue;
        }
        if (i < list.size() && list[i] == '"') quoted = !quoted;
        if (i == list.size() || (!quoted && list[i] == ',')) {
            // The last entry of a list cut short may itself be cut.
            if (i < list.size() || closed) out.emplace_back(list.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return out;
}
