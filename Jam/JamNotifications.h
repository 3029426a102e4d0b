#pragma once
// The listener lists through which the jam managers tell the screens what changed.
#include <string>

#include "Jam/JamAbilityType.h"
#include "Jam/JamEventData.h"
#include "Jam/JamGamePhase.h"
#include "platform/core/Event.h"

namespace Jam {

using JamPhaseChangedEvent = engine::Event<JamGamePhase>;
// The round within the current phase.
using JamRoundChangedEvent = engine::Event<int>;
// Action "add", "remove", "update" or "load", and the team index (-1 for "load").
using JamTeamChangedEvent = engine::Event<const std::string&, int>;
// The attribute and its new value.
using JamAttributeChangedEvent = engine::Event<JamAbilityType, int>;
using JamEventTriggeredEvent = engine::Event<const JamEventData&>;
// A formatted time or a time point's name.
using JamTimeEvent = engine::Event<const std::string&>;

}  // namespace Jam
