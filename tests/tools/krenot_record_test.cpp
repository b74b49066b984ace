// The krenot binary's options, and sessions recorded on a real terminal (tmux): the recording
// replays to the screen the trainee saw, a kill loses none of the keys read, and without options
// nothing is written.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/key_script.h"
#include "tests/support/key_times.h"
#include "tests/support/temp_folder.h"

#ifdef KRENOT_GAME
#include "tests/platform/tmux_session.h"
#endif

namespace {

#ifdef KRENOT_GAME

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

ProcessRun Krenot(const std::string& arguments) {
  return RunProcess(std::string(KRENOT_GAME) + " " + arguments);
}

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"

bool Shows(const TmuxSession& s, const std::string& text) {
  for (const std::string& line : s.Lines())
    if (Has(line, text)) return true;
  return false;
}

// One key at a time, with a pause so that Esc stands alone.
void Press(const TmuxSession& s, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    s.Keys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

// Start-up's pages, the main menu's third item and its first weather report.
const std::vector<std::string> kToWeatherReport = {"Space", "Space", "Space", "Escape",
                                                   "Right", "Right", "Enter", "Enter"};

// The 25 rows of the first screen line of a replay's output.
std::vector<std::string> ReplayedRows(const std::string& output) {
  std::vector<std::string> rows;
  std::size_t at = output.find("\"text\":[");
  if (at == std::string::npos) return rows;
  at += 8;
  while (rows.size() < 25 && at < output.size()) {
    at = output.find('"', at);
    if (at == std::string::npos) break;
    std::string row;
    for (++at; at < output.size() && output[at] != '"'; ++at) {
      if (output[at] == '\\') ++at;
      row.push_back(output[at]);
    }
    rows.push_back(row);
    ++at;
  }
  return rows;
}

std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

#endif

}  // namespace

#ifdef KRENOT_GAME

TEST(KrenotOptions, HelpAndVersionAnswerAndAnUnknownOptionIsAUsageError) {
  const ProcessRun help = Krenot("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"usage: krenot", "--record FILE", "--force", "--seed N", "--version"})
    EXPECT_TRUE(Has(help.output, option)) << option;
  const ProcessRun version = Krenot("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("krenot ", 0), 0u) << version.output;

  const struct {
    const char* arguments;
    const char* said;
  } usage[] = {
      {"--colour", "unknown option '--colour'"},
      {"play", "unexpected argument 'play'"},
      {"--seed", "--seed needs a value"},
      {"--seed -1", "--seed takes a whole number"},
      {"--seed 1234567890", "--seed takes a whole number"},
      {"--record", "--record needs a value"},
      {"--force", "--force goes with --record"},
      {"--help=yes", "'--help' takes no value"},
  };
  for (const auto& c : usage) {
    const ProcessRun run = Krenot(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(Has(run.errors, c.said)) << c.arguments << ": " << run.errors;
    EXPECT_TRUE(Has(run.errors, "usage: krenot")) << c.arguments;
  }
}

TEST(KrenotOptions, ARecordingFileIsCheckedBeforeTheTerminalIsTaken) {
  TempFolder folder;
  folder.Write("old.txt", "a trainee's session");
  // Standard input is no terminal here: a file problem must be found before that one.
  const ProcessRun existing = Krenot("--record " + ShellQuoted(folder.File("old.txt")));
  EXPECT_EQ(existing.status, 2);
  EXPECT_TRUE(Has(existing.errors, "exists already; --force overwrites it")) << existing.errors;
  EXPECT_FALSE(Has(existing.errors, "terminal")) << existing.errors;
  EXPECT_EQ(folder.Read("old.txt"), "a trainee's session");

  const ProcessRun unwritable = Krenot("--record " + ShellQuoted(folder.File("no/such/f.txt")));
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_TRUE(Has(unwritable.errors, "cannot write")) << unwritable.errors;
  EXPECT_FALSE(Has(unwritable.errors, "terminal")) << unwritable.errors;

  // Past the file, the missing terminal stops the game: no session, so no file is left, and an
  // old one given with --force is left as it was.
  const ProcessRun fresh = Krenot("--record " + ShellQuoted(folder.File("new.txt")));
  EXPECT_EQ(fresh.status, 2);
  EXPECT_TRUE(Has(fresh.errors, "terminal")) << fresh.errors;
  EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  EXPECT_EQ(Krenot("--force --record " + ShellQuoted(folder.File("old.txt"))).status, 2);
  EXPECT_EQ(folder.Read("old.txt"), "a trainee's session");
}

TEST(RecordInTmux, ARealSessionReplaysToTheScreenTheTraineeSaw) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  const std::string file = folder.File("session.txt");
  TmuxSession s(std::string(KRENOT_GAME) + " --record " + ShellQuoted(file), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen(); }));
  Press(s, kToWeatherReport);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ"); }))
      << "no weather report";
  const std::vector<std::string> seen = s.Lines();
  Press(s, {"Space", "Escape", "End"});
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  EXPECT_EQ(s.ExitStatus(), 0);

  // The keys' times taken off, the replay plays the same keys.
  const std::string recording = WithoutKeyTimes(folder.Read("session.txt"));
  const std::optional<std::int32_t> seed = RecordedSeed(recording);
  ASSERT_TRUE(seed) << recording;
  EXPECT_LE(*seed, 240) << "hour + minute + second + hundredths";
  EXPECT_EQ(recording.substr(recording.find('\n') + 1),
            "Space\nSpace\nSpace\nEsc\nRight\nRight\nEnter\nEnter\nSpace\nEsc\nEnd\n"
            "# ended: end\n");

  // Up to the key that left the weather report, the replay shows what the terminal showed.
  folder.Write("cut.txt", recording.substr(0, recording.rfind("Space\nEsc\nEnd\n")));
  const ProcessRun run = RunProcess(std::string(KRENOT_REPLAY) + " " + folder.File("cut.txt"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> replayed = ReplayedRows(run.output);
  ASSERT_EQ(replayed.size(), 25u);
  ASSERT_EQ(seen.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row)
    EXPECT_EQ(TrimmedRight(seen[row]), TrimmedRight(replayed[row])) << "row " << row + 1;
}

TEST(RecordInTmux, AKilledSessionKeepsEveryKeyItRead) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  const std::string file = folder.File("session.txt");
  TmuxSession s(std::string(KRENOT_GAME) + " --seed 42 --record " + ShellQuoted(file), 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen(); }));
  Press(s, {"Space", "Space", "Space", "Escape", "Right", "Right", "Enter"});
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "КАКУЮ МЕТЕОСВОДКУ"); }));
  const int pid = s.CommandPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  EXPECT_EQ(WithoutKeyTimes(folder.Read("session.txt")),
            RecordingSeedLine(42) + "Space\nSpace\nSpace\nEsc\nRight\nRight\nEnter\n");
}

TEST(RecordInTmux, WithoutOptionsTheGameWritesNothing) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  TmuxSession s("cd " + ShellQuoted(folder.path()) + " && " + KRENOT_GAME, 80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.AlternateScreen(); }));
  Press(s, kToWeatherReport);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Shows(s, "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ"); }));
  Press(s, {"Space", "Escape", "End"});
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return s.Ended(); }));
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

#endif
