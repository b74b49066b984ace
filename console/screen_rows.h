#pragma once

#include <string>
#include <vector>

#include "console/rect.h"

// What a rectangle of the screen shows, for a watcher to be told: each row as UTF-8 without its
// trailing blanks, and beside it a mask with '!' under every character drawn in red (a value
// above its limit, a broken station) and a blank under the rest; a row with no red has an empty
// mask. Reading draws nothing.
struct ScreenRows {
  std::vector<std::string> lines;
  std::vector<std::string> alarms;
};

ScreenRows ReadScreenRows(const Rect& area);
