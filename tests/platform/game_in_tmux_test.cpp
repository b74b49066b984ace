// The krenot binary on a real terminal (tmux): it starts, draws inside 80x25, asks for a bigger
// window when it has none, refuses a terminal it cannot drive, and leaves with the terminal
// given back on End, on a fatal error and on signals.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "encoding/cp866.h"
#include "tests/platform/tmux_game.h"
#include "tests/support/temp_folder.h"

namespace {

bool ShowsNotice(const TmuxSession& s) {
  return Shows(s, "а нужно 80x25");
}

bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

void ExpectLeftCleanly(const TmuxSession& s) {
  EXPECT_EQ(s.ExitStatus(), 0);
  ExpectTerminalGivenBack(s);
}

TEST(GameInTmux, PlaysFromTitleToEndAndWritesNoFile) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 80, 25);
  StartToMainMenu(s);
  LeaveFromMainMenu(s);
  ExpectLeftCleanly(s);
  EXPECT_TRUE(IsEmptyFolder(s.Folder())) << "the current folder is left as it was";
  EXPECT_TRUE(IsEmptyFolder(s.Home())) << "nothing is kept in HOME";
}

TEST(GameInTmux, DrawsAtTheTopLeftOfALargerTerminal) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(KRENOT_GAME, 100, 30);
  StartToMainMenu(s);
  SettledLook(s);
  const std::vector<std::string> lines = s.Lines();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    SCOPED_TRACE(row + 1);
    const auto parsed = ParseCapturedCells(lines[row]);
    const std::vector<PaneCell> cells = parsed.empty() ? std::vector<PaneCell>{} : parsed[0];
    if (row == 25) {
      // The help line, within the game's columns.
      EXPECT_NE(lines[row].find("Esc, затем End: выход из игры"), std::string::npos);
      EXPECT_EQ(CellText(cells, 79, cells.size()).find_first_not_of(' '), std::string::npos);
    } else if (row > 25) {
      EXPECT_EQ(lines[row].find_first_not_of(' '), std::string::npos);
    } else if (cells.size() > 80) {
      EXPECT_EQ(CellText(cells, 80, cells.size() - 80).find_first_not_of(' '), std::string::npos);
    }
  }
  EXPECT_LT(std::stoi(s.Format("#{cursor_x}")), 80);
  EXPECT_LT(std::stoi(s.Format("#{cursor_y}")), 25);
  LeaveFromMainMenu(s);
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
  EXPECT_TRUE(Shows(s, "80x24")) << "the notice names the current size";

  s.Resize(80, 25);
  StartToMainMenu(s);
  EXPECT_FALSE(s.Ended());
  LeaveFromMainMenu(s);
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

// The current folder is searched first, so a bad copy there stops start-up at the first picture
// (the instruction pages, after the title, introduction and key legend).
TEST(GameInTmux, ABadDataFileIsReportedOnTheRestoredScreenWithStatusOne) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* name;
    const char* makeFile;  // shell commands run in the game's folder before it starts
    const char* problem;
  };
  const Case cases[] = {
      {"short", "printf short > ii1.tmp", "data file ./ii1.tmp is 5 bytes, shorter than one"},
      {"unreadable", "ln -s /proc/self/mem ii1.tmp", "data file ./ii1.tmp cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(std::string(c.makeFile) + "; " + KRENOT_GAME, 80, 25);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kTitleShows); }));
    PressAll(s, {kStartUpSteps[0], kStartUpSteps[1]});
    s.Keys("Space");
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_EQ(s.ExitStatus(), 1);
    ExpectTerminalGivenBack(s);
    // One line, at the start of a line of the user's own screen.
    int reports = 0;
    for (const std::string& line : s.LinesWithHistory())
      reports += line.rfind(std::string("krenot: ") + c.problem, 0) == 0 ? 1 : 0;
    EXPECT_EQ(reports, 1);
  }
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
    // In a pop-up menu, the keypad in application mode and the screen full of colour.
    StartToMainMenu(s);
    PressAll(s, {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
                 {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
                 {"Enter", "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?"}});
    ASSERT_TRUE(s.KeypadApplicationMode()) << "nothing to give back";
    if (c.keys != nullptr) {
      s.Keys(c.keys);
    } else {
      const int pid = s.CommandPid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, c.signal), 0);
    }
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_EQ(s.ExitStatus(), 128 + c.signal);
    ExpectTerminalGivenBack(s);
  }
}

// Without a terminal it can drive the game says why on one line and ends with status 2 at once,
// having drawn nothing.
TEST(GameInTmux, ATerminalItCannotDriveIsRefusedAtOnceWithStatusTwo) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* name;
    std::string command;
    const char* message;
  };
  // When newterm fails, ncurses keeps the state it had made for the screen-to-be; a sanitizer
  // build would report that at exit and end with its own status.
  TempFolder scratch;
  scratch.Write("lsan.supp", "leak:new_prescr\n");
  const std::string game = "env LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                           ShellQuoted(scratch.File("lsan.supp")) + " " + KRENOT_GAME;
  const Case cases[] = {
      {"no terminal on standard input", game + " < /dev/null",
       "krenot: needs a terminal on standard input and output"},
      {"a dumb terminal", "env TERM=dumb " + game,
       "krenot: the terminal type 'dumb' (TERM) cannot place the cursor; try TERM=xterm-256color"},
      {"an unknown terminal", "env TERM=no-such-terminal " + game,
       "krenot: cannot drive the terminal type 'no-such-terminal' (TERM); try "
       "TERM=xterm-256color"},
      {"no TERM", "env -u TERM " + game, "krenot: TERM is not set; try TERM=xterm-256color"},
      {"no UTF-8 locale", "env LANG=C " + game,
       "krenot: needs a UTF-8 locale, e.g. LANG=C.UTF-8 (the character set now is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    TmuxSession s(c.command, 80, 25);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "it hung";
    EXPECT_EQ(s.ExitStatus(), 2);
    ExpectTerminalGivenBack(s);
    std::vector<std::string> written;
    for (const std::string& line : s.LinesWithHistory())
      if (line.find_first_not_of(' ') != std::string::npos && line.rfind("Pane is dead", 0) != 0)
        written.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    ASSERT_EQ(written.size(), 1u) << "one line and nothing drawn";
    EXPECT_EQ(written[0].rfind(c.message, 0), 0u) << written[0];
  }
}

}  // namespace
