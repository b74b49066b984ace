// A session interrupted by a signal and taken up again with krenot --resume on a real terminal
// (tmux): the trainee finds the screen where it stood, the new keys go on in the same file, which
// replays whole to the last screen seen; --at N goes on from key N into a new recording.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "tests/platform/tmux_game.h"
#include "tests/support/key_times.h"
#include "tests/support/temp_folder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The pane's rows as krenot-replay --text prints a screen.
std::vector<std::string> PaneRows(const TmuxSession& s) {
  SettledLook(s);
  std::vector<std::string> rows;
  for (const std::string& line : s.Lines()) rows.push_back(TrimmedRight(line));
  return rows;
}

void Terminate(const TmuxSession& s) {
  const int pid = s.CommandPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  EXPECT_EQ(s.ExitStatus(), 128 + SIGTERM);
}

void LeaveWithEnd(const TmuxSession& s) {
  s.Keys("End");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); })) << "End did not leave";
  EXPECT_EQ(s.ExitStatus(), 0);
  ExpectTerminalGivenBack(s);
}

const char* const kWeatherMenu = "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?";

}  // namespace

TEST(ResumeInTmux, ASessionEndedBySignalGoesOnWhereItStoodAndItsFileReplaysWhole) {
  SKIP_WITHOUT_TMUX();
  const TempFolder folder;
  const std::string file = folder.File("session.txt");
  const std::string game = KRENOT_GAME;
  PaneLook left;
  {
    TmuxSession s(
        game + " --seed 5 --name " + ShellQuoted("Иван Петров") + " --record " + ShellQuoted(file),
        80, 25);
    StartToMainMenu(s);
    PressAll(s, {{"Right", "ПОЛУЧИТЬ СПРАВКУ"},
                 {"Right", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
                 {"Enter", kWeatherMenu}});
    if (HasFatalFailure()) return;
    left = SettledLook(s);
    Terminate(s);
  }
  const std::string interrupted = ReadFile(file);
  ASSERT_EQ(WithoutKeyTimes(interrupted),
            RecordingSeedLine(5) +
                "# name: Иван Петров\nSpace\nSpace\nSpace\nEsc\nRight\nRight\nEnter\n"
                "# ended: signal 15\n");

  std::vector<std::string> seen;
  {
    TmuxSession s(game + " --resume " + ShellQuoted(file) + " 2> said.txt", 80, 25);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kWeatherMenu); }));
    EXPECT_EQ(SettledLook(s), left) << "the screen as the trainee left it, cursor and colours";
    EXPECT_EQ(ReadFile(file), interrupted) << "nothing is written before a key";
    // The report, back to its menu, and Esc back to the main menu.
    PressAll(s, {{"Enter", "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ"}, {"Space", kWeatherMenu}});
    if (HasFatalFailure()) return;
    s.Keys("Escape");
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return !Shows(s, kWeatherMenu); }));
    seen = PaneRows(s);
    LeaveWithEnd(s);
    EXPECT_EQ(ReadFile(s.Folder() + "/said.txt"),
              "КРЕНОТ: справок не подано; запись сессии в " + file + "\n");
  }

  const std::string whole = ReadFile(file);
  ASSERT_EQ(whole.rfind(interrupted, 0), 0u) << "the new keys follow what was there:\n" << whole;
  // The times go on from the last one, never back (WithoutKeyTimes checks).
  std::vector<std::int64_t> times;
  EXPECT_EQ(WithoutKeyTimes(whole, &times),
            WithoutKeyTimes(interrupted) + "Enter\nSpace\nEsc\nEnd\n# ended: end\n");
  ASSERT_EQ(times.size(), 11u);
  EXPECT_GT(times[7], times[6]);

  const ProcessRun replay = RunProcess(std::string(KRENOT_REPLAY) + " --text " + ShellQuoted(file));
  ASSERT_EQ(replay.status, 0) << replay.errors;
  std::vector<std::string> replayed = LinesOf(replay.output);
  ASSERT_EQ(replayed.size(), 26u) << replay.output;
  replayed.pop_back();
  ASSERT_EQ(seen.size(), replayed.size());
  for (std::size_t row = 0; row < seen.size(); ++row)
    EXPECT_EQ(replayed[row], seen[row])
        << "the whole file replays to the last screen seen, row " << row + 1;
}

TEST(ResumeInTmux, AtKeyNTheSessionGoesOnIntoANewRecordingAndTheOldStaysAsItWas) {
  SKIP_WITHOUT_TMUX();
  const TempFolder folder;
  const std::string file = folder.File("session.txt");
  // Start-up, a weather report and End; the times as a recording has them.
  const std::string keys[] = {"Space", "Space", "Space", "Esc", "Right", "Right",
                              "Enter", "Enter", "Space", "Esc", "End"};
  std::string recorded = RecordingSeedLine(5) + "# name: Иван Петров\n";
  for (std::size_t k = 0; k < std::size(keys); ++k)
    recorded += keys[k] + KeyTimeComment(1000 * static_cast<std::int64_t>(k + 1)) + "\n";
  recorded += "# ended: end\n";
  folder.Write("session.txt", recorded);
  const std::string again = folder.File("again.txt");

  // Key 5 is the first on the main menu: the menu waits for it.
  TmuxSession s(std::string(KRENOT_GAME) + " --resume " + ShellQuoted(file) + " --at 5 --record " +
                    ShellQuoted(again) + " --name Анна",
                80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, kStartUpSteps.back().shows); }));
  Press(s, {"Escape", "╔═════════╤═════════╦"});
  if (HasFatalFailure()) return;
  LeaveWithEnd(s);

  EXPECT_EQ(ReadFile(file), recorded);
  const std::string written = ReadFile(again);
  EXPECT_EQ(WithoutKeyTimes(written), RecordingSeedLine(5) +
                                          "# name: Анна\nSpace\nSpace\nSpace\nEsc\nEsc\nEnd\n"
                                          "# ended: end\n");
  EXPECT_EQ(RecordedName(written), "Анна");
  // The seed line, the header and the first four keys with their times as they were.
  const std::vector<std::string> before = LinesOf(recorded);
  const std::vector<std::string> after = LinesOf(written);
  ASSERT_GE(after.size(), 8u);
  EXPECT_EQ(after[0], before[0]);
  for (std::size_t line = 2; line < 6; ++line) EXPECT_EQ(after[line], before[line]) << line;
  std::vector<std::int64_t> times;
  WithoutKeyTimes(written, &times);
  ASSERT_EQ(times.size(), 6u);
  EXPECT_GE(times[4], 4000) << "the new keys' times go on from the last kept";
  EXPECT_EQ(RunProcess(std::string(KRENOT_REPLAY) + " " + ShellQuoted(again)).status, 0);
}
