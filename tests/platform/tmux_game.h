#pragma once

// Playing the krenot binary in a tmux pane: keys sent one at a time, each followed by polling the
// pane until the game has visibly taken it, so that the tests hold on a loaded machine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/tmux_session.h"

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"

// A key (tmux's name) and a text the pane shows once the game has taken it; without a text the
// pane is only to change.
struct PaneStep {
  const char* key;
  const char* shows = nullptr;
};

inline bool Shows(const TmuxSession& s, const std::string& text) {
  for (const std::string& line : s.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

inline std::string Cursor(const TmuxSession& s) {
  return s.Format("#{cursor_x},#{cursor_y}");
}

// The pane as two looks a moment apart agree on it: the game has finished drawing.
struct PaneLook {
  std::vector<std::vector<PaneCell>> cells;
  std::string cursor;
  bool operator==(const PaneLook&) const = default;
};

// Blanks are compared by their background only, and those at the end of a row not at all:
// a blank's foreground cannot be seen, and tmux leaves out of its capture the blanks that the
// terminal cleared to the end of the line rather than wrote.
inline PaneLook Look(const TmuxSession& s) {
  PaneLook look{s.Cells(), Cursor(s)};
  for (std::vector<PaneCell>& row : look.cells) {
    for (PaneCell& cell : row)
      if (cell.glyph == " ") cell.foreground = -1;
    while (!row.empty() && row.back().glyph == " ") row.pop_back();
  }
  return look;
}

inline PaneLook SettledLook(const TmuxSession& s) {
  PaneLook last = Look(s);
  TmuxSession::WaitUntil([&] {
    PaneLook now = Look(s);
    const bool same = now == last;
    last = std::move(now);
    return same;
  });
  return last;
}

inline void Press(const TmuxSession& s, const PaneStep& step) {
  const PaneLook before = Look(s);
  s.Keys(step.key);
  const bool taken = TmuxSession::WaitUntil(
      [&] { return step.shows != nullptr ? Shows(s, step.shows) : !(Look(s) == before); });
  ASSERT_TRUE(taken) << "after " << step.key << " the pane never showed "
                     << (step.shows != nullptr ? step.shows : "a change");
}

inline void PressAll(const TmuxSession& s, const std::vector<PaneStep>& steps) {
  for (const PaneStep& step : steps) {
    Press(s, step);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Title (its 40 columns drawn two terminal columns each), introduction, key legend, instructions.
inline const char* const kTitleShows = "У Ч Е Б Н А Я";
inline const std::vector<PaneStep> kStartUpSteps = {
    {"Space", "Экологическая обстановка"},
    {"Space", "ПОЗНАКОМЬТЕСЬ С КЛАВИШАМИ"},
    {"Space", "ИНСТРУКЦИЯ ДИСПЕТЧЕРУ"},
    {"Escape", " Что Вы намерены сделать сейчас ?"},
};

inline void StartToMainMenu(const TmuxSession& s) {
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kTitleShows); })) << "no title";
  PressAll(s, kStartUpSteps);
}

// From the main menu: Esc takes no action and puts the map back, then End leaves.
inline void LeaveFromMainMenu(const TmuxSession& s) {
  Press(s, {"Escape", "╔═════════╤═════════╦"});
  if (testing::Test::HasFatalFailure()) return;
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "End did not leave";
}

// The terminal as the shell had it: modes, cursor, keypad and the main screen.
inline void ExpectTerminalGivenBack(const TmuxSession& s) {
  EXPECT_FALSE(s.AlternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(s.CursorVisible()) << "the cursor was left hidden";
  EXPECT_FALSE(s.KeypadApplicationMode()) << "the keypad was left in application mode";
  EXPECT_FALSE(s.TerminalModesBefore().empty());
  EXPECT_EQ(s.TerminalModesAfter(), s.TerminalModesBefore()) << "stty modes not restored";
}
