#pragma once
// Seeds that only a running game can make (its own save files) are written
// where NIGHTJAM_FUZZ_SEEDS points, when it is set; scripts/fuzz.sh sets it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline void WriteSeed(const std::string& name, std::string_view bytes) {
    const char* folder = std::getenv("NIGHTJAM_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
