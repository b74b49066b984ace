// FrameEncoder's bytes played on a small xterm model: whatever the frames, the terminal ends up
// showing exactly the wanted cells in their colours, with the cursor where the game wants it.
#include "platform/ncurses/frame_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "encoding/cp866.h"

namespace {

// xterm's sequences, as its terminfo entry gives them.
TerminalCaps XtermCaps() {
  TerminalCaps caps;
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

  const ModelCell& At(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int CursorColumn() const { return column_ + 1; }
  int CursorRow() const { return row_ + 1; }

 private:
  ModelCell& Cell(int column, int row) {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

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

  void Erase(int fromColumn, int toColumn, int row) {
    for (int c = fromColumn; c <= toColumn && c < columns_; ++c) {
      ModelCell blank;
      blank.background = pen_.background;  // back colour erase
      Cell(c, row) = blank;
    }
  }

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
  bool wrapPending_ = false;
  bool insert_ = false;
  ModelCell pen_;
};

// The terminal's palette number of each DOS colour.
constexpr int kDosToPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

void ExpectShows(const XtermModel& model, const TerminalGrid& wanted, int cursorColumn,
                 int cursorRow) {
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const TerminalCell& want = wanted[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
      const ModelCell& got = model.At(column, row);
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      ASSERT_EQ(got.glyph, static_cast<char32_t>(want.glyph));
      ASSERT_EQ(got.background, kDosToPalette[(want.attribute >> 4) & 7]);
      if (want.glyph != L' ') {
        ASSERT_EQ(got.foreground, kDosToPalette[want.attribute & 15]);
        ASSERT_EQ(got.blink, (want.attribute & 0x80) != 0);
      }
    }
  }
  EXPECT_EQ(model.CursorColumn(), cursorColumn);
  EXPECT_EQ(model.CursorRow(), cursorRow);
}

// Frames the game could show: boxes of colour with text and blank runs, drawn over each other.
class FrameMaker {
 public:
  explicit FrameMaker(unsigned seed) : random_(seed) {}

  void Scribble(TerminalGrid& grid) {
    const int boxes = Pick(1, 6);
    for (int b = 0; b < boxes; ++b) {
      const int x1 = Pick(1, 80);
      const int y1 = Pick(1, 25);
      const int x2 = Pick(x1, 80);
      const int y2 = Pick(y1, std::min(25, y1 + 4));
      const auto attribute = static_cast<std::uint16_t>(Pick(0, 255));
      const bool blank = Pick(0, 2) == 0;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
          const wchar_t glyph =
              blank
                  ? L' '
                  : static_cast<wchar_t>(Cp866ToUnicode(static_cast<std::uint8_t>(Pick(32, 255))));
          grid[static_cast<std::size_t>((y - 1) * 80 + x - 1)] = TerminalCell{glyph, attribute};
        }
    }
  }
  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

 private:
  std::mt19937 random_;
};

TEST(FrameEncoder, AnySequenceOfFramesEndsShowingTheLastExactly) {
  struct Case {
    const char* name;
    int columns;
    int rows;
  };
  for (const Case& c : {Case{"80x25", 80, 25}, Case{"100x30", 100, 30}}) {
    SCOPED_TRACE(c.name);
    FrameEncoder encoder(XtermCaps(), ColourDepth::Sixteen);
    XtermModel model(c.columns, c.rows);
    FrameMaker maker(7);
    TerminalGrid grid;
    for (int frame = 0; frame < 300; ++frame) {
      SCOPED_TRACE(frame);
      maker.Scribble(grid);
      const int column = maker.Pick(1, 80);
      const int row = maker.Pick(1, 25);
      if (frame % 97 == 50) encoder.Forget();
      model.Play(encoder.Encode(grid, column, row, c.columns, c.rows));
      ExpectShows(model, grid, column, row);
      if (HasFatalFailure()) return;
    }
    // The margins of a larger terminal stay black.
    for (int column = 81; column <= c.columns; ++column)
      EXPECT_EQ(model.At(column, 1).background, 0);
  }
}

TEST(FrameEncoder, AChangeOfBothColoursIsOneSequenceAndAnUnchangedFrameCostsNothing) {
  FrameEncoder encoder(XtermCaps(), ColourDepth::Sixteen);
  TerminalGrid grid;
  encoder.Encode(grid, 1, 1, 80, 25);
  EXPECT_EQ(encoder.Encode(grid, 1, 1, 80, 25), "");
  grid[0] = TerminalCell{L'Я', 0x1E};  // yellow on blue
  EXPECT_EQ(encoder.Encode(grid, 2, 1, 80, 25), "\x1b[93;44mЯ");
  EXPECT_EQ(encoder.Encode(grid, 2, 2, 80, 25), "\n") << "a line feed moves straight down";
}

TEST(FrameEncoder, WithoutDelayedWrapTheLastCellIsPushedIntoPlace) {
  TerminalCaps caps = XtermCaps();
  caps.xenl = false;
  FrameEncoder encoder(caps, ColourDepth::Sixteen);
  XtermModel model(80, 25);
  TerminalGrid grid;
  grid[79 + 24 * 80] = TerminalCell{L'Z', 0x3E};
  grid[78 + 24 * 80] = TerminalCell{L'Y', 0x1F};
  model.Play(encoder.Encode(grid, 1, 1, 80, 25));
  ExpectShows(model, grid, 1, 1);
}

}  // namespace

#include "console/console.h"
#include "tests/support/harness.h"

#include <curses.h>
#include <term.h>
// term.h defines these as macros over the current terminal.
#undef columns
#undef lines

namespace {

TerminalGrid GridOfConsole() {
  TerminalGrid grid;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const std::uint8_t ch = CellChar(column, row);
      grid[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
          TerminalCell{static_cast<wchar_t>(ch == 0 ? U' ' : Cp866ToUnicode(ch)),
                       static_cast<std::uint16_t>(CellAttribute(column, row))};
    }
  return grid;
}

TEST(FrameEncoder, TheGamesScreensWithXtermsOwnTerminfo) {
  int error = 0;
  ASSERT_EQ(setupterm("xterm-256color", -1, &error), OK) << "no terminfo for xterm-256color";
  FrameEncoder encoder(CapsOfTerminal(true), ColourDepth::Sixteen);
  XtermModel model(80, 25);
  for (const char* keys : {"", "Right Right", "Right Right Enter", "Right Right Enter Down",
                           "Right Right Right Enter Down Enter Enter"}) {
    SCOPED_TRACE(keys);
    Harness h(kStartUpKeys + keys);
    h.RunGame(3);
    const TerminalGrid grid = GridOfConsole();
    model.Play(encoder.Encode(grid, 5, 5, 80, 25));
    ExpectShows(model, grid, 5, 5);
    encoder.Forget();
    model.Play(encoder.Encode(grid, 5, 5, 80, 25));
    ExpectShows(model, grid, 5, 5);
  }
}

}  // namespace
