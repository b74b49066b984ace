// The yardstick of the terminal figures: the least bytes for the cells that changed.
#include "tools/figures/least_bytes.h"

#include <gtest/gtest.h>

namespace {

void Put(ShownScreen& s, int column, int row, std::uint8_t ch, std::uint8_t attribute) {
  const auto at = static_cast<std::size_t>(2 * (80 * (row - 1) + column - 1));
  s.cells[at] = ch;
  s.cells[at + 1] = attribute;
}

ShownScreen Blank() {
  ShownScreen s;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) Put(s, column, row, ' ', 0x07);
  return s;
}

TEST(LeastBytes, CountsGlyphsColoursAndMovesOfTheChangedCellsOnly) {
  struct Case {
    const char* name;
    void (*change)(ShownScreen&);
    std::size_t least;
  };
  const Case cases[] = {
      {"nothing", [](ShownScreen&) {}, 0},
      {"the cursor one column on", [](ShownScreen& s) { s.cursorColumn = 2; }, 3},  // ESC [ C
      {"the cursor to row 12, column 34",
       [](ShownScreen& s) { s.cursorColumn = 34, s.cursorRow = 12; }, 8},
      // Colours unknown at first: ESC [ 93;44m, then two bytes of UTF-8, where the cursor was.
      {"a yellow-on-blue Я under the cursor",
       [](ShownScreen& s) { Put(s, 1, 1, 0x9F, 0x1E), s.cursorColumn = 2; }, 8 + 2},
      // The same colours run on: the second cell needs no colour and no move.
      {"two cells side by side",
       [](ShownScreen& s) { Put(s, 1, 1, 'a', 0x1E), Put(s, 2, 1, 'b', 0x1E), s.cursorColumn = 3; },
       8 + 2},
      // Sixty blanks on blue two rows down: two line feeds, ESC [37;44m, erased with ESC [60X
      // rather than written, then back up with ESC [1d.
      {"a run of blanks",
       [](ShownScreen& s) {
         for (int c = 1; c <= 60; ++c) Put(s, c, 3, ' ', 0x17);
       },
       2 + 8 + 5 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShownScreen before = Blank();
    ShownScreen after = before;
    c.change(after);
    EXPECT_EQ(LeastTerminalBytes(before, after), c.least);
  }
}

}  // namespace
