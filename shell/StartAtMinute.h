#pragma once
// Moves the act-1 clock to a given minute once the desktop's managers are up,
// so everything due before it fires: a writer checks a late scene without
// playing the whole evening.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class StartAtMinute : public engine::Component {
public:
    int minute = 0;

    void Start() override;

private:
    engine::Sequence MoveClock();
};
