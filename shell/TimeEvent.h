#pragma once
// Listener list of the clock carrying one text (a formatted time or a time-point
// name). Code adds listeners with Add; a scene builder may add its own the same way.
#include <string>

#include "platform/core/Event.h"

using TimeEvent = engine::Event<const std::string&>;
