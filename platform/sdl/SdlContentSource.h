#pragma once
// Packaged content read through SDL_RWops: on Android a relative path opens
// the file in the package's assets, elsewhere it opens the file on disk.
// Asset folders cannot be listed, so folder listings come from an index of
// the packaged files (relative to the content root), written when the
// package is built.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/io/ContentSource.h"

namespace engine {

class SdlContentSource : public ContentSource {
public:
    // `root` as Resources composes paths with it ("" on Android); `index` the packaged files' paths below it.
    SdlContentSource(std::string root, std::vector<std::string> index);

    // The index file format: one path per line, '/' between folders.
    static std::vector<std::string> ParseIndex(const std::string& text);

    bool IsFile(const std::string& file) const override;
    std::optional<std::uint64_t> Size(const std::string& file) const override;
    std::optional<std::string> Read(const std::string& file) const override;
    std::optional<std::string> ReadRange(const std::string& file, std::uint64_t at, std::size_t count) const override;
    std::vector<std::string> List(const std::string& folder) const override;

    // Files opened through RWops so far (the start-up test counts them).
    int opened() const { return opened_; }

private:
    std::string Relative(const std::string& file) const;
    std::string root_;
    std::set<std::string> index_;
    mutable int opened_ = 0;
};

}  // namespace engine
