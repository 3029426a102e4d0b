#pragma once
// gzip (RFC 1952) through zlib.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class Gzip {
public:
    // A stream that would decompress to more than this is refused.
    static constexpr std::size_t kMaxOutput = std::size_t{512} << 20;

    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> Compress(std::string_view text);

    // One or more concatenated gzip members. A truncated stream, a stream that
    // is not gzip, a bad checksum or length, bytes after the last member and
    // output beyond `maxOutput` are failures.
    static Result<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data,
                                                        std::size_t maxOutput = kMaxOutput);
};

}  // namespace engine
