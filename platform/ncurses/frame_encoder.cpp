#include "platform/ncurses/frame_encoder.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "encoding/cp866.h"

// term.h defines these as macros over the current terminal; they would clash with our names.
#undef columns
#undef lines

namespace {

constexpr std::uint16_t kUnknown = 0x100;  // an attribute no cell has: the cell is not known

// Padding ("$<5>") asks a slow terminal for time; terminal windows need none, and written out
// it would show as text.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

std::string Format(const std::string& capability, int a) {
  if (capability.empty()) return {};
  const char* out = tiparm(capability.c_str(), a);
  return out != nullptr ? WithoutPadding(out) : std::string();
}

std::string Format(const std::string& capability, int a, int b) {
  if (capability.empty()) return {};
  const char* out = tiparm(capability.c_str(), a, b);
  return out != nullptr ? WithoutPadding(out) : std::string();
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

void KeepShorter(std::string& best, const std::string& candidate) {
  if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
}

// The parameters of an ECMA-48 SGR sequence ("\x1b[1;31m" gives "1;31"), or nothing when the
// string is something else.
bool SgrParameters(const std::string& sequence, std::string& parameters) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
    return false;
  parameters = sequence.substr(2, sequence.size() - 3);
  return !parameters.empty() && parameters.find_first_not_of("0123456789;") == std::string::npos;
}

// Sequences in a row; neighbouring SGR sequences become one.
std::string Joined(const std::vector<std::string>& sequences) {
  std::string out;
  std::string pending;  // parameters of SGR sequences not yet written
  for (const std::string& s : sequences) {
    std::string parameters;
    if (SgrParameters(s, parameters)) {
      pending += pending.empty() ? parameters : ";" + parameters;
      continue;
    }
    if (!pending.empty()) out += "\x1b[" + pending + "m";
    pending.clear();
    out += s;
  }
  if (!pending.empty()) out += "\x1b[" + pending + "m";
  return out;
}

bool IsBlank(const TerminalCell& cell) {
  return cell.glyph == L' ';
}

}  // namespace

TerminalCaps CapsOfTerminal(bool lineFeedMovesDown) {
  TerminalCaps caps;
  caps.cup = Capability("cup");
  caps.hpa = Capability("hpa");
  caps.vpa = Capability("vpa");
  caps.cuf = Capability("cuf");
  caps.cuf1 = Capability("cuf1");
  caps.cub1 = Capability("cub1");
  caps.cuu1 = Capability("cuu1");
  caps.cud1 = Capability("cud1");
  caps.cr = Capability("cr");
  caps.el = Capability("el");
  caps.ech = Capability("ech");
  caps.clear = Capability("clear");
  caps.sgr0 = Capability("sgr0");
  caps.bold = Capability("bold");
  caps.dim = Capability("dim");
  caps.blink = Capability("blink");
  caps.rev = Capability("rev");
  caps.setaf = Capability("setaf");
  caps.setab = Capability("setab");
  caps.smir = Capability("smir");
  caps.rmir = Capability("rmir");
  caps.bce = Flag("bce");
  caps.am = Flag("am");
  caps.xenl = Flag("xenl");
  caps.lineFeedMovesDown = lineFeedMovesDown;
  // The strings that take parameters lose their padding once formatted.
  for (std::string* s :
       {&caps.cuf1, &caps.cub1, &caps.cuu1, &caps.cud1, &caps.cr, &caps.el, &caps.clear, &caps.sgr0,
        &caps.bold, &caps.dim, &caps.blink, &caps.rev, &caps.smir, &caps.rmir})
    *s = WithoutPadding(s->c_str());
  return caps;
}

FrameEncoder::FrameEncoder(TerminalCaps caps, ColourDepth depth)
    : caps_(std::move(caps)), depth_(depth) {
  if (caps_.setaf.empty() || caps_.setab.empty()) depth_ = ColourDepth::None;
}

void FrameEncoder::Forget() {
  shownKnown_ = false;
  cursorKnown_ = false;
  styleKnown_ = false;
}

std::string FrameEncoder::Plain() {
  styleKnown_ = false;
  return caps_.sgr0;
}

std::string FrameEncoder::StyleTo(std::uint8_t attribute) {
  const CellStyle want = StyleForAttribute(attribute, depth_);
  if (styleKnown_ && want == style_) return {};
  std::vector<std::string> parts;
  CellStyle from = style_;
  bool coloursKnown = styleKnown_;
  // Attributes can only be turned off all at once.
  if (!styleKnown_ || (from.bold && !want.bold) || (from.dim && !want.dim) ||
      (from.blink && !want.blink) || (from.reverse && !want.reverse)) {
    parts.push_back(caps_.sgr0);
    from = CellStyle{};
    coloursKnown = false;
  }
  if (want.bold && !from.bold) parts.push_back(caps_.bold);
  if (want.dim && !from.dim) parts.push_back(caps_.dim);
  if (want.blink && !from.blink) parts.push_back(caps_.blink);
  if (want.reverse && !from.reverse) parts.push_back(caps_.rev);
  if (depth_ != ColourDepth::None) {
    const PairColours to = ColoursOfPair(want.pair, depth_);
    const PairColours was = ColoursOfPair(from.pair, depth_);
    if (!coloursKnown || to.foreground != was.foreground)
      parts.push_back(Format(caps_.setaf, to.foreground));
    if (!coloursKnown || to.background != was.background)
      parts.push_back(Format(caps_.setab, to.background));
  }
  style_ = want;
  styleKnown_ = true;
  return Joined(parts);
}

std::string FrameEncoder::Glyph(wchar_t glyph) const {
  std::string utf8;
  AppendUtf8(utf8, static_cast<char32_t>(glyph));
  return utf8;
}

std::string FrameEncoder::MoveTo(int column, int row) {
  std::string best = Format(caps_.cup, row - 1, column - 1);
  if (cursorKnown_) {
    if (row == row_ && column == column_) return {};
    if (row == row_) {
      KeepShorter(best, Format(caps_.hpa, column - 1));
      const int n = column - column_;
      if (n == 1) KeepShorter(best, caps_.cuf1);
      if (n > 0) KeepShorter(best, Format(caps_.cuf, n));
      if (n < 0 && n >= -4) KeepShorter(best, Repeat(caps_.cub1, -n));
    }
    const bool lineFeeds = !caps_.cud1.empty() && (caps_.cud1 != "\n" || caps_.lineFeedMovesDown);
    std::string vertical;  // from row_ to row in the same column
    if (row != row_) {
      vertical = Format(caps_.vpa, row - 1);
      const int n = row - row_;
      if (n < 0 && n >= -4) KeepShorter(vertical, Repeat(caps_.cuu1, -n));
      if (n > 0 && n <= 4 && lineFeeds) KeepShorter(vertical, Repeat(caps_.cud1, n));
      if (column == column_) KeepShorter(best, vertical);
    }
    if (column == 1 && !caps_.cr.empty() && (row == row_ || !vertical.empty()))
      KeepShorter(best, caps_.cr + vertical);
  } else if (column == 1 && !caps_.cr.empty() && !caps_.vpa.empty()) {
    // Wherever it stands, a carriage return and a line address put it there.
    KeepShorter(best, caps_.cr + Format(caps_.vpa, row - 1));
  }
  cursorKnown_ = true;
  column_ = column;
  row_ = row;
  return best;
}

bool FrameEncoder::Erasable(std::uint8_t attribute) const {
  // Erased cells take the background only: a reversed blank would lose its colour.
  return caps_.bce && !StyleForAttribute(attribute, depth_).reverse;
}

std::string FrameEncoder::Advance(int column, int row, const TerminalGrid& wanted) {
  // Saved so that the move and the run over unchanged cells can both be tried.
  const bool known = cursorKnown_;
  const int fromColumn = column_;
  const int fromRow = row_;
  const bool styleWasKnown = styleKnown_;
  const CellStyle styleWas = style_;
  const std::string move = MoveTo(column, row);
  if (!known || fromRow != row || fromColumn >= column || move.empty()) return move;
  // Writing the cells in between again, as they are shown, may be shorter.
  const bool moveStyleKnown = styleKnown_;
  const CellStyle moveStyle = style_;
  styleKnown_ = styleWasKnown;
  style_ = styleWas;
  std::string over;
  for (int c = fromColumn; c < column && over.size() < move.size(); ++c) {
    const TerminalCell& cell = wanted[static_cast<std::size_t>((row - 1) * kGridColumns + c - 1)];
    over += StyleTo(static_cast<std::uint8_t>(cell.attribute));
    over += Glyph(cell.glyph);
  }
  if (over.size() < move.size()) return over;
  styleKnown_ = moveStyleKnown;
  style_ = moveStyle;
  return move;
}

std::string FrameEncoder::ClearAll(std::uint8_t attribute, int terminalColumns, int terminalRows) {
  terminalColumns_ = terminalColumns;
  terminalRows_ = terminalRows;
  std::string out = StyleTo(attribute);
  out += caps_.clear;
  cursorKnown_ = true;
  column_ = 1;
  row_ = 1;
  shownKnown_ = true;
  for (TerminalCell& cell : shown_)
    cell = TerminalCell{L' ', caps_.bce ? std::uint16_t{attribute} : kUnknown};
  if (!caps_.bce && terminalColumns * terminalRows > kGridColumns * kGridRows) {
    // The margins of a larger terminal are to be black too; the last cell of all could scroll.
    for (int row = 1; row <= terminalRows; ++row) {
      const int from = row <= kGridRows ? kGridColumns + 1 : 1;
      int to = terminalColumns;
      if (row == terminalRows && caps_.am && !caps_.xenl) --to;
      if (to < from) continue;
      out += MoveTo(from, row);
      out += std::string(static_cast<std::size_t>(to - from + 1), ' ');
      cursorKnown_ = false;
    }
  }
  return out;
}

std::string FrameEncoder::TextAt(int column, int row, const std::string& utf8,
                                 std::uint8_t attribute) {
  // One call at a time: both change the state the next one starts from.
  std::string out = MoveTo(column, row);
  out += StyleTo(attribute);
  out += utf8;
  cursorKnown_ = false;
  return out;
}

std::string FrameEncoder::Encode(const TerminalGrid& wanted, int cursorColumn, int cursorRow,
                                 int terminalColumns, int terminalRows) {
  std::string out;
  if (!shownKnown_ || terminalColumns != terminalColumns_ || terminalRows != terminalRows_)
    out += ClearAll(0x07, terminalColumns, terminalRows);
  // Only where the last column is the terminal's own and writing there would scroll.
  const bool cornerScrolls =
      terminalColumns == kGridColumns && terminalRows == kGridRows && caps_.am && !caps_.xenl;
  const auto at = [](int column, int row) {
    return static_cast<std::size_t>((row - 1) * kGridColumns + column - 1);
  };
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const TerminalCell& cell = wanted[at(column, row)];
      if (shown_[at(column, row)] == cell) continue;
      const auto attribute = static_cast<std::uint8_t>(cell.attribute);
      if (cornerScrolls && row == kGridRows && column == kGridColumns) {
        // Written one cell early, then pushed into place by inserting its neighbour before it.
        if (caps_.smir.empty() || caps_.rmir.empty()) continue;
        const TerminalCell& left = wanted[at(column - 1, row)];
        out += MoveTo(column - 1, row);
        out += StyleTo(attribute);
        out += Glyph(cell.glyph);
        cursorKnown_ = false;
        out += MoveTo(column - 1, row);
        out += StyleTo(static_cast<std::uint8_t>(left.attribute));
        out += caps_.smir + Glyph(left.glyph) + caps_.rmir;
        cursorKnown_ = false;
        shown_[at(column - 1, row)] = left;
        shown_[at(column, row)] = cell;
        continue;
      }
      if (IsBlank(cell) && Erasable(attribute)) {
        // A run of blanks may be erased instead: to the end of the line where the terminal's
        // line ends there, else so many cells. Either leaves the cursor where it was.
        int run = 0;
        int lastChanged = column;
        while (column + run <= kGridColumns && wanted[at(column + run, row)] == cell) {
          if (!(shown_[at(column + run, row)] == cell)) lastChanged = column + run;
          ++run;
        }
        const bool toTheEnd = column + run - 1 == kGridColumns && terminalColumns == kGridColumns;
        const std::string erase = toTheEnd && !caps_.el.empty() ? caps_.el : Format(caps_.ech, run);
        int next = 0;
        for (int c = column + run; c <= kGridColumns && next == 0; ++c)
          if (!(shown_[at(c, row)] == wanted[at(c, row)])) next = c;
        // Erasing leaves the next change on the row a move away (a few bytes), where writing the
        // blanks out may have run on into it.
        const std::size_t written = static_cast<std::size_t>(lastChanged - column + 1);
        const std::size_t lostMove = next != 0 ? 4 : 0;
        if (!erase.empty() && erase.size() + lostMove < written) {
          out += Advance(column, row, wanted);
          out += StyleTo(attribute);
          out += erase;
          for (int c = column; c < column + run; ++c) shown_[at(c, row)] = cell;
          column += run - 1;
          continue;
        }
      }
      out += Advance(column, row, wanted);
      out += StyleTo(attribute);
      out += Glyph(cell.glyph);
      shown_[at(column, row)] = cell;
      if (column < kGridColumns) {
        column_ = column + 1;
      } else {
        // At the last column the cursor waits to wrap, and terminals disagree on where it is.
        cursorKnown_ = caps_.am ? false : cursorKnown_;
      }
    }
  }
  out += MoveTo(std::clamp(cursorColumn, 1, kGridColumns), std::clamp(cursorRow, 1, kGridRows));
  return out;
}
