// The krenot binary on a real terminal (tmux): it starts, draws inside 80x25, asks for a bigger
// window when it has none, and leaves with the terminal given back on End and on signals.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "encoding/cp866.h"
#include "tests/platform/tmux_session.h"

namespace {

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"

bool AnyText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) return true;
  return false;
}

bool ShowsNotice(const TmuxSession& s) {
  for (const std::string& line : s.Lines())
    if (line.find("а нужно 80x25") != std::string::npos) return true;
  return false;
}

// The start-up pages and the main menu take keys before the loop's End is read: Esc leaves the
// instruction pages and the menu, End then ends the game. The pause lets Esc stand alone.
void PressEscAndEndUntilEnded(const TmuxSession& s) {
  for (int round = 0; round < 40 && !s.Ended(); ++round) {
    for (const char* key : {"Escape", "End"}) {
      s.Keys(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
  }
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "the game did not end";
}

void ExpectLeftCleanly(const TmuxSession& s) {
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_FALSE(s.AlternateScreen()) << "the terminal was not given back";
}

TEST(GameInTmux, DrawsAtTheTopLeftOfALargerTerminalAndEndLeavesWithStatusZero) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 100, 30);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen() && AnyText(s.Lines()); }))
      << "nothing was drawn";
  const std::vector<std::string> lines = s.Lines();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    SCOPED_TRACE(row + 1);
    const auto parsed = ParseCapturedCells(lines[row]);
    const std::vector<PaneCell> cells = parsed.empty() ? std::vector<PaneCell>{} : parsed[0];
    if (row >= 25) {
      EXPECT_EQ(lines[row].find_first_not_of(' '), std::string::npos);
    } else if (cells.size() > 80) {
      EXPECT_EQ(CellText(cells, 80, cells.size() - 80).find_first_not_of(' '), std::string::npos);
    }
  }
  EXPECT_LT(std::stoi(s.Format("#{cursor_x}")), 80);
  EXPECT_LT(std::stoi(s.Format("#{cursor_y}")), 25);
  PressEscAndEndUntilEnded(s);
  ExpectLeftCleanly(s);
}

TEST(GameInTmux, ATerminalOneRowShortShowsTheSizeNoticeUntilEnlarged) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 80, 24);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShowsNotice(s); })) << "no size notice";
  int nonBlank = 0;
  for (const std::string& line : s.Lines()) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    ++nonBlank;
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t last = line.find_last_not_of(' ');
    const int width = TextLength(line.substr(first, last + 1 - first));
    // Centred: the blanks on either side differ by at most one (widths in characters).
    EXPECT_LE(std::abs(static_cast<int>(first) - (80 - static_cast<int>(first) - width)), 1)
        << line;
  }
  EXPECT_LE(nonBlank, 4) << "the notice is to be short, with nothing of the game around it";
  bool namesSize = false;
  for (const std::string& line : s.Lines())
    namesSize = namesSize || line.find("80x24") != std::string::npos;
  EXPECT_TRUE(namesSize) << "the notice names the current size";

  s.Resize(80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return !ShowsNotice(s) && AnyText(s.Lines()); }))
      << "the game was not drawn again";
  EXPECT_FALSE(s.Ended());
  PressEscAndEndUntilEnded(s);
  ExpectLeftCleanly(s);
}

TEST(GameInTmux, EndOrEscOnTheSizeNoticeLeavesAtOnce) {
  SKIP_WITHOUT_TMUX();
  for (const char* key : {"End", "Escape"}) {
    SCOPED_TRACE(key);
    TmuxSession s(KRENOT_GAME, 60, 20);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShowsNotice(s); }));
    s.Keys(key);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    ExpectLeftCleanly(s);
  }
}

TEST(GameInTmux, AnUnreadableDataFileIsReportedOnTheRestoredScreenWithStatusOne) {
  SKIP_WITHOUT_TMUX();
  // The current folder is searched first: a short copy of every screen image stops start-up.
  std::string command;
  for (const char* image : {"Karta.Col", "ii1.tmp", "ii2.tmp", "ii3.tmp", "fone.tmp"})
    command += std::string("printf short > ") + image + "; ";
  TmuxSession s(command + KRENOT_GAME, 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen(); }));
  PressEscAndEndUntilEnded(s);
  EXPECT_EQ(s.ExitStatus(), 1);
  EXPECT_FALSE(s.AlternateScreen());
  // One line, at the start of a line of the user's own screen.
  int reports = 0;
  for (const std::string& line : s.LinesWithHistory())
    reports += line.rfind("krenot: data file ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

TEST(GameInTmux, SignalsGiveTheTerminalBackAndEndTheProcessByTheSignal) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* name;
    const char* keys;  // typed, or nullptr to send the signal with kill
    int signal;
  };
  const Case cases[] = {
      {"Ctrl-C", "C-c", SIGINT},
      {"SIGTERM", nullptr, SIGTERM},
      {"SIGHUP", nullptr, SIGHUP},
      {"SIGSEGV", nullptr, SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(KRENOT_GAME, 80, 25);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen() && AnyText(s.Lines()); }));
    if (c.keys != nullptr) {
      s.Keys(c.keys);
    } else {
      const int pid = s.CommandPid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, c.signal), 0);
    }
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_EQ(s.ExitStatus(), 128 + c.signal);
    EXPECT_FALSE(s.AlternateScreen()) << "the terminal was not given back";
  }
}

}  // namespace
