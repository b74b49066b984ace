// The krenot binary on a real terminal (tmux): it starts, draws inside 80x25, asks for a bigger
// window when it has none, refuses a terminal it cannot drive, and leaves with the terminal
// given back on End, on a fatal error and on signals.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "encoding/cp866.h"
#include "platform/key_script.h"
#include "tests/platform/tmux_game.h"
#include "tests/support/key_times.h"
#include "tests/support/temp_folder.h"

namespace {

bool ShowsNotice(const TmuxSession& s) {
  return Shows(s, "а нужно 80x25");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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

// The notice is all the trainee sees: only End leaves, so that no key meant for the game ends
// it, and the recording says that the session ended there.
TEST(GameInTmux, OnTheSizeNoticeOnlyEndLeavesAndTheRecordingSaysSo) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(std::string(KRENOT_GAME) + " --seed 5 --record session.txt", 80, 25);
  StartToMainMenu(s);
  s.Resize(80, 20);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShowsNotice(s) && Shows(s, "80x20"); }));
  EXPECT_TRUE(Shows(s, "только клавишей End")) << "the notice says which key leaves";
  s.Keys("Escape");
  // Keys and resizes are taken in turn: once the notice names the new size, Esc has been read.
  s.Resize(70, 20);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "70x20"); }));
  EXPECT_FALSE(s.Ended()) << "Esc left the game";
  s.Resize(80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kStartUpSteps.back().shows); }));
  EXPECT_FALSE(s.Ended());

  s.Resize(80, 20);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShowsNotice(s); }));
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  ExpectLeftCleanly(s);
  // Neither the Esc nor the End of the notice is a key of the game.
  EXPECT_EQ(WithoutKeyTimes(ReadFile(s.Folder() + "/session.txt")),
            RecordingSeedLine(5) + "Space\nSpace\nSpace\nEsc\n# ended: window\n");
}

// Every data file is read before the terminal is taken, so a bad one is reported at once, with
// no key pressed and nothing of the game drawn: the pane keeps whatever was ever drawn on it.
TEST(GameInTmux, ABadDataFileIsReportedAtOnceWithNothingDrawnAndStatusOne) {
  SKIP_WITHOUT_TMUX();
  // A copy of the game away from its build tree, with its data files where an install puts them,
  // all but the report's background, which today's game first shows at the end of a day.
  const TempFolder copy;
  const std::string root = std::filesystem::canonical(copy.path()).string();
  std::filesystem::create_directories(root + "/bin");
  std::filesystem::create_directories(root + "/share/krenot");
  std::filesystem::copy_file(KRENOT_GAME, root + "/bin/krenot");
  for (const char* image : {"Karta.Col", "ii1.tmp", "ii2.tmp", "ii3.tmp"})
    copy.Copy(std::string(KRENOT_DATA_DIR) + "/" + image, std::string("share/krenot/") + image);
  struct Case {
    const char* name;
    std::string command;  // shell commands run in the game's (empty) folder, then the game
    std::string problem;  // the start of the one line written
  };
  const std::string missing =
      "data file \"fone.tmp\" not found (searched: ., " + root + "/bin, " + root + "/share/krenot)";
  const Case cases[] = {
      {"missing", ShellQuoted(root + "/bin/krenot"), missing},
      // Nor is a recording begun for a game that cannot start.
      {"missing, recording", ShellQuoted(root + "/bin/krenot") + " --record anna.txt", missing},
      {"short", std::string("printf short > ii3.tmp; ") + KRENOT_GAME,
       "data file ./ii3.tmp is 5 bytes, shorter than one 4004-byte screen record"},
      {"unreadable", std::string("ln -s /proc/self/mem ii1.tmp; ") + KRENOT_GAME,
       "data file ./ii1.tmp cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(c.command, 80, 25, TmuxSession::Screens::kMainScreenOnly);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "it waits for a key";
    EXPECT_EQ(s.ExitStatus(), 1);
    ExpectTerminalGivenBack(s);
    std::vector<std::string> written;
    for (const std::string& line : s.LinesWithHistory())
      if (line.find_first_not_of(' ') != std::string::npos)
        written.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    std::string all;
    for (const std::string& line : written) all += line + "\n";
    ASSERT_EQ(written.size(), 1u) << "one line and nothing drawn:\n" << all;
    EXPECT_EQ(written[0].rfind("krenot: " + c.problem, 0), 0u) << written[0];
    EXPECT_FALSE(std::filesystem::exists(s.Folder() + "/anna.txt"));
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
    TmuxSession s(std::string(KRENOT_GAME) + " 2> said.txt", 80, 25);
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
    // The last word after a signal asked for; nothing after a crash.
    EXPECT_EQ(ReadFile(s.Folder() + "/said.txt"),
              c.signal == SIGSEGV ? "" : "КРЕНОТ: справок не подано; сессия не записывалась\n");
  }
}

TEST(GameInTmux, ASignalEndsARecordingWithALineSayingWhichAfterEveryKeyRead) {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(std::string(KRENOT_GAME) + " --seed 7 --record session.txt 2> said.txt", 80, 25);
    StartToMainMenu(s);
    Press(s, {"Right", "ПОЛУЧИТЬ СПРАВКУ"});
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
    EXPECT_EQ(WithoutKeyTimes(ReadFile(s.Folder() + "/session.txt")),
              RecordingSeedLine(7) + "Space\nSpace\nSpace\nEsc\nRight\n# ended: signal " +
                  std::to_string(c.signal) + "\n");
    EXPECT_EQ(ReadFile(s.Folder() + "/said.txt"),
              "КРЕНОТ: справок не подано; запись сессии в session.txt\n");
  }
}

// Left with End, the game says on standard error, once the terminal is given back, that no
// report was filed and where the session went.
TEST(GameInTmux, EndBeforeAnyReportSaysNoneWasFiled) {
  SKIP_WITHOUT_TMUX();
  const struct {
    const char* options;
    const char* said;
  } cases[] = {
      {"", "КРЕНОТ: справок не подано; сессия не записывалась\n"},
      {" --record session.txt", "КРЕНОТ: справок не подано; запись сессии в session.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    TmuxSession s(std::string(KRENOT_GAME) + c.options + " 2> said.txt", 80, 25);
    StartToMainMenu(s);
    LeaveFromMainMenu(s);
    ExpectLeftCleanly(s);
    EXPECT_EQ(ReadFile(s.Folder() + "/said.txt"), c.said);
  }
}

// The text after label on the pane's line that shows it, up to the next blank.
std::string ShownAfter(const TmuxSession& s, const std::string& label) {
  for (const std::string& line : s.Lines()) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    const std::size_t from = line.find_first_not_of(' ', at + label.size());
    if (from == std::string::npos) return "";
    return line.substr(from, line.find(' ', from) - from);
  }
  return "";
}

// After a report, the last word gives its grade and the mean as the report showed them, whether
// the game is left with End or ended by a signal.
TEST(GameInTmux, ASessionThatFiledAReportSaysItsGradesAtTheEnd) {
  SKIP_WITHOUT_TMUX();
  for (const bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "End");
    TmuxSession s(std::string(KRENOT_GAME) + " --seed 3 --record session.txt 2> said.txt", 80, 25);
    StartToMainMenu(s);
    // The report filed at once with its first answers, up to the grades. No Esc among the keys,
    // so they go in one piece.
    s.Keys(
        "Right Right Right Right Right Right Right Enter Enter Enter Enter Enter Enter Enter "
        "Space Enter Space Enter Space Enter Space Space Enter Enter Space");
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      return Shows(s, "ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ");
    })) << "no grades";
    const std::string grade = ShownAfter(s, "ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ");
    const std::string average = ShownAfter(s, "А ЗА  В С Е  ПРЕДЫДУЩИЕ  ДНИ");
    ASSERT_FALSE(grade.empty());
    ASSERT_FALSE(average.empty());
    Press(s, {"Space", "2 Июня"});
    if (signal) {
      const int pid = s.CommandPid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, SIGTERM), 0);
    } else {
      s.Keys("End");
    }
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_EQ(s.ExitStatus(), signal ? 128 + SIGTERM : 0);
    ExpectTerminalGivenBack(s);
    EXPECT_EQ(ReadFile(s.Folder() + "/said.txt"), "КРЕНОТ: справок подано 1, последняя оценка " +
                                                      grade + ", средняя " + average +
                                                      "; запись сессии в session.txt\n");
  }
}

// A recording is an ordinary file that takes every key: anything else is refused before the game
// starts, and a write that fails stops the game at once, the keys before it kept.
TEST(GameInTmux, ARecordingThatCannotBeKeptIsRefusedOrStopsTheGame) {
  SKIP_WITHOUT_TMUX();
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::string command;           // run in the game's folder
    std::vector<PaneStep> played;  // in the main menu, before lastKey
    const char* lastKey;           // nullptr when the game is not to start
    const char* message;           // the start of the one line written
    fs::file_type type;            // of session.txt afterwards
    const char* content;           // of a regular session.txt, without the keys' times
  };
  const std::string game = std::string(KRENOT_GAME) + " --seed 42 --record session.txt";
  const Case cases[] = {
      // Opened for writing, a FIFO nobody reads would hold the game before it starts.
      {"a FIFO",
       "mkfifo session.txt; " + game + " --force",
       {},
       nullptr,
       "krenot: 'session.txt' is a FIFO; a recording is written to a regular file",
       fs::file_type::fifo,
       nullptr},
      {"a folder",
       "mkdir session.txt; " + game,
       {},
       nullptr,
       "krenot: 'session.txt' is a folder; a recording is written to a file",
       fs::file_type::directory,
       nullptr},
      {"an existing file",
       "echo Anna > session.txt; " + game,
       {},
       nullptr,
       "krenot: 'session.txt' exists already; --force overwrites it",
       fs::file_type::regular,
       "Anna\n"},
      // 85 bytes take the seed line and five keys read within 10 s (at most 83 bytes), not the
      // sixth: the five take at least 73 bytes (times from 10 ms), the sixth at least 14 more.
      {"a write that fails",
       "prlimit --fsize=85 " + game,
       {{"Right", "ПОЛУЧИТЬ СПРАВКУ"}},
       "Right",
       "krenot: writing 'session.txt' failed: File too large; the game stopped there, the keys "
       "before it are kept",
       fs::file_type::regular,
       "# seed 42\nSpace\nSpace\nSpace\nEsc\nRight\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(c.command, 80, 25);
    if (c.lastKey != nullptr) {
      StartToMainMenu(s);
      PressAll(s, c.played);
      if (HasFatalFailure()) return;
      s.Keys(c.lastKey);
    }
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
    EXPECT_EQ(s.ExitStatus(), 2);
    ExpectTerminalGivenBack(s);
    std::vector<std::string> written;
    for (const std::string& line : s.LinesWithHistory())
      if (line.find_first_not_of(' ') != std::string::npos)
        written.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    ASSERT_EQ(written.size(), 1u) << "one line, on the shell's own screen";
    EXPECT_EQ(written[0], c.message);
    const std::string file = s.Folder() + "/session.txt";
    EXPECT_EQ(fs::symlink_status(file).type(), c.type);
    if (c.content != nullptr) {
      EXPECT_EQ(c.lastKey != nullptr ? WithoutKeyTimes(ReadFile(file)) : ReadFile(file), c.content);
    }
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

// An exercise's briefing comes before the game, in the terminal as it is; the recording carries
// the exercise behind its seed line.
TEST(GameInTmux, AnExerciseIsBriefedFirstAndItsRecordingCarriesIt) {
  SKIP_WITHOUT_TMUX();
  const std::string exercise =
      "title = \"Авария на предприятии 7\"\nseed = 17\nbriefing = \"Сегодня безветренно.\"\n";
  const TempFolder folder;
  folder.Write("a.toml", exercise);
  TmuxSession s(
      std::string(KRENOT_GAME) + " --exercise " + folder.File("a.toml") + " --record session.txt",
      80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "Нажмите Enter, чтобы начать."); }));
  EXPECT_TRUE(Shows(s, "Авария на предприятии 7"));
  EXPECT_TRUE(Shows(s, "Сегодня безветренно."));
  s.Keys("Enter");
  StartToMainMenu(s);
  LeaveFromMainMenu(s);
  ExpectLeftCleanly(s);
  const std::string recording = ReadFile(s.Folder() + "/session.txt");
  EXPECT_EQ(
      recording.rfind(RecordingSeedLine(17) + "# exercise: title = \"Авария на предприятии 7\"\n"
                                              "# exercise: seed = 17\n",
                      0),
      0u)
      << recording;
}
