#pragma once

#include <string>

#include "platform/terminal.h"

// One line of replay output: the screen as shown, with the game's day and minute.
std::string ScreenJson(const ScreenBytes& screen, int columns, int cursorColumn, int cursorRow);
// One line of replay output: every field of the world state under its own name.
std::string StateJson();
