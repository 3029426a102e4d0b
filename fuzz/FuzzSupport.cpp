/*
 * Silences the console and turns fuzz inputs into real resource files, all below one temporary
 * folder that is created on the first write and kept for the life of the process.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"

namespace fuzz {

void Quiet() {
    engine::Log::SetConsoleEnabled(false);
}

void WriteResource(const std::string& relativePath, std::string_view text) {
    static const auto root = std::make_unique<engine::TempFolder>();
    const std::filesystem::path file = std::filesystem::path(root->path()) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // caller loads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    if (engine::Resources::Root() != root->path()) engine::Resources::SetRoot(root->path());
}

}  // namespace fuzz
