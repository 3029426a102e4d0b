/*
 * Plays a list of sprites as a flip-book: LoadFrames fills it, Update turns elapsed time into a
 * frame index, and Show puts that sprite on the node's Image. Slow updates skip frames rather than
 * slow the clip.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/io/ContentSource.h"
#include "platform/io/RelativePath.h"
#include "platform/io/Resources.h"
#include "platform/ui/Image.h"

namespace engine {

bool VideoPlayer::LoadFrames(const std::string& folder) {
    // The old frames go first, so after a failed load the list is empty and Play does nothing.
    frames.clear();
    if (!RelativePath::Check(folder, "video")) {
        Log::Warning("Video frames not loaded: {}", folder);
        return false;
    }
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const std::string& name : ContentSource::Current().List((fs::path(Resources::Root()) / folder).string()))
        if (name.ends_with(".png")) names.push_back(name.substr(0, name.size() - 4));
    // Text order, so numbers need leading zeros: frame_10 sorts before frame_2.
    std::sort(names.begin(), names.end());
    for (const auto& n : names)
        if (auto s = Resources::LoadSprite(folder + "/" + n)) frames.push_back(s);
    if (frames.empty()) {
        Log::Warning("Video has no frames: {}", folder);
        return false;
    }
    Show(0);
    return true;
}

float VideoPlayer::length() const {
    return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0.0f;
}

void VideoPlayer::Play() {
    if (frames.empty()) return;
    playing_ = true;
    Show(frame_);
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    Show(0);
}

void VideoPlayer::Show(int frame) {
    frame_ = frame;
    if (frames.empty()) return;
    if (auto* img = GetComponent<Image>()) img->sprite = frames[static_cast<std::size_t>(frame)];
}

void VideoPlayer::Update() {
    if (!playing_ || frames.empty() || frameRate <= 0) return;
    time_ += Time::deltaTime();
    const float len = length();
    if (time_ >= len) {
        // Raised before isLooping is read, so a handler can still change it; a long step raises it
        // once.
        loopPointReached.Invoke();
        if (!isLooping) {
            time_ = len;
            playing_ = false;
            Show(static_cast<int>(frames.size()) - 1);
            return;
        }
        while (time_ >= len) time_ -= len;
    }
    // At 12 frames a second, 0.5 s shows frame 6; the cap covers a product that rounds up to the
    // frame count.
    Show(std::min(static_cast<int>(time_ * frameRate), static_cast<int>(frames.size()) - 1));
}

}  // namespace engine
