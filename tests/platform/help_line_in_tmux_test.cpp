// The help line of the krenot binary on a real terminal (tmux): on the row under the game's screen
// when the window has one, saying what the game waits for as it goes; nothing of it in a window
// of exactly 80x25, whose rows are the game's alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/tmux_game.h"
#include "tests/support/harness.h"

namespace {

const char* const kMainMenuHelp = "Enter: выполнить   Esc, затем End: выход из игры";
const char* const kDroppedKeyHelp = "Любая клавиша: снова меню (сама клавиша пропадает)";
const char* const kPopupHelp = "↑ ↓ Home: пункт (меню открыто на первом)   Enter: выбрать";

std::string Row(const TmuxSession& s, std::size_t row) {
  const std::vector<std::string> lines = s.Lines();
  return row <= lines.size() ? lines[row - 1] : std::string();
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// Row 26 comes to show these words, in light cyan on black and within 79 columns, and row 27
// stays blank.
void ExpectHelpLine(const TmuxSession& s, const std::string& words) {
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Row(s, 26).find(words) != std::string::npos; }))
      << "row 26 shows '" << Row(s, 26) << "', not '" << words << "'";
  EXPECT_TRUE(IsBlank(Row(s, 27))) << Row(s, 27);
  const auto cells = s.Cells();
  ASSERT_GE(cells.size(), 26u);
  const std::vector<PaneCell>& line = cells[25];
  for (std::size_t column = 0; column < line.size(); ++column) {
    if (line[column].glyph == " ") continue;
    EXPECT_LT(column, 79u) << "a glyph in column " << column + 1;
    EXPECT_EQ(line[column].foreground, 14) << "column " << column + 1;
    EXPECT_EQ(line[column].background, 0) << "column " << column + 1;
  }
}

TEST(HelpLineInTmux, TheRowUnderTheScreenSaysWhatTheGameWaitsFor) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 80, 27);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kTitleShows); })) << "no title";
  ExpectHelpLine(s, "Нажмите любую клавишу");
  PressAll(s, {kStartUpSteps[0], kStartUpSteps[1], kStartUpSteps[2]});
  ExpectHelpLine(s, "PgDn PgUp: листать инструкцию");
  Press(s, kStartUpSteps[3]);
  ExpectHelpLine(s, kMainMenuHelp);
  if (HasFatalFailure()) return;

  // Esc in the main menu: the next key is dropped, and End leaves.
  Press(s, {"Escape", "╔═════════╤═════════╦"});
  ExpectHelpLine(s, kDroppedKeyHelp);
  EXPECT_NE(Row(s, 26).find("End: выход из игры"), std::string::npos);
  s.Keys("Space");
  ExpectHelpLine(s, kMainMenuHelp);

  // A pop-up menu opens on its first item, and may be left with Esc.
  PressAll(s, {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
               {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
               {"Enter", "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?"}});
  ExpectHelpLine(s, std::string(kPopupHelp) + "   Esc: назад");
  if (HasFatalFailure()) return;

  // Too short a window for the line: the game alone; tall enough again: the line is back.
  s.Resize(80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Lines().size() == 25; }));
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "КАКУЮ МЕТЕОСВОДКУ"); }));
  EXPECT_FALSE(Shows(s, kPopupHelp));
  s.Resize(80, 27);
  ExpectHelpLine(s, kPopupHelp);

  // Leaving the menu ends the action: the key after it is dropped again, End leaves.
  s.Keys("Escape");
  ExpectHelpLine(s, kDroppedKeyHelp);
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "End did not leave";
  EXPECT_EQ(s.ExitStatus(), 0);
  ExpectTerminalGivenBack(s);
}

// The pane's rows as the headless game has them, trailing blanks left out.
std::vector<std::string> HeadlessRows(const std::string& keys) {
  Harness h(keys);
  EXPECT_EQ(h.RunGame(), -1);
  std::vector<std::string> rows = Harness::Rows();
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

std::vector<std::string> PaneRows(const TmuxSession& s) {
  std::vector<std::string> rows = s.Lines();
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

TEST(HelpLineInTmux, AWindowOfExactly80x25HoldsTheGameAlone) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 80, 25);
  StartToMainMenu(s);
  struct Step {
    PaneStep step;
    std::string keys;  // all of them from the main menu on
  };
  const Step steps[] = {
      {{"Right", "ПОЛУЧИТЬ СПРАВКУ"}, "Right"},
      {{"Escape", "╔═════════╤═════════╦"}, "Right Esc"},
      {{"Space", " Что Вы намерены сделать сейчас ?"}, "Right Esc Space"},
      {{"Right", "ПОЛУЧИТЬ СПРАВКУ"}, "Right Esc Space Right"},
      {{"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"}, "Right Esc Space Right Right"},
      {{"Enter", "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?"}, "Right Esc Space Right Right Enter"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    Press(s, step.step);
    if (HasFatalFailure()) return;
    const std::vector<std::string> expected = HeadlessRows(kStartUpKeys + step.keys);
    std::vector<std::string> pane;
    EXPECT_TRUE(TmuxSession::WaitUntil(
        [&] {
          pane = PaneRows(s);
          return pane == expected;
        },
        10))
        << "the pane's 25 rows are not the game's";
    for (const char* words : {kMainMenuHelp, kDroppedKeyHelp, kPopupHelp})
      EXPECT_FALSE(Shows(s, words)) << words;
  }
  s.Keys("Escape");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "╔═════════╤═════════╦"); }));
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "End did not leave";
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
