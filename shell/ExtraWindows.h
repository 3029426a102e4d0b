#pragma once
// Windows that the desktop's content adds beyond the registry's own fields
// (another e-mail, another advertisement): registered by name once every
// manager exists, so story steps and desktop controls reach them the same way.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ExtraWindows : public engine::Component {
public:
    std::vector<std::pair<std::string, engine::Ref<engine::Node>>> windows;

    void Start() override;
};
