#pragma once
// An image resource: where it came from and its size in pixels. Drawing it is
// the backend's business.
#include <cstdint>
#include <string>

namespace engine {

struct Sprite {
    std::string path;  // resource path as asked for ("UI/Icons/Chat")
    std::string file;  // the file found for it
    int width = 0;
    int height = 0;
    // Non-zero for a picture the game rewrites under the same file name; a new value means new pixels.
    std::uint64_t revision = 0;
};

}  // namespace engine
