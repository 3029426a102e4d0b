#pragma once
// Walks every screen of both acts in a host, as a player would reach them:
// the desktop and each of its windows, the save screen, every act-2 page and
// panel and the wrap-up pages with the numbers of a played jam. The tool that
// renders screenshots and the test that checks the screens share this walk.
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestHost.h"

namespace screen_walk {

// Called with the host showing the screen; the name is fit for a file name.
using Visit = std::function<void(const std::string& name)>;

// False and a reason when a step of the walk could not be taken.
bool Walk(engine::TestHost& host, const Visit& visit, std::string* error);

// What does not fit on the screen the host shows: a label cut without "…", a
// label that draws no line, a label outside the screen, and popup panels that
// overlap each other. One line per finding, naming the element's path.
std::vector<std::string> CheckFit(engine::TestHost& host);

}  // namespace screen_walk
