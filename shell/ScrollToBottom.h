#pragma once
// Starts the scroll view on its own object at the bottom.
#include "platform/core/Component.h"

class ScrollToBottom : public engine::Component {
public:
    void Start() override;
};
