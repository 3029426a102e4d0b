#include "platform/media/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/ContentSource.h"
#include "platform/io/Resources.h"
#include "platform/media/AudioBackend.h"

namespace engine {
namespace {

// A sound file read a piece at a time: only its headers and its last page
// are needed for the length, never the whole of it.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) { size_ = ContentSource::Current().Size(file).value_or(0); }
    std::uint64_t size() const { return size_; }
    // `count` bytes from `at`; fewer at the end of the file.
    std::vector<unsigned char> Read(std::uint64_t at, std::size_t count) {
        std::vector<unsigned char> out;
        if (at >= size_) return out;
        const auto bytes = ContentSource::Current().ReadRange(file_, at, count);
        if (bytes) out.assign(bytes->begin(), bytes->end());
        return out;
    }

private:
    std::string file_;
    std::uint64_t size_ = 0;
};

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Chunk by chunk: the format chunk's byte rate and the data chunk's size
// (cut to what the file holds).
float WavLength(Reader& r) {
    const std::vector<unsigned char> head = r.Read(0, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return 0;
    std::uint32_t byteRate = 0;
    std::uint64_t pos = 12;
    while (pos + 8 <= r.size()) {
        const std::vector<unsigned char> chunk = r.Read(pos, 8 + 12);
        if (chunk.size() < 8) return 0;
        const std::uint32_t size = U32(&chunk[4]);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && chunk.size() >= 8 + 12) byteRate = U32(&chunk[8 + 8]);
        if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (byteRate == 0) return 0;
            const std::uint64_t avail = r.size() - (pos + 8);
            const std::uint64_t bytes = size < avail ? size : avail;
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        }
        pos += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return 0;
}

// The sample rate from the identification header on the first page, the
// sample count from the granule position of the last page.
float OggVorbisLength(Reader& r) {
    if (r.size() < 64) return 0;
    const std::vector<unsigned char> first = r.Read(0, 27 + 255 + 16);
    if (first.size() < 64 || std::memcmp(first.data(), "OggS", 4) != 0) return 0;
    const std::size_t segs = first[26];
    const std::size_t body = 27 + segs;
    if (body + 16 > first.size() || first[body] != 1 || std::memcmp(&first[body + 1], "vorbis", 6) != 0) return 0;
    const std::uint32_t rate = U32(&first[body + 12]);
    if (rate == 0) return 0;
    // A page is at most 65,307 bytes, so the last one starts in the file's
    // last 64 KiB; a tail that holds no page start is widened until one does.
    // Its granule position sits 6 bytes in; a page start at 0 does not count.
    const std::uint64_t last = r.size() - 14;  // the last place a whole page header can start
    for (std::uint64_t span = 65536;; span *= 4) {
        const std::uint64_t from = last > span ? last - span : 1;
        const std::vector<unsigned char> tail = r.Read(from, static_cast<std::size_t>(last - from + 14));
        for (std::size_t i = tail.size() >= 14 ? tail.size() - 14 + 1 : 0; i-- > 0;) {
            if (std::memcmp(&tail[i], "OggS", 4) == 0) {
                std::uint64_t g = 0;
                for (int b = 7; b >= 0; --b) g = (g << 8) | tail[i + 6 + static_cast<std::size_t>(b)];
                return static_cast<float>(static_cast<double>(g) / rate);
            }
        }
        if (from <= 1) return 0;
    }
}

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}

}  // namespace

float AudioClips::ReadLength(const std::string& file) {
    Reader r(file);
    if (float w = WavLength(r); w > 0) return w;
    return OggVorbisLength(r);
}

std::shared_ptr<const AudioClip> AudioClips::Load(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    static constexpr std::string_view kExtensions[] = {".ogg", ".wav", ".mp3"};
    const auto file = Resources::FindFile(path, kExtensions);
    if (!file) {
        Log::Warning("Sound not found: {}", path);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = *file;
    clip->length = ReadLength(*file);
    if (!AudioBackend::Current().Decode(*clip)) {
        Log::Warning("Sound cannot be decoded: {}", *file);
        return nullptr;
    }
    Cache()[path] = clip;
    return clip;
}

void AudioClips::ClearCache() {
    Cache().clear();
}

}  // namespace engine
