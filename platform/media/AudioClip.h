#pragma once
// A sound asset: where it is and how long it plays. The backend keeps its
// decoded form behind `native`.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string path;  // resource path, e.g. "Audio/Music/evening"
    std::string file;  // file on disk
    float length = 0;  // seconds
    std::shared_ptr<void> native;
};

class AudioClips {
public:
    // Finds content/<path> with .ogg, .wav or .mp3 (or the path as given);
    // null and one log line naming the path when there is none. Cached by path.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    // Length of a WAV or Ogg Vorbis file from its headers; 0 when unknown.
    static float ReadLength(const std::string& file);
    static void ClearCache();
};

}  // namespace engine
