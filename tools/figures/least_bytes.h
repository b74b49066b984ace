#pragma once

#include <cstddef>

#include "platform/terminal.h"

// An 80-column screen as the terminal is to show it: the cells and the cursor (1-based).
struct ShownScreen {
  ScreenBytes cells{};
  int cursorColumn = 1;
  int cursorRow = 1;
};

// The fewest bytes an xterm-like terminal in its 16 colours needs to turn `before` into `after`:
// for every changed cell its UTF-8 glyph, a colour change (one SGR sequence) wherever the colours
// differ from the last cell written, and a cursor move wherever writing does not run on by itself
// (or writing the unchanged cells in between when that is shorter), then the cursor put where the
// game wants it. The colours in force at the start are taken as unknown, so the first cell
// written sets them whole.
std::size_t LeastTerminalBytes(const ShownScreen& before, const ShownScreen& after);

// The parts: a cursor move from one cell to another, and the SGR sequence from one attribute
// byte to another (0 when they show the same); `from` below 0 is the unknown start.
std::size_t CursorMoveBytes(int fromColumn, int fromRow, int toColumn, int toRow);
std::size_t ColourChangeBytes(int from, int to);
