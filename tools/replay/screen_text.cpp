/*
 * Decodes the character byte of each cell to UTF-8 and passes over the attribute byte beside it.
 */
#include "tools/replay/screen_text.h"

#include "encoding/cp866.h"

std::string ScreenRowText(const ScreenBytes& screen, int columns, int row) {
  std::string text;
  for (int c = 0; c < columns; ++c) {
    const std::uint8_t ch = screen[static_cast<std::size_t>(2 * (row * columns + c))];
    AppendUtf8(text, ch == 0 ? U' ' : Cp866ToUnicode(ch));
  }
  return text;
}

std::string ScreenTextBlock(const ScreenBytes& screen, int columns) {
  std::string block;
  for (int r = 0; r < kScreenRows; ++r) {
    // For an all-blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so just the
    // newline is written.
    const std::string row = ScreenRowText(screen, columns, r);
    // Only the ordinary blank: the code page's no-break space is a character drawn.
    block.append(row, 0, row.find_last_not_of(' ') + 1);
    block += '\n';
  }
  block += '\n';
  return block;
}
