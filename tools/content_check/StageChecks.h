#pragma once
// The checks of the evening's staging: the endings' texts and their conditions
// (events and achievements they name, lines too long for the screen), story
// hints that would cover the window they announce, and window colours whose
// text would not read.
#include <set>
#include <string>
#include <vector>

#include "platform/io/ContentFinding.h"

class StoryEventList;
namespace scenes {
class DesktopContent;
}

void CheckStaging(std::vector<engine::ContentFinding>& out, const StoryEventList& story,
                  const scenes::DesktopContent& desktop, const std::set<std::string>& achievements);
