#include "platform/media/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/media/AudioBackend.h"

namespace engine {
namespace {

std::vector<unsigned char> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float WavLength(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return 0;
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = U32(&d[pos + 4]);
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && pos + 8 + 12 <= d.size()) byteRate = U32(&d[pos + 8 + 8]);
        if (std::memcmp(&d[pos], "data", 4) == 0) {
            if (byteRate == 0) return 0;
            const std::uint64_t avail = d.size() - (pos + 8);
            const std::uint64_t bytes = size < avail ? size : avail;
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        }
        pos += 8 + size + (size & 1u);
    }
    return 0;
}

float OggVorbisLength(const std::vector<unsigned char>& d) {
    if (d.size() < 64 || std::memcmp(d.data(), "OggS", 4) != 0) return 0;
    // Identification header: page header (27 + segment table), then "\x01vorbis".
    const std::size_t segs = d[26];
    const std::size_t body = 27 + segs;
    if (body + 16 > d.size() || d[body] != 1 || std::memcmp(&d[body + 1], "vorbis", 6) != 0) return 0;
    const std::uint32_t rate = U32(&d[body + 12]);
    if (rate == 0) return 0;
    // The last page's granule position counts the samples.
    for (std::size_t i = d.size() - 14; i > 0; --i) {
        if (std::memcmp(&d[i], "OggS", 4) == 0) {
            std::uint64_t g = 0;
            for (int b = 7; b >= 0; --b) g = (g << 8) | d[i + 6 + static_cast<std::size_t>(b)];
            return static_cast<float>(static_cast<double>(g) / rate);
        }
    }
    return 0;
}

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}

}  // namespace

float AudioClips::ReadLength(const std::string& file) {
    const auto d = ReadAll(file);
    if (float w = WavLength(d); w > 0) return w;
    return OggVorbisLength(d);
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
