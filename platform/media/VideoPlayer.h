#pragma once
// The advertisement "video": an animated image. Frames are the PNG files of a
// resource folder (frame_000.png, frame_001.png, ...) shown one after another
// on the Image of the same node at `frameRate`.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

struct Sprite;
class Image;

class VideoPlayer : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> frames;
    float frameRate = 12;
    bool isLooping = false;
    Event<> loopPointReached;  // the last frame has been shown (every pass when looping)

    // Loads every image of a resource folder in name order; false (and one log line) when it has none.
    bool LoadFrames(const std::string& folder);

    void Play();
    void Pause();
    void Stop();  // back to the first frame
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    float length() const;
    int currentFrame() const { return frame_; }

    void Update() override;

private:
    void Show(int frame);
    bool playing_ = false;
    float time_ = 0;
    int frame_ = 0;
};

}  // namespace engine
