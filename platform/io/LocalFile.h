#pragma once
// Whole-file read of a local file, shared by the data folder and the resources.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class LocalFile {
public:
    // None when the file cannot be opened or read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);
};

}  // namespace engine
