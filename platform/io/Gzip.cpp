/*
 * Compresses bytes into a gzip stream and expands one or more joined gzip members back into bytes.
 * Both directions run zlib in a loop that hands over input in pieces of at most 1 GiB and enlarges
 * the output vector when it is full. `fed` counts the input already passed to zlib, while the
 * stream's avail_in holds the part of it not yet used. Compress logs a failure and returns an
 * empty vector; Decompress returns a failed Result with a message.
 */
#include "platform/io/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr int kGzipWindowBits = 15 + 16;              // 32 KiB window, gzip wrapper only
constexpr std::size_t kChunk = std::size_t{1} << 30;  // zlib counts in 32-bit units

bool StartsMember(std::span<const std::uint8_t> rest) {
    return rest.size() >= 2 && rest[0] == 0x1F && rest[1] == 0x8B;
}

}  // namespace

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data) {
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::Error("gzip: cannot initialise the compressor");
        return {};
    }
    // Sized from the first piece only; for input above 1 GiB the loop doubles the vector whenever
    // it fills up.
    std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(std::min(data.size(), kChunk))) + 64);
    std::size_t fed = 0;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        if (s.avail_in == 0 && fed < data.size()) {
            const std::size_t n = std::min(data.size() - fed, kChunk);
            s.next_in = data.data() + fed;
            s.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        if (s.total_out == out.size()) out.resize(out.size() * 2);
        // Set again on each pass because a resize may have moved the buffer.
        s.next_out = out.data() + s.total_out;
        s.avail_out = static_cast<uInt>(std::min(out.size() - s.total_out, kChunk));
        // Z_FINISH begins once the last piece is handed over and stays for all later calls, as
        // zlib requires. Empty input gets it on the first call and still yields a complete member.
        ret = deflate(&s, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            deflateEnd(&s);
            Log::Error("gzip: compression failed ({})", ret);
            return {};
        }
    }
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::vector<std::uint8_t> Gzip::Compress(std::string_view text) {
    return Compress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    using R = Result<std::vector<std::uint8_t>>;
    if (!StartsMember(data)) return R::Fail("not a gzip stream (no gzip header)");

    z_stream s{};
    if (inflateInit2(&s, kGzipWindowBits) != Z_OK) return R::Fail("gzip: cannot initialise the decompressor");
    // Releases the inflate state on every return path below.
    struct End {
        z_stream* s;
        ~End() { inflateEnd(s); }
    } end{&s};

    std::vector<std::uint8_t> out;
    std::size_t produced = 0;
    std::size_t fed = 0;
    for (;;) {
        if (s.avail_in == 0 && fed < data.size()) {
            const std::size_t n = std::min(data.size() - fed, kChunk);
            s.next_in = data.data() + fed;
            s.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        if (produced == out.size()) {
            // One byte of room beyond the cap tells "exactly at the cap" from "over it".
            if (out.size() > maxOutput) return R::Fail(fmt::format("gzip: data larger than {} bytes", maxOutput));
            // Starts at 64 KiB and doubles up to one byte past the cap: with a cap of 100000 the
            // sizes are 65536, then 100001.
            out.resize(std::min(std::max<std::size_t>(out.size() * 2, std::size_t{64} * 1024), maxOutput + 1));
        }
        s.next_out = out.data() + produced;
        s.avail_out = static_cast<uInt>(std::min(out.size() - produced, kChunk));
        const uInt before = s.avail_out;
        const int ret = inflate(&s, Z_NO_FLUSH);
        // Counted here and not taken from total_out, which inflateReset sets back to zero between
        // members.
        produced += before - s.avail_out;
        if (produced > maxOutput) return R::Fail(fmt::format("gzip: data larger than {} bytes", maxOutput));

        // Unused input is what zlib still holds plus what it was never given, so a member may end
        // anywhere in a piece.
        const std::size_t remaining = s.avail_in + (data.size() - fed);
        if (ret == Z_STREAM_END) {
            if (remaining == 0) break;
            if (!StartsMember(data.subspan(data.size() - remaining)))
                return R::Fail(fmt::format("gzip: {} unexpected bytes after the end of the stream", remaining));
            // Keeps next_in and avail_in, so the next member continues at the following byte and
            // its output is appended to the same vector.
            inflateReset(&s);
            continue;
        }
        if (ret == Z_OK) continue;
        // Input and room for output were both there, so no progress means the input ran out.
        if (ret == Z_BUF_ERROR) return R::Fail("gzip: stream is truncated");
        if (ret == Z_DATA_ERROR)
            return R::Fail(fmt::format("gzip: corrupt stream ({})", s.msg ? s.msg : "invalid data"));
        return R::Fail(fmt::format("gzip: decompression failed ({})", ret));
    }
    out.resize(produced);
    return R::Ok(std::move(out));
}

}  // namespace engine
