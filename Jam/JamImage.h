#pragma once
// A picture referenced by jam data (direction icons, teammate avatars): the
// sprite, or none. In JSON it is the sprite's resource path, "" for none; the
// sprite is looked up again when read, so the reference holds only within the
// packaged resources of this build.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/io/Sprite.h"

namespace Jam {

struct JamImage {
    std::shared_ptr<const engine::Sprite> sprite;

    explicit operator bool() const { return sprite != nullptr; }
    std::string Path() const { return sprite ? sprite->path : std::string(); }
};

}  // namespace Jam

template <>
struct engine::JsonTraits<Jam::JamImage> {
    static nlohmann::ordered_json ToJson(const Jam::JamImage& v) { return v.Path(); }
    static bool FromJson(const nlohmann::ordered_json& j, Jam::JamImage& v) {
        if (!j.is_string()) return false;
        const std::string& path = j.get_ref<const std::string&>();
        // A missing picture leaves none and one warning from the loader.
        v.sprite = path.empty() ? nullptr : engine::Resources::LoadSprite(path);
        return true;
    }
};
