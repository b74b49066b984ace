// NcursesTerminal on a real terminal. The tests start this very test program again inside tmux
// as the child test below, which shows known frames and writes each key it reads onto the
// screen; the pane's cells, colours and cursor are then compared with what a DOS screen shows.
#include "platform/ncurses/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/keys.h"
#include "tests/platform/tmux_session.h"

namespace {

// Only the presence of this variable is tested. It keeps the child test from taking over the
// terminal in an ordinary run of the whole program.
constexpr const char* kChildVariable = "KRENOT_TERMINAL_CHILD";

// Palette numbers of the terminal's own 16 colours.
enum Xterm {
  // The order differs from that of DOS attributes, where blue is 1 and red is 4. Attribute 0x1E,
  // yellow on blue, is therefore expected as foreground 11 on background 4.
  kBlack = 0,
  kRed = 1,
  kGreen = 2,
  kBlue = 4,
  kMagenta = 5,
  kCyan = 6,
  kLightGrey = 7,
  kLightGreen = 10,
  kYellow = 11,
  kLightMagenta = 13,
  kWhite = 15
};

// Columns and rows count from 1, and a cell is its character byte followed by its attribute. In 80
// columns, column 80 of row 25 lands at 2 * (80 * 24 + 79) = 3998, the last pair of 4000 bytes.
// Nothing checks the range, so callers must stay within the frame.
void Put(ScreenBytes& screen, int columns, int column, int row, std::uint8_t ch,
         std::uint8_t attribute) {
  const auto at = static_cast<std::size_t>(2 * (columns * (row - 1) + column - 1));
  screen[at] = ch;
  screen[at + 1] = attribute;
}

ScreenBytes Filled(int columns, std::uint8_t attribute) {
  ScreenBytes screen{};
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= columns; ++column)
      Put(screen, columns, column, row, ' ', attribute);
  return screen;
}

// Light grey on blue, with a line of odd cells on top and a glyph at the end of each row, so
// that tmux keeps every cell of the row and its colours in the capture.
ScreenBytes SampleFrame() {
  ScreenBytes screen = Filled(80, 0x17);
  // The top bit of an attribute means blinking: 0x8A is light green on black that blinks, and is
  // the one cell for which a test expects it.
  const std::pair<std::uint8_t, std::uint8_t> top[] = {
      {'A', 0x1E},  {'B', 0x1E},  {'C', 0x1E},  {0xC9, 0x4F}, {0x9F, 0x8A},
      {0x00, 0x70}, {0x01, 0x07}, {0x18, 0x07}, {0xB0, 0x07}, {0x7F, 0x07},
  };
  int column = 1;
  for (const auto& [ch, attribute] : top) Put(screen, 80, column++, 1, ch, attribute);
  for (int row = 1; row <= 25; ++row) Put(screen, 80, 80, row, '|', 0x2F);
  Put(screen, 80, 1, 25, 'L', 0x5D);
  // Has to come after the loop over the rows, which puts a bar in this same cell.
  Put(screen, 80, 80, 25, 'Z', 0x3E);
  return screen;
}

ScreenBytes FortyColumnFrame() {
  ScreenBytes screen = Filled(40, 0x07);
  Put(screen, 40, 1, 1, 'H', 0x1E);
  Put(screen, 40, 2, 1, 'i', 0x1E);
  for (int row = 1; row <= 25; ++row) Put(screen, 40, 40, row, '|', 0x4F);
  Put(screen, 40, 40, 25, 'Z', 0x4F);
  return screen;
}

// "E079" for the extended End key, "P013" for Enter: written at the start of row 2.
void Echo(ScreenBytes& screen, int columns, const KeyPress& key) {
  // Room for the letter, three digits and the closing zero; only the first four characters are
  // copied into cells.
  char text[8];
  std::snprintf(text, sizeof text, "%c%03d", key.extended ? 'E' : 'P', key.code);
  for (int i = 0; i < 4; ++i)
    Put(screen, columns, 1 + i, 2, static_cast<std::uint8_t>(text[i]), 0x70);
}

// Draws the sample frame and then serves keys until q: w switches to the forty-column frame, and
// other keys are echoed in row 2 of whichever frame is current. The parent tests drive it through
// tmux and wait for these changes on the screen.
TEST(NcursesTerminalChild, ShowsFramesAndEchoesKeys) {
  if (std::getenv(kChildVariable) == nullptr)
    GTEST_SKIP() << "the program the NcursesTerminal tests run inside tmux";
  std::string problem;
  const std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  ASSERT_NE(terminal, nullptr) << problem;
  ScreenBytes screen = SampleFrame();
  int columns = 80;
  // The last two numbers place the cursor at column 10, row 5, counted from 1; tmux counts from 0
  // and reports 9,4.
  terminal->Present({&screen, columns, 10, 5});
  for (;;) {
    const KeyPress key = terminal->ReadKey();
    if (IsPlain(key, 'q')) break;
    if (IsPlain(key, 'w')) {
      screen = FortyColumnFrame();
      columns = 40;
      terminal->Present({&screen, columns, 3, 2});
      continue;
    }
    Echo(screen, columns, key);
    terminal->Present({&screen, columns, 5, 2});
  }
  // Must run before the program ends, as Quit expects the alternate screen to have been left.
  terminal->Restore();
}

// Takes the path of the running test program from /proc, so the child is the same build, and
// filters it down to the one child test.
std::string ChildCommand() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return std::string("env ") + kChildVariable + "=1 " + self +
         " --gtest_filter=NcursesTerminalChild.ShowsFramesAndEchoesKeys";
}

bool RowStartsWith(const TmuxSession& s, int row, const std::string& text) {
  const std::vector<std::string> lines = s.Lines();
  // The size is tested first because this is polled while the pane may still hold fewer lines.
  return static_cast<int>(lines.size()) >= row && lines[row - 1].rfind(text, 0) == 0;
}

// A failed ASSERT leaves only this helper, before the indexing below it, and the calling test goes
// on to its next cell.
void ExpectCell(const std::vector<std::vector<PaneCell>>& cells, int column, int row,
                const std::string& glyph, int foreground, int background, bool blink = false) {
  SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
  ASSERT_GE(static_cast<int>(cells.size()), row);
  ASSERT_GE(static_cast<int>(cells[row - 1].size()), column);
  const PaneCell& cell = cells[row - 1][column - 1];
  EXPECT_EQ(cell.glyph, glyph);
  // A blank's foreground cannot be seen, and curses may clear rather than write it.
  if (glyph != " ") {
    EXPECT_EQ(cell.foreground, foreground);
  }
  EXPECT_EQ(cell.background, background);
  EXPECT_FALSE(cell.bold) << "brightness comes from the colour, never from bold";
  EXPECT_EQ(cell.blink, blink);
}

// Exit status 0 also covers the checks made inside the child, since a failed test there makes the
// program return another value.
void Quit(const TmuxSession& s) {
  s.Type("q");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_FALSE(s.AlternateScreen());
}

class NcursesTerminalInTmux : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no session is started without tmux.
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(NcursesTerminalInTmux, DrawsCp866CellsInTheirDosColours) {
  TmuxSession s(ChildCommand(), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  const auto cells = s.Cells();
  ExpectCell(cells, 1, 1, "A", kYellow, kBlue);
  ExpectCell(cells, 3, 1, "C", kYellow, kBlue);
  ExpectCell(cells, 4, 1, "╔", kWhite, kRed);
  ExpectCell(cells, 5, 1, "Я", kLightGreen, kBlack, true);
  ExpectCell(cells, 6, 1, " ", kBlack, kLightGrey);  // cell byte 0
  ExpectCell(cells, 7, 1, "☺", kLightGrey, kBlack);
  ExpectCell(cells, 8, 1, "↑", kLightGrey, kBlack);
  ExpectCell(cells, 9, 1, "░", kLightGrey, kBlack);
  ExpectCell(cells, 10, 1, "⌂", kLightGrey, kBlack);
  ExpectCell(cells, 11, 1, " ", kLightGrey, kBlue);
  ExpectCell(cells, 40, 12, " ", kLightGrey, kBlue);
  ExpectCell(cells, 80, 12, "|", kWhite, kGreen);
  ExpectCell(cells, 1, 25, "L", kLightMagenta, kMagenta);
  // The bottom-right cell is drawn, and nothing scrolled to make room for it.
  ExpectCell(cells, 80, 25, "Z", kYellow, kCyan);
  EXPECT_EQ(CellText(cells[0], 0, 3), "ABC");
  // The cursor stands where the game's does.
  EXPECT_EQ(s.Format("#{cursor_x},#{cursor_y}"), "9,4");
  Quit(s);
}

TEST_F(NcursesTerminalInTmux, FortyColumnCellsAreTwoTerminalColumnsWide) {
  TmuxSession s(ChildCommand(), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  s.Type("w");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "H i "); }));
  const auto cells = s.Cells();
  ExpectCell(cells, 1, 1, "H", kYellow, kBlue);
  ExpectCell(cells, 2, 1, " ", kYellow, kBlue);
  ExpectCell(cells, 3, 1, "i", kYellow, kBlue);
  ExpectCell(cells, 4, 1, " ", kYellow, kBlue);
  ExpectCell(cells, 5, 1, " ", kLightGrey, kBlack);
  // Column 40 of the frame fills terminal columns 79 and 80: the glyph goes in the first and a
  // blank of the same background in the second.
  ExpectCell(cells, 79, 10, "|", kWhite, kRed);
  ExpectCell(cells, 80, 10, " ", kWhite, kRed);
  ExpectCell(cells, 79, 25, "Z", kWhite, kRed);
  ExpectCell(cells, 80, 25, " ", kWhite, kRed);
  // The child put the cursor at column 3, row 2. Two cells of two columns lie before it, which
  // gives 4, and the row counts from 0.
  EXPECT_EQ(s.Format("#{cursor_x},#{cursor_y}"), "4,1");
  Quit(s);
}

TEST_F(NcursesTerminalInTmux, KeysArriveAsTheirDosCodes) {
  TmuxSession s(ChildCommand(), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  struct Case {
    const char* keys;  // tmux key names, or literal text when typed is set
    bool typed;
    // A letter for extended or plain and the code in three digits. Cyrillic letters arrive as
    // their code page 866 bytes, so я gives 239, and End and O differ only in the letter before
    // 079.
    const char* echo;
  };
  // Each echo differs from the one before, so a key that went astray cannot pass.
  const Case cases[] = {
      {"End", false, "E079"},   {"Home", false, "E071"},   {"DC", false, "E083"},
      {"IC", false, "E082"},    {"PPage", false, "E073"},  {"NPage", false, "E081"},
      {"Up", false, "E072"},    {"Down", false, "E080"},   {"Left", false, "E075"},
      {"Right", false, "E077"}, {"F1", false, "E059"},     {"F10", false, "E068"},
      {"Enter", false, "P013"}, {"BSpace", false, "P008"}, {"Escape", false, "P027"},
      {"я", true, "P239"},      {"Ж", true, "P134"},       {"ё", true, "P241"},
      {"+", true, "P043"},      {"O", true, "P079"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.typed) {
      s.Type(c.keys);
    } else {
      s.Keys(c.keys);
    }
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 2, c.echo); }, 10))
        << "row 2 shows " << s.Lines()[1].substr(0, 4);
  }
  EXPECT_EQ(s.Format("#{cursor_x},#{cursor_y}"), "4,1");
  Quit(s);
}

TEST_F(NcursesTerminalInTmux, ANarrowTerminalHoldsKeysBackAndGetsTheFrameBackWhenWidened) {
  TmuxSession s(ChildCommand(), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  s.Keys("Enter");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 2, "P013"); }));
  // One column short of what an 80-column frame needs, so the size notice must replace the frame.
  s.Resize(79, 25);
  const auto notice = [&] {
    for (const std::string& line : s.Lines())
      if (line.find("Окно терминала 79x25, а нужно 80x25") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(TmuxSession::WaitUntil(notice)) << "no size notice";
  // Keys typed while the game cannot be seen do not reach it.
  s.Type("x");
  s.Keys("Home");
  s.Resize(80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  const auto cells = s.Cells();
  // Row 2 must still show the Enter from before the resize. Had the held-back keys got through, x
  // would have left P120 there and Home E071.
  EXPECT_EQ(CellText(cells[1], 0, 4), "P013");
  ExpectCell(cells, 80, 25, "Z", kYellow, kCyan);
  ExpectCell(cells, 40, 12, " ", kLightGrey, kBlue);
  EXPECT_EQ(s.Format("#{cursor_x},#{cursor_y}"), "4,1");
  // Shows that keys are read again once the frame is back.
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 2, "E079"); }));
  Quit(s);
}

TEST_F(NcursesTerminalInTmux, ALargerTerminalShowsTheFrameAtTheTopLeft) {
  TmuxSession s(ChildCommand(), 100, 30);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return RowStartsWith(s, 1, "ABC"); }));
  const std::vector<std::string> lines = s.Lines();
  const auto cells = s.Cells();
  ExpectCell(cells, 80, 25, "Z", kYellow, kCyan);
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_LE(cells[row - 1].size(), 80u + 20u);
    // Looks at the 20 columns to the right of the frame, which must hold nothing but blanks.
    EXPECT_EQ(CellText(cells[row - 1], 80, 20).find_first_not_of(' '), std::string::npos);
  }
  // Index 25 is row 26, the first below the frame. An empty line passes as well as one of blanks.
  for (std::size_t row = 25; row < lines.size(); ++row)
    EXPECT_EQ(lines[row].find_first_not_of(' '), std::string::npos) << row + 1;
  Quit(s);
}

}  // namespace
