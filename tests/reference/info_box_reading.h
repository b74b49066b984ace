#pragma once

#include <string>
#include <vector>

#include "tests/support/harness.h"

// An information box as the trainee sees it. Its frame is white on black and its texts yellow on
// black, so the written cells (trailing blanks included) tell exactly what each line holds.
struct ShownBox {
  int bottom = 0;
  std::string title;
  std::vector<std::string> lines;
};

inline constexpr int kBoxText = 0x0E;

// The text of the yellow cells of a row between two columns, from `from` to the last one.
inline std::string YellowText(int row, int from, int to) {
  int last = from - 1;
  for (int c = from; c <= to; ++c)
    if (Harness::Attr(c, row) == kBoxText) last = c;
  return Harness::Text(from, row, last - from + 1);
}

// The box whose frame runs from column left, row top to column right and down to its bottom
// corner. Body lines start at the second inner column.
inline ShownBox ReadBox(int left, int top, int right) {
  ShownBox box;
  int bottom = top + 1;
  while (bottom < 25 && Harness::Text(left, bottom, 1) != "╚") ++bottom;
  box.bottom = bottom;
  int first = left + 1;
  while (first < right && Harness::Attr(first, top) != kBoxText) ++first;
  const std::string title = YellowText(top, first, right - 1);
  // Two blanks either side of the title.
  box.title = title.size() >= 4 ? title.substr(2, title.size() - 4) : "";
  for (int row = top + 1; row < bottom; ++row) {
    box.lines.push_back(YellowText(row, left + 2, right - 1));
  }
  return box;
}
