#pragma once
// Listener lists of the clock. A TimeEvent carries a text (a time point's name), a
// MinuteEvent the clock's whole minute. Code adds listeners with Add; a scene
// builder may add its own the same way.
#include <string>

#include "platform/core/Event.h"

using TimeEvent = engine::Event<const std::string&>;
using MinuteEvent = engine::Event<int>;
