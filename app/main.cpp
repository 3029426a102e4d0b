// nightjam: starts the game.
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

int main() {
    engine::World world;
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    std::printf("nightjam: the engine started headless and ran %d frames; the game window is not built yet.\n",
                engine::Time::frameCount());
    return 0;
}
