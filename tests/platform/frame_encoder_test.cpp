// FrameEncoder's bytes played on a small xterm model: whatever the frames, the terminal ends up
// showing exactly the wanted cells in their colours, with the cursor where the game wants it.
#include "platform/ncurses/frame_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "encoding/cp866.h"
#include "tests/platform/xterm_model.h"

namespace {

// Compares the 80x25 cells of the game and then the cursor. Columns and rows count from 1 while
// the grid is one flat array, so column 2 of row 3 is index 161.
void ExpectShows(const XtermModel& model, const TerminalGrid& wanted, int cursorColumn,
                 int cursorRow) {
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const TerminalCell& want = wanted[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
      const ModelCell& got = model.At(column, row);
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      ASSERT_EQ(got.glyph, static_cast<char32_t>(want.glyph));
      ASSERT_EQ(got.background, kDosToPalette[(want.attribute >> 4) & 7]);
      // A blank shows only its background, so the encoder may leave any foreground and blink on
      // it.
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

  // Draws over what the grid already holds and never clears it, so successive frames differ in
  // some places and agree in others.
  void Scribble(TerminalGrid& grid) {
    const int boxes = Pick(1, 6);
    for (int b = 0; b < boxes; ++b) {
      const int x1 = Pick(1, 80);
      const int y1 = Pick(1, 25);
      const int x2 = Pick(x1, 80);
      // At most five rows, cut off at the bottom: from row 23 a box reaches row 25 at the
      // furthest.
      const int y2 = Pick(y1, std::min(25, y1 + 4));
      const auto attribute = static_cast<std::uint16_t>(Pick(0, 255));
      // About one box in three is blank, which gives the encoder long runs of spaces.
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
  // Both ends are included, and from must not exceed to.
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
    // The fixed seed repeats the same frames on every run with the same standard library, so a
    // failure can be reproduced.
    FrameMaker maker(7);
    TerminalGrid grid;
    for (int frame = 0; frame < 300; ++frame) {
      SCOPED_TRACE(frame);
      maker.Scribble(grid);
      const int column = maker.Pick(1, 80);
      const int row = maker.Pick(1, 25);
      // Happens at frames 50, 147 and 244. The model keeps its old picture, so the next frame must
      // come out right over leftovers the encoder no longer knows of.
      if (frame % 97 == 50) encoder.Forget();
      model.Play(encoder.Encode(grid, column, row, c.columns, c.rows));
      ExpectShows(model, grid, column, row);
      // An ASSERT inside ExpectShows returns only from that function; this ends the test at the
      // first wrong frame.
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
  // The bytes are dropped: this call only brings the encoder's memory to a blank screen with the
  // cursor at 1,1.
  encoder.Encode(grid, 1, 1, 80, 25);
  EXPECT_EQ(encoder.Encode(grid, 1, 1, 80, 25), "");
  grid[0] = TerminalCell{L'Я', 0x1E};  // yellow on blue
  // Attribute 0x1E is foreground 14, sent as 93, on background 1, sent as 44. Printing the letter
  // takes the cursor from 1,1 to 2,1, just where it is wanted, so no move follows.
  EXPECT_EQ(encoder.Encode(grid, 2, 1, 80, 25), "\x1b[93;44mЯ");
  EXPECT_EQ(encoder.Encode(grid, 2, 2, 80, 25), "\n") << "a line feed moves straight down";
}

TEST(FrameEncoder, WithoutDelayedWrapTheLastCellIsPushedIntoPlace) {
  TerminalCaps caps = XtermCaps();
  // Without xenl a terminal wraps as soon as its last column is written, and in the bottom row
  // that would scroll the screen.
  caps.xenl = false;
  FrameEncoder encoder(caps, ColourDepth::Sixteen);
  XtermModel model(80, 25);
  TerminalGrid grid;
  // Index 1999 is column 80 of row 25. Its neighbour gets another letter and other colours, so a
  // mix-up of the two cells would show.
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
      // Character 0 is stored as a blank, which is what the terminal is to show for it.
      grid[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
          TerminalCell{static_cast<wchar_t>(ch == 0 ? U' ' : Cp866ToUnicode(ch)),
                       static_cast<std::uint16_t>(CellAttribute(column, row))};
    }
  return grid;
}

TEST(FrameEncoder, TheGamesScreensWithXtermsOwnTerminfo) {
  int error = 0;
  // Looks the description up by name, whatever TERM says, and makes it the current terminal. It
  // has to come before CapsOfTerminal, which is passed no terminal.
  ASSERT_EQ(setupterm("xterm-256color", -1, &error), OK) << "no terminfo for xterm-256color";
  FrameEncoder encoder(CapsOfTerminal(true), ColourDepth::Sixteen);
  XtermModel model(80, 25);
  // One encoder and one model serve all the key scripts, so each screen is drawn over the one
  // before it.
  for (const char* keys : {"", "Right Right", "Right Right Enter", "Right Right Enter Down",
                           "Right Right Right Enter Down Enter Enter"}) {
    SCOPED_TRACE(keys);
    Harness h(kStartUpKeys + keys);
    h.RunGame(3);
    const TerminalGrid grid = GridOfConsole();
    model.Play(encoder.Encode(grid, 5, 5, 80, 25));
    ExpectShows(model, grid, 5, 5);
    // The second round redraws the same screen with nothing remembered, and must end in the same
    // picture.
    encoder.Forget();
    model.Play(encoder.Encode(grid, 5, 5, 80, 25));
    ExpectShows(model, grid, 5, 5);
  }
}

}  // namespace
