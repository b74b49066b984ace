/*
 * Plays a byte stream into a grid of cells, so a test can compare what a terminal would show with
 * what was meant to be drawn. Play splits the stream into control bytes, escape sequences and
 * glyphs; Escape and Print then work on shared state: the cursor, the pen, the insert flag and a
 * pending wrap. That state lasts from one Play call to the next, so frames can be played one after
 * another. XtermCaps supplies the sequences an encoder needs to speak this dialect. Coordinates
 * are zero-based inside and one-based in the public accessors.
 */
#pragma once

// Enough of an xterm to play the frame encoder's bytes on: its terminfo sequences, and a model
// of its screen that fails the test on anything it does not know.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "encoding/cp866.h"
#include "platform/ncurses/frame_encoder.h"

// xterm's sequences, as its terminfo entry gives them.
inline TerminalCaps XtermCaps() {
  TerminalCaps caps;
  // The %i adds one to both parameters, so callers pass zero-based positions: row 4, column 9
  // becomes "\x1b[5;10H".
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.hpa = "\x1b[%i%p1%dG";
  caps.vpa = "\x1b[%i%p1%dd";
  caps.cuf = "\x1b[%p1%dC";
  caps.cuf1 = "\x1b[C";
  caps.cub1 = "\b";
  caps.cuu1 = "\x1b[A";
  caps.cud1 = "\n";
  caps.cr = "\r";
  caps.el = "\x1b[K";
  caps.ech = "\x1b[%p1%dX";
  caps.clear = "\x1b[H\x1b[2J";
  caps.sgr0 = "\x1b(B\x1b[m";
  caps.bold = "\x1b[1m";
  caps.dim = "\x1b[2m";
  caps.blink = "\x1b[5m";
  caps.rev = "\x1b[7m";
  // Three ranges: colour 4 gives 34, colour 12 gives 94, and 20 gives 38;5;20. Sgr accepts the
  // first two forms and fails the test on the third.
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.smir = "\x1b[4h";
  caps.rmir = "\x1b[4l";
  caps.bce = true;
  caps.am = true;
  caps.xenl = true;
  caps.lineFeedMovesDown = true;
  return caps;
}

// The default value is a blank in the default colours: the state each cell starts in and the one
// SGR 0 returns the pen to.
struct ModelCell {
  char32_t glyph = U' ';
  int foreground = -1;  // palette numbers; -1 the terminal's default
  int background = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ModelCell&) const = default;
};

// Enough of an xterm for what the encoder sends; anything else fails the test.
class XtermModel {
 public:
  XtermModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

  // Each sequence must be complete within one call, because no half-read escape is carried over to
  // the next.
  void Play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0;
        wrapPending_ = false;
        ++i;
      } else if (c == '\n') {
        // A line feed keeps the column, and on the bottom row it stays put instead of scrolling.
        row_ = std::min(row_ + 1, rows_ - 1);
        wrapPending_ = false;
        ++i;
      } else if (c == '\b') {
        column_ = std::max(column_ - 1, 0);
        wrapPending_ = false;
        ++i;
      } else if (c < 0x20) {
        ADD_FAILURE() << "control byte " << static_cast<int>(c);
        ++i;
      } else {
        const std::optional<char32_t> glyph = NextCodePoint(bytes, i);
        if (!glyph) ADD_FAILURE() << "bad UTF-8";
        Print(glyph.value_or(U'?'));
      }
    }
  }

  // One-based and unchecked: with 80 columns, At(3, 2) reads index 82.
  const ModelCell& At(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int CursorColumn() const { return column_ + 1; }
  int CursorRow() const { return row_ + 1; }

 private:
  ModelCell& Cell(int column, int row) {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  // A glyph in the last column leaves the cursor there and only marks a wrap; the next glyph
  // performs it. With 80 columns the 80th glyph stays at column_ 79 and the 81st goes to column 0
  // of the next row. This lets the bottom right cell be written without scrolling.
  void Print(char32_t glyph) {
    if (wrapPending_) {
      column_ = 0;
      if (row_ == rows_ - 1) {
        ADD_FAILURE() << "the screen would scroll";
      } else {
        ++row_;
      }
      wrapPending_ = false;
    }
    if (insert_) {
      // Runs from the right so that each cell is copied before it is overwritten; the row's last
      // cell drops off.
      for (int c = columns_ - 1; c > column_; --c) Cell(c, row_) = Cell(c - 1, row_);
    }
    ModelCell cell = pen_;
    cell.glyph = glyph;
    Cell(column_, row_) = cell;
    if (column_ == columns_ - 1) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
  }

  // toColumn is inclusive and may lie past the right edge. Blanks take the pen's background but
  // none of its other attributes.
  void Erase(int fromColumn, int toColumn, int row) {
    for (int c = fromColumn; c <= toColumn && c < columns_; ++c) {
      ModelCell blank;
      blank.background = pen_.background;  // back colour erase
      Cell(c, row) = blank;
    }
  }

  // Takes the index just after the ESC byte and returns the index of the first byte after the
  // sequence.
  std::size_t Escape(const std::string& b, std::size_t i) {
    if (i < b.size() && b[i] == '(') return i + 2;  // character set: ASCII
    if (i >= b.size() || b[i] != '[') {
      ADD_FAILURE() << "unknown escape";
      return i;
    }
    ++i;
    std::string parameters;
    while (i < b.size() && (std::isdigit(static_cast<unsigned char>(b[i])) || b[i] == ';'))
      parameters += b[i++];
    const char final = i < b.size() ? b[i] : '?';
    ++i;
    std::vector<int> p;
    std::size_t at = 0;
    // The <= matters: an empty list still yields one entry of -1, so "\x1b[m" reaches Sgr as a
    // reset.
    while (at <= parameters.size()) {
      const std::size_t semi = parameters.find(';', at);
      const std::string part = parameters.substr(at, semi == std::string::npos ? semi : semi - at);
      p.push_back(part.empty() ? -1 : std::stoi(part));
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    const auto arg = [&p](std::size_t k, int fallback) {
      return k < p.size() && p[k] >= 0 ? p[k] : fallback;
    };
    // Colour and mode changes keep a pending wrap, so a new pen set after the last column still
    // applies to a glyph that wraps.
    if (final != 'm' && final != 'h' && final != 'l') wrapPending_ = false;
    switch (final) {
      case 'H':
        row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
        column_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1);
        break;
      case 'G':
        column_ = std::clamp(arg(0, 1) - 1, 0, columns_ - 1);
        break;
      case 'd':
        row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
        break;
      case 'C':
        column_ = std::min(column_ + arg(0, 1), columns_ - 1);
        break;
      case 'A':
        row_ = std::max(row_ - arg(0, 1), 0);
        break;
      case 'K':
        Erase(column_, columns_ - 1, row_);
        break;
      case 'X':
        Erase(column_, column_ + arg(0, 1) - 1, row_);
        break;
      case 'J':
        // Clears the whole screen whatever the parameter, without moving the cursor; the clear
        // capability homes it first.
        for (int r = 0; r < rows_; ++r) Erase(0, columns_ - 1, r);
        break;
      case 'h':
      case 'l':
        if (arg(0, 0) == 4) insert_ = final == 'h';
        break;
      case 'm':
        for (std::size_t k = 0; k < p.size(); ++k) Sgr(p[k] < 0 ? 0 : p[k]);
        break;
      default:
        ADD_FAILURE() << "unknown sequence " << final;
    }
    return i;
  }

  void Sgr(int code) {
    if (code == 0) {
      pen_ = ModelCell{};
    } else if (code == 1) {
      pen_.bold = true;
    } else if (code == 5) {
      pen_.blink = true;
    } else if (code == 7) {
      pen_.reverse = true;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = code - 30;
    } else if (code >= 90 && code <= 97) {
      pen_.foreground = code - 90 + 8;
    } else if (code >= 40 && code <= 47) {
      pen_.background = code - 40;
    } else {
      ADD_FAILURE() << "unknown SGR " << code;
    }
  }

  int columns_;
  int rows_;
  std::vector<ModelCell> cells_;
  int column_ = 0;
  int row_ = 0;
  // True only while column_ is the last column.
  bool wrapPending_ = false;
  bool insert_ = false;
  ModelCell pen_;
};

// The terminal's palette number of each DOS colour.
inline constexpr int kDosToPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
