#pragma once
// An image resource: where it came from and its size in pixels. Drawing it is
// the backend's business.
#include <string>

namespace engine {

struct Sprite {
    std::string path;  // resource path as asked for ("UI/Icons/Chat")
    std::string file;  // the file found for it
    int width = 0;
    int height = 0;
};

}  // namespace engine
