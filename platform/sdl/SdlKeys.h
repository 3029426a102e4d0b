#pragma once
// SDL key codes to the engine's keys. The phone's back key (AC Back) is Escape.
#include <SDL_keycode.h>

#include "platform/input/Key.h"

namespace engine {

Key KeyFromSdl(SDL_Keycode code);

}  // namespace engine
