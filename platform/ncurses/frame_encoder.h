#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ncurses/colour_mapping.h"

// The control strings of the terminal in use, as terminfo gives them (empty where it has none).
struct TerminalCaps {
  std::string cup, hpa, vpa, cuf, cuf1, cub1, cuu1, cud1, cr;
  std::string el, ech, clear, sgr0, bold, dim, blink, rev, setaf, setab;
  std::string smir, rmir;
  bool bce = false;                // erasing paints the current background
  bool am = false;                 // writing the last column wraps
  bool xenl = false;               // ... only at the next character
  bool lineFeedMovesDown = false;  // the tty sends a line feed as it is (no ONLCR)
};

// From the terminfo entry curses has loaded.
TerminalCaps CapsOfTerminal(bool lineFeedMovesDown);

// One cell of the terminal: what is drawn there and the DOS attribute it is drawn in.
struct TerminalCell {
  wchar_t glyph = L' ';
  std::uint16_t attribute = 0x07;
  bool operator==(const TerminalCell&) const = default;
};
inline constexpr int kGridColumns = 80;
inline constexpr int kGridRows = 25;
using TerminalGrid = std::array<TerminalCell, kGridColumns * kGridRows>;

// Turns the terminal's 80x25 top-left corner from what it shows into the wanted cells with as
// few bytes as it can: only changed cells, colours set in one sequence where the terminal's own
// sequences allow, the cheapest cursor move (or running on over unchanged cells), blank runs
// erased rather than written where the terminal erases in the current colour. curses itself
// ends every update by putting the attributes back to normal and sets foreground and background
// apart, which costs about a quarter more for a menu move.
class FrameEncoder {
 public:
  FrameEncoder(TerminalCaps caps, ColourDepth depth);

  // The screen's contents, the cursor and the attributes are unknown (start, resize, notice):
  // the next frame clears the whole terminal and is drawn whole.
  void Forget();
  // Whether the encoder knows what a terminal of this size shows: when not, the next frame clears
  // it.
  bool Knows(int terminalColumns, int terminalRows) const {
    return shownKnown_ && terminalColumns == terminalColumns_ && terminalRows == terminalRows_;
  }

  // The bytes that show `wanted` with the cursor on (cursorColumn, cursorRow), 1-based, in a
  // terminal of terminalColumns x terminalRows (at least 80x25).
  std::string Encode(const TerminalGrid& wanted, int cursorColumn, int cursorRow,
                     int terminalColumns, int terminalRows);

  // Clears a terminal of any size in the attribute and leaves the cursor at its top-left; the
  // screen is then unknown to the encoder.
  std::string ClearAll(std::uint8_t attribute, int terminalColumns, int terminalRows);
  // Puts text (UTF-8, one column a character) at a 1-based cell in the attribute.
  std::string TextAt(int column, int row, const std::string& utf8, std::uint8_t attribute);
  std::string MoveTo(int column, int row);
  // Turns every attribute off, as the terminal is to be left.
  std::string Plain();

 private:
  std::string StyleTo(std::uint8_t attribute);
  std::string Glyph(wchar_t glyph) const;
  std::string Advance(int column, int row, const TerminalGrid& wanted);
  bool Erasable(std::uint8_t attribute) const;

  TerminalCaps caps_;
  ColourDepth depth_;
  TerminalGrid shown_{};
  bool shownKnown_ = false;
  bool cursorKnown_ = false;
  int column_ = 1;
  int row_ = 1;
  bool styleKnown_ = false;
  CellStyle style_;
  int terminalColumns_ = 80;
  int terminalRows_ = 25;
};
