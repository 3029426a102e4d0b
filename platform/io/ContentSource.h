#pragma once
// Where the packaged content is read from. Every read of the content folder
// goes through the installed source: on desktops the files on disk, on
// Android the package's assets (platform/sdl's RWops source). Paths are the
// ones Resources composes: the content root joined with a resource's file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentSource {
public:
    virtual ~ContentSource() = default;

    virtual bool IsFile(const std::string& file) const = 0;
    virtual std::optional<std::uint64_t> Size(const std::string& file) const = 0;
    // The whole file; none when it cannot be opened or read.
    virtual std::optional<std::string> Read(const std::string& file) const = 0;
    // Up to `count` bytes from `at` (fewer at the end); none when the file cannot be opened.
    virtual std::optional<std::string> ReadRange(const std::string& file, std::uint64_t at,
                                                 std::size_t count) const = 0;
    // Names of the files directly inside a folder, in no particular order.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;

    static ContentSource& Current();
    // Null puts the files on disk back.
    static void Install(std::shared_ptr<ContentSource> source);
};

}  // namespace engine
