#pragma once
// Shared pieces of the fuzz targets: the input as text, quiet logs, and a
// resource folder of this process for inputs that the game reads as files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Turns the console log off: findings are crashes and sanitizer reports, not log lines.
void Quiet();

// Writes `text` to `relativePath` under this process's own resource root and
// points the resources there (made on first use, removed at exit).
void WriteResource(const std::string& relativePath, std::string_view text);

}  // namespace fuzz
