#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "frame/play_session.h"
#include "platform/key_script.h"
#include "platform/recording_terminal.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/recorded_session.h"
#include "tools/replay/replay_json.h"

namespace {

std::vector<KeyPress> KeysOf(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, steps, error)) << error;
  std::vector<KeyPress> keys;
  for (const ScriptStep& step : steps)
    for (std::uint32_t k = 0; k < step.count; ++k) keys.push_back(step.key);
  return keys;
}

// The screens of a replay of the script, on the seed its first line names.
std::vector<SeenScreen> Replayed(const std::string& script) {
  Harness h(script);
  ScreenLog log(h.terminal());
  GameOptions options;
  options.seed = RecordedSeed(script).value_or(0);
  PlaySession(log, options);
  return log.screens;
}

}  // namespace

TEST(Recording, AFixedSessionReplaysScreenForScreenOnTheSeedOfTheClock) {
  TempFolder folder;
  const std::string path = folder.File("session.txt");
  const std::vector<SeenScreen> recorded = RecordSession(path);
  const std::string recording = folder.Read("session.txt");

  // The seed the clock gave (1 + 1 + 1 + 0), then one token a line for every key read.
  ASSERT_EQ(recording.rfind(RecordingSeedLine(3), 0), 0u) << recording.substr(0, 40);
  EXPECT_EQ(KeysOf(recording), KeysOf(kSessionKeys));
  EXPECT_EQ(std::count(recording.begin(), recording.end(), '\n'),
            static_cast<long>(KeysOf(kSessionKeys).size()) + 1);
  ASSERT_EQ(recorded.size(), KeysOf(kSessionKeys).size());

  const std::vector<SeenScreen> replayed = Replayed(recording);
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t k = 0; k < recorded.size(); ++k)
    ASSERT_TRUE(replayed[k] == recorded[k]) << "screen before key " << k + 1 << " differs";
}

TEST(Recording, TheReplayToolTakesTheSeedFromTheFirstLineUnlessGivenOne) {
  TempFolder folder;
  const std::string state = kStartUpKeys + "state";
  const auto stateLine = [&](const std::string& arguments, const std::string& script) {
    folder.Write("s.txt", script);
    const ProcessRun run =
        RunProcess(std::string(KRENOT_REPLAY) + " " + arguments + " " + folder.File("s.txt"));
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output.substr(0, run.output.find('\n'));
  };
  const std::string seven = stateLine("--seed 7", state);
  const std::string zero = stateLine("", state);
  EXPECT_NE(seven, zero);
  EXPECT_EQ(stateLine("", RecordingSeedLine(7) + state), seven);
  EXPECT_EQ(stateLine("--seed 0", RecordingSeedLine(7) + state), zero) << "--seed overrides";
  EXPECT_EQ(stateLine("", "# a comment\n" + state), zero) << "a script without the line";
}

TEST(Recording, TheReplayToolEndsARecordedSessionOnItsLastScreen) {
  TempFolder folder;
  const std::vector<SeenScreen> recorded = RecordSession(folder.File("session.txt"));
  ASSERT_FALSE(recorded.empty());
  // The session without its End: the replay stops where the trainee pressed it.
  std::string recording = folder.Read("session.txt");
  recording.erase(recording.rfind("End\n"));
  folder.Write("cut.txt", recording);
  const ProcessRun run = RunProcess(std::string(KRENOT_REPLAY) + " " + folder.File("cut.txt"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const SeenScreen& last = recorded.back();
  // The day and minute of the JSON line are the world's; the run above has left it at the end.
  EXPECT_EQ(run.output,
            ScreenJson(last.bytes, last.columns, last.cursorColumn, last.cursorRow) + "\n");
}

TEST(SessionRecording, KeysReadBeforeTheSeedAreOnDiskAtOnceAndEndUpBehindTheSeedLine) {
  TempFolder folder;
  const std::string path = folder.File("r.txt");
  std::string problem;
  const std::unique_ptr<SessionRecording> r = SessionRecording::Create(path, false, problem);
  ASSERT_TRUE(r) << problem;
  r->Key({kKeySpace, false});
  r->Key({'#', false});
  EXPECT_EQ(folder.Read("r.txt"), "Space\nCode:35\n") << "nothing waits in a buffer";
  r->Seed(123);
  EXPECT_EQ(folder.Read("r.txt"), "# seed 123\nSpace\nCode:35\n");
  r->Key({kKeyEnd, true});
  r->Seed(5);  // start-up chooses once; a second word changes nothing
  EXPECT_EQ(folder.Read("r.txt"), "# seed 123\nSpace\nCode:35\nEnd\n");
  EXPECT_EQ(r->problem(), "");
}

TEST(SessionRecording, AnExistingFileIsKeptUnlessOverwritingIsAsked) {
  TempFolder folder;
  folder.Write("old.txt", "keep me");
  std::string problem;
  EXPECT_FALSE(SessionRecording::Create(folder.File("old.txt"), false, problem));
  EXPECT_NE(problem.find("exists"), std::string::npos) << problem;
  EXPECT_EQ(folder.Read("old.txt"), "keep me");
  {
    const std::unique_ptr<SessionRecording> r =
        SessionRecording::Create(folder.File("old.txt"), true, problem);
    ASSERT_TRUE(r);
    r->Seed(1);
  }
  EXPECT_EQ(folder.Read("old.txt"), "# seed 1\n");
  // A session that never starts (no terminal) leaves no file, and an old one as it was.
  SessionRecording::Create(folder.File("old.txt"), true, problem)->Discard();
  EXPECT_EQ(folder.Read("old.txt"), "# seed 1\n");
  SessionRecording::Create(folder.File("new.txt"), false, problem)->Discard();
  EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  problem.clear();
  EXPECT_FALSE(SessionRecording::Create(folder.File("no/such/folder.txt"), true, problem));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
}

TEST(SessionRecording, AFailedWriteIsReportedAndStopsTheRecording) {
  std::string problem;
  const std::unique_ptr<SessionRecording> r = SessionRecording::Create("/dev/full", true, problem);
  if (!r) GTEST_SKIP() << "no /dev/full here";
  r->Seed(1);
  r->Key({kKeyEnter, false});
  EXPECT_NE(r->problem().find("failed"), std::string::npos) << r->problem();
}

TEST(SessionRecording, InMemoryItHoldsWhatTheFileHolds) {
  SessionRecording memory;
  memory.Key({kKeySpace, false});
  EXPECT_EQ(memory.text(), "Space\n");
  EXPECT_EQ(memory.seed(), std::nullopt);
  memory.Seed(123);
  memory.Key({'#', false});
  memory.Seed(5);
  EXPECT_EQ(memory.text(), "# seed 123\nSpace\nCode:35\n");
  EXPECT_EQ(memory.seed(), 123);

  // The fixed session, played once into a file and once into memory (the page's way).
  TempFolder folder;
  RecordSession(folder.File("file.txt"));
  Harness h(kSessionKeys);
  h.terminal().SetNow(kSessionClock);
  SessionRecording kept;
  RecordingTerminal recorder(h.terminal(), kept);
  AttachTerminal(&recorder);
  SeedToRecording seed(kept);
  GameOptions options;
  options.watcher = &seed;
  try {
    EXPECT_EQ(RunGame(options), 0);
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the session's keys ran out before its End";
  }
  EXPECT_EQ(kept.text(), folder.Read("file.txt"));
  EXPECT_EQ(kept.seed(), RecordedSeed(kept.text()));
  EXPECT_EQ(kept.problem(), "");
}
