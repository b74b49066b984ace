#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/colours.h"

// Texts laid out in character widths (a Cyrillic letter is one cell, two UTF-8 bytes) and the
// few ways the game writes them: at a cell, in a pair of colours, as a row of table columns.

// The text cut to width characters, or padded with blanks on the right up to width.
std::string PadRight(std::string_view utf8, int width);
// Right-aligned in width characters; a longer text is kept whole, as numbers are.
std::string PadLeft(std::string_view utf8, int width);
// At most width characters.
std::string CutToWidth(std::string_view utf8, int width);

// An integer right-aligned in width (no cut when longer), as WriteInt writes it.
std::string FormatInt(long long value, int width);
// An integer shown over width digits with leading zeros.
std::string ZeroPadded(long long value, int width);

// Cursor to (column, row) of the current window, then the text.
void WriteAt(int column, int row, std::string_view utf8);
// The text in the pair's colours, set directly (not recorded), then the attribute as before.
void WriteInColours(std::string_view utf8, ColourPair colours);

// One column of a table row: its text starts at a window column, in its own colours or in the
// current ones.
struct Column {
  int x = 1;
  std::string text;
  bool ownColours = false;
  ColourPair colours;
};
inline Column At(int x, std::string text) {
  return Column{x, std::move(text), false, {}};
}
inline Column At(int x, std::string text, ColourPair colours) {
  return Column{x, std::move(text), true, colours};
}
// Writes the columns on one row of the current window, in order.
void WriteColumns(int row, std::initializer_list<Column> columns);
