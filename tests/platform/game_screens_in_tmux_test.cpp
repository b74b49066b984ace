// The game's own screens on a real terminal (tmux): every cell's glyph and colours as the game
// drew them, and the very same screen back after the window was too small for a while.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "encoding/cp866.h"
#include "tests/platform/tmux_game.h"
#include "tests/support/harness.h"

namespace {

// The terminal's palette number of each DOS colour: blue and red swap, as do cyan and brown.
constexpr int kDosToPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct ExpectedScreen {
  std::vector<std::vector<PaneCell>> cells;
  std::string cursor;  // as tmux counts: from 0
};

// The screen the game shows after these keys, played headless.
ExpectedScreen PlayedHeadless(const std::string& keys) {
  Harness h(keys);
  EXPECT_EQ(h.RunGame(), -1) << "the game waits for a key at the end of the keys";
  ExpectedScreen screen;
  for (int row = 1; row <= 25; ++row) {
    std::vector<PaneCell> cells;
    for (int column = 1; column <= 80; ++column) {
      const std::uint8_t ch = CellChar(column, row);
      const int attribute = Harness::Attr(column, row);
      PaneCell cell;
      AppendUtf8(cell.glyph, ch == 0 ? U' ' : Cp866ToUnicode(ch));
      cell.foreground = kDosToPalette[attribute & 0x0F];
      cell.background = kDosToPalette[(attribute >> 4) & 0x07];
      cell.blink = (attribute & 0x80) != 0;
      cells.push_back(cell);
    }
    screen.cells.push_back(cells);
  }
  screen.cursor = std::to_string(h.terminal().CursorColumn() - 1) + "," +
                  std::to_string(h.terminal().CursorRow() - 1);
  return screen;
}

// The first cell where the pane differs from the expected screen, or "" when none does.
std::string FirstDifference(const std::vector<std::vector<PaneCell>>& pane,
                            const ExpectedScreen& expected) {
  if (pane.size() < expected.cells.size())
    return "the pane has " + std::to_string(pane.size()) + " rows";
  for (std::size_t r = 0; r < expected.cells.size(); ++r) {
    for (std::size_t c = 0; c < expected.cells[r].size(); ++c) {
      const std::string where = "cell " + std::to_string(c + 1) + "," + std::to_string(r + 1);
      if (c >= pane[r].size()) {
        // Blanks the terminal cleared to the end of the line (with the background colour, as
        // xterm's erase does) are left out of tmux's capture; only blanks may be missing.
        if (expected.cells[r][c].glyph == " ") continue;
        return where + " is missing";
      }
      const PaneCell& got = pane[r][c];
      const PaneCell& want = expected.cells[r][c];
      // A blank's foreground cannot be seen, and curses may clear rather than write it.
      const bool same = got.glyph == want.glyph && got.background == want.background &&
                        got.blink == want.blink && !got.bold &&
                        (want.glyph == " " || got.foreground == want.foreground);
      if (!same)
        return where + ": '" + got.glyph + "' " + std::to_string(got.foreground) + " on " +
               std::to_string(got.background) + (got.bold ? " bold" : "") + ", expected '" +
               want.glyph + "' " + std::to_string(want.foreground) + " on " +
               std::to_string(want.background);
    }
  }
  return "";
}

TEST(GameScreensInTmux, CyrillicBoxDrawingAndColoursShowAsTheGameDrewThem) {
  SKIP_WITHOUT_TMUX();
  // The main menu over the map: Cyrillic in every colour of the bar, the map's box drawing and
  // block glyphs, the legend's symbols. None of it depends on the seed.
  const ExpectedScreen expected = PlayedHeadless(kStartUpKeys + "Right Right");
  TmuxSession s(KRENOT_GAME, 80, 25);
  StartToMainMenu(s);
  PressAll(s, {{"Right", "ПОЛУЧИТЬ СПРАВКУ"}, {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"}});
  std::string difference;
  const bool same = TmuxSession::WaitUntil(
      [&] {
        difference = FirstDifference(s.Cells(), expected);
        return difference.empty() && Cursor(s) == expected.cursor;
      },
      10);
  EXPECT_TRUE(same) << difference << "; cursor " << Cursor(s) << ", expected " << expected.cursor;
  LeaveFromMainMenu(s);
}

// Keys that bring the game to a screen where it waits in the middle of something, with what the
// pane shows after each.
struct Scene {
  const char* name;
  std::vector<PaneStep> steps;
  int smallWidth;
  int smallHeight;
};

const Scene kScenes[] = {
    {"the weather report menu, its second item lit",
     {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
      {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
      {"Enter", "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?"},
      {"Down"}},
     79,
     25},
    {"the station readings table of all stations",
     {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
      {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
      {"Right", "ОБРАТИТЬСЯ К ССК"},
      {"Enter", "ВЫ ЗАПРАШИВАЕТЕ ПОКАЗАНИЯ"},
      {"Down"},
      {"Enter", "ВАМ НЕОБХОДИМА"},
      {"Enter", "| ОКСИД СЕРЫ | ДИОКС.АЗОТ |"}},
     80,
     24},
    {"the emission percentage table, a value half typed",
     {{"Enter", "ВЫЗЫВАЙТЕ ПРОГРАММУ"},
      {"Enter", "ВЫ ХОТИТЕ ПОЛУЧИТЬ КОНЦЕНТРАЦИЮ ПРИ УСЛОВИИ,ЧТО:"},
      {"Down"},
      {"Enter", "ПАСПОРТНЫЕ ВЫБРОСЫ (Г/КУБ.М) ИСТОЧНИКОВ ЗАГРЯНЕНИЯ"},
      {"Down"},
      {"Enter"},
      {"5", "│=5 "}},
     60,
     20},
    // The daily report is to join these once it takes keys of its own.
};

TEST(GameScreensInTmux, TooSmallAWindowInTheMiddleOfAnythingGetsTheSameScreenBack) {
  SKIP_WITHOUT_TMUX();
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    TmuxSession s(KRENOT_GAME, 80, 25);
    StartToMainMenu(s);
    PressAll(s, scene.steps);
    if (HasFatalFailure()) return;
    const PaneLook before = SettledLook(s);

    s.Resize(scene.smallWidth, scene.smallHeight);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "а нужно 80x25"); }))
        << "no size notice";
    s.Resize(80, 25);
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return Look(s) == before; }, 10))
        << "the screen came back otherwise; cursor " << Cursor(s) << ", before " << before.cursor;
    EXPECT_FALSE(s.Ended());
  }
}

}  // namespace

namespace {

TEST(GameScreensInTmux, CtrlZAndFgGetTheSameScreenBackAndTheGameGoesOn) {
  SKIP_WITHOUT_TMUX();
  // A shell with job control around the game.
  TmuxSession s("bash --norc --noprofile -i", 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "$") || Shows(s, "#"); }));
  s.Type(KRENOT_GAME);
  s.Keys("Enter");
  StartToMainMenu(s);
  PressAll(s, {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
               {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
               {"Enter", "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?"},
               {"Down"}});
  const PaneLook before = SettledLook(s);
  s.Keys("C-z");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "Stopped"); })) << "not suspended";
  s.Type("fg");
  s.Keys("Enter");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return Look(s) == before; }, 10))
      << "the screen came back otherwise";
  // The colours after it are right too: the next move is drawn as the headless game draws it.
  Press(s, {"Down"});
  const PaneLook after = SettledLook(s);
  s.Keys("Up");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return Look(s) == before; }, 10));
  EXPECT_FALSE(after == before);
}

}  // namespace
