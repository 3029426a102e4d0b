/*
 * Creates the folder in the constructor and deletes it in the destructor; an empty path_ marks a
 * failed creation, with nothing to delete.
 */
#include "platform/io/TempFolder.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

TempFolder::TempFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "nightjam-XXXXXX").string();
    if (ec) pattern = "/tmp/nightjam-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        Log::Error("cannot create a temporary folder from {}", pattern);
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::operator/(std::string_view name) const {
    return (std::filesystem::path(path_) / name).string();
}

}  // namespace engine
