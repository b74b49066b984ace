/*
 * Walks the rectangle cell by cell, building each row's text and red mask together and cutting
 * both after the last visible character. Every row yields one entry in each list, so the two share
 * their indices.
 */
#include "console/screen_rows.h"

#include <cstdint>

#include "console/colours.h"
#include "console/console.h"
#include "encoding/cp866.h"

ScreenRows ReadScreenRows(const Rect& area) {
  ScreenRows rows;
  for (int y = area.y1; y <= area.y2; ++y) {
    std::string text;
    std::string mask;
    // Both end after their last non-blank character.
    std::size_t textEnd = 0;
    // Kept apart from textEnd because the text counts bytes and the mask counts cells: two
    // Cyrillic letters end at 4 and 2.
    std::size_t maskEnd = 0;
    for (int x = area.x1; x <= area.x2; ++x) {
      const std::uint8_t ch = CellChar(x, y);
      const bool red = (CellAttribute(x, y) & 0x0F) == kRed;
      AppendUtf8(text, ch == 0 ? U' ' : Cp866ToUnicode(ch));
      mask.push_back(red ? '!' : ' ');
      if (ch != 0 && ch != ' ') {
        textEnd = text.size();
        maskEnd = mask.size();
      }
    }
    text.resize(textEnd);
    mask.resize(maskEnd);
    if (mask.find('!') == std::string::npos) mask.clear();
    rows.lines.push_back(text);
    rows.alarms.push_back(mask);
  }
  return rows;
}
