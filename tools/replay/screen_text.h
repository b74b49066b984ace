#pragma once

#include <string>

#include "platform/terminal.h"

// One row of the screen (0 at the top) as UTF-8: each cell's character in the console's code
// page, an empty cell a blank.
std::string ScreenRowText(const ScreenBytes& screen, int columns, int row);

// The screen as the replay's --text prints it: its 25 rows, each without its trailing blanks and
// ending in a newline, then an empty line.
std::string ScreenTextBlock(const ScreenBytes& screen, int columns);
