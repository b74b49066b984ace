#include "tools/figures/least_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "encoding/cp866.h"

namespace {

constexpr int kColumns = 80;
// ANSI colour numbers of the DOS colours 0..7: blue and red swap, as do cyan and brown.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t Digits(int n) {
  return std::to_string(n).size();
}

std::uint8_t Char(const ScreenBytes& s, int column, int row) {
  return s[static_cast<std::size_t>(2 * (kColumns * (row - 1) + column - 1))];
}

std::uint8_t Attribute(const ScreenBytes& s, int column, int row) {
  return s[static_cast<std::size_t>(2 * (kColumns * (row - 1) + column - 1) + 1)];
}

std::size_t GlyphBytes(std::uint8_t ch) {
  std::string utf8;
  AppendUtf8(utf8, ch == 0 ? U' ' : Cp866ToUnicode(ch));
  return utf8.size();
}

// The SGR parameter of a foreground, background or blink state.
std::string Foreground(int dos) {
  return std::to_string((dos & 8 ? 90 : 30) + kAnsi[dos & 7]);
}
std::string Background(int dos) {
  return std::to_string(40 + kAnsi[dos & 7]);
}

}  // namespace

std::size_t CursorMoveBytes(int fromColumn, int fromRow, int toColumn, int toRow) {
  if (fromColumn == toColumn && fromRow == toRow) return 0;
  // CUP: ESC [ row ; column H, the rest only where they are shorter.
  std::size_t best = 4 + Digits(toRow) + Digits(toColumn);
  if (fromRow == toRow) {
    const int n = std::abs(toColumn - fromColumn);
    best = std::min(best, 3 + Digits(toColumn));        // HPA: ESC [ column G
    best = std::min(best, n == 1 ? 3 : 3 + Digits(n));  // CUF, CUB: ESC [ n C / D
    if (toColumn < fromColumn && n <= 2) best = std::min<std::size_t>(best, n);  // backspaces
  }
  if (fromColumn == toColumn) {
    const int n = std::abs(toRow - fromRow);
    best = std::min(best, 3 + Digits(toRow));  // VPA: ESC [ row d
    best = std::min(best, n == 1 ? 3 : 3 + Digits(n));
    if (toRow > fromRow && n <= 2) best = std::min<std::size_t>(best, n);  // line feeds
  }
  if (toColumn == 1) {
    // Carriage return, then line feeds or a vertical move.
    const int down = toRow - fromRow;
    std::size_t vertical = 0;
    if (down > 0) vertical = std::min<std::size_t>(down, 3 + Digits(down));
    if (down < 0) vertical = 3 + Digits(-down);
    best = std::min(best, 1 + vertical);
  }
  return best;
}

std::size_t ColourChangeBytes(int from, int to) {
  std::vector<std::string> parameters;
  const bool unknown = from < 0;
  if (unknown || (from & 0x0F) != (to & 0x0F)) parameters.push_back(Foreground(to & 0x0F));
  if (unknown || (from & 0x70) != (to & 0x70)) parameters.push_back(Background((to >> 4) & 7));
  if (unknown ? (to & 0x80) != 0 : (from & 0x80) != (to & 0x80))
    parameters.push_back(to & 0x80 ? "5" : "25");
  if (parameters.empty()) return 0;
  std::size_t bytes = 3;  // ESC [ ... m
  for (const std::string& p : parameters) bytes += p.size();
  return bytes + parameters.size() - 1;
}

namespace {

struct Painter {
  const ShownScreen& before;
  const ShownScreen& after;
  int column;
  int row;
  int colours = -1;

  bool Changed(int c, int r) const {
    return Char(before.cells, c, r) != Char(after.cells, c, r) ||
           Attribute(before.cells, c, r) != Attribute(after.cells, c, r);
  }
  bool BlankIn(int c, int r, int attribute) const {
    const std::uint8_t ch = Char(after.cells, c, r);
    return (ch == ' ' || ch == 0) && Attribute(after.cells, c, r) == attribute;
  }

  // Getting to (c, r) with the colours of `attribute` in force: a cursor move, or writing the
  // unchanged cells in between as they are.
  std::size_t Reach(int c, int r, int attribute) const {
    std::size_t move = CursorMoveBytes(column, row, c, r) + ColourChangeBytes(colours, attribute);
    if (row == r && column < c) {
      std::size_t over = 0;
      int running = colours;
      for (int k = column; k < c; ++k) {
        const int a = Attribute(after.cells, k, r);
        over += ColourChangeBytes(running, a) + GlyphBytes(Char(after.cells, k, r));
        running = a;
      }
      move = std::min(move, over + ColourChangeBytes(running, attribute));
    }
    return move;
  }

  int NextChangedOnRow(int from, int r) const {
    for (int c = from; c <= kColumns; ++c)
      if (Changed(c, r)) return c;
    return 0;
  }
};

}  // namespace

std::size_t LeastTerminalBytes(const ShownScreen& before, const ShownScreen& after) {
  Painter p{before, after, before.cursorColumn, before.cursorRow};
  std::size_t bytes = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (!p.Changed(c, r)) continue;
      const int attribute = Attribute(after.cells, c, r);
      const std::size_t reach = p.Reach(c, r, attribute);
      int run = 0;
      while (c + run <= kColumns && p.BlankIn(c + run, r, attribute)) ++run;
      if (run > 0) {
        // A run of blanks may be erased instead of written: ECH, or EL when it ends the row. Both
        // leave the cursor where it was, which the next change on the row has to make up for.
        int lastChanged = c;
        for (int k = c; k < c + run; ++k)
          if (p.Changed(k, r)) lastChanged = k;
        const int next = p.NextChangedOnRow(c + run, r);
        const auto onwards = [&](int from) {
          return next == 0 ? 0 : CursorMoveBytes(from, r, next, r);
        };
        const std::size_t write =
            lastChanged - c + 1 + onwards(std::min(lastChanged + 1, kColumns));
        const std::size_t erase = (c + run - 1 == kColumns ? 3
                                   : run == 1              ? 3
                                                           : 3 + Digits(run)) +
                                  onwards(c);
        if (erase < write) {
          bytes += reach + erase - onwards(c);
          p.column = c;
          p.row = r;
          p.colours = attribute;
          c += run - 1;
          continue;
        }
      }
      bytes += reach + GlyphBytes(Char(after.cells, c, r));
      p.colours = attribute;
      // Past the last column the cursor stays on it (the terminal's pending wrap).
      p.column = std::min(c + 1, kColumns);
      p.row = r;
    }
  }
  return bytes + CursorMoveBytes(p.column, p.row, after.cursorColumn, after.cursorRow);
}
