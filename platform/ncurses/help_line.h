#pragma once

#include <cstdint>
#include <string>

#include "platform/ncurses/frame_encoder.h"

// The row under the game's 80x25 screen, on a terminal that has one: what the game waits for, in
// words. Only the cells that changed are sent, so an unchanged line costs nothing; a terminal
// without the row gets nothing at all. The line stops short of column 80, whose last cell would
// scroll a terminal of exactly 26 rows.
class HelpLine {
 public:
  static constexpr int kRow = 26;
  static constexpr int kWidth = 79;
  static constexpr std::uint8_t kAttribute = 0x0B;  // light cyan on black, apart from the game

  // The bytes that bring the line from what it shows to `wanted` (one glyph a column, cut at
  // kWidth), to be sent after a frame; they leave the cursor on (cursorColumn, cursorRow).
  // cleared: the frame before them cleared the terminal, so the line shows nothing now.
  std::string Update(FrameEncoder& encoder, const std::wstring& wanted, bool cleared,
                     int terminalRows, int cursorColumn, int cursorRow);

  // What the line shows, as far as it has been sent.
  const std::wstring& shown() const { return shown_; }

 private:
  std::wstring shown_;
};
