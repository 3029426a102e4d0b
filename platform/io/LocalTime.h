#pragma once
// The local date and time, behind a replaceable provider so tests can fix "now".
#include <functional>

#include "platform/io/DateTime.h"

namespace engine {

class LocalTime {
public:
    static DateTime Now();
    // Replaces the system clock; an empty function goes back to it.
    static void SetProvider(std::function<DateTime()> provider);
};

}  // namespace engine
