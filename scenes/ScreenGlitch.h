#pragma once
// The desktop's screen tearing, the first beat of the virus: while shown it
// throws coloured bars across everything, then hides itself. The story opens
// it by its registry name, and the presentation queue waits for it.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace engine {
class Node;
}

namespace scenes {

inline constexpr const char* kScreenGlitchWindow = "屏幕故障";

class ScreenGlitch : public engine::Component {
public:
    float duration = 1.4f;

    void OnEnable() override;

private:
    engine::Sequence Tear();
};

// Full screen, above everything on the desktop canvas; hidden until opened.
engine::Node* BuildScreenGlitch(engine::Node* canvas);

}  // namespace scenes
