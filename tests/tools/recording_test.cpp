/*
 * Checks that a game session written down key by key can be played back to the same screens, and
 * that the recording survives bad paths, failed writes and odd clocks. A recording takes keys from
 * a recorder around the terminal and the seed from a watcher given to the game, so both must be in
 * place before the session is played. Keys may come before the seed, yet the seed line ends up
 * first. The tests drive the recording directly with clocks of known readings, play a whole fixed
 * session, or run the replay tool as a process on the file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "frame/play_session.h"
#include "platform/key_script.h"
#include "platform/recording_terminal.h"
#include "program/session_ending.h"
#include "tests/support/harness.h"
#include "tests/support/key_times.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/recorded_session.h"
#include "tools/replay/replay_json.h"

namespace {

// Unrolls the script into one entry per key, so that "Right*2" equals two lines of "Right" and
// scripts can be compared whatever their layout, comments or times. A script that does not parse
// fails the test here, but the caller still goes on with the steps parsed so far.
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
  // The log stands between the game and the harness terminal, so it sees each screen as the game
  // asks for a key. A script without a seed line is played on seed 0.
  Harness h(script);
  ScreenLog log(h.terminal());
  GameOptions options;
  options.seed = RecordedSeed(script).value_or(0);
  PlaySession(log, options);
  return log.screens;
}

// A clock that stands still: every key at 0.
std::int64_t Still() {
  return 0;
}

// A clock that reads the given times in turn, the first when the recording is made.
KeyClock Reading(std::vector<std::int64_t> times) {
  // The position lives inside the lambda and moves on with each call. A reading past the last time
  // makes at() throw, so a list of exact length also proves that the clock is not read more often
  // than expected.
  return [times = std::move(times), next = std::size_t{0}]() mutable { return times.at(next++); };
}

}  // namespace

TEST(Recording, AFixedSessionReplaysScreenForScreenOnTheSeedOfTheClock) {
  TempFolder folder;
  const std::string path = folder.File("session.txt");
  const std::vector<SeenScreen> recorded = RecordSession(path);
  const std::string recording = folder.Read("session.txt");

  // The seed the clock gave (1 + 1 + 1 + 0), then one token a line for every key read, each
  // with its time: the recording's clock steps 250 ms a reading.
  ASSERT_EQ(recording.rfind(RecordingSeedLine(3), 0), 0u) << recording.substr(0, 40);
  // Compared as unrolled keys, since the recording has one token a line whatever the layout of the
  // original script.
  EXPECT_EQ(KeysOf(recording), KeysOf(kSessionKeys));
  // The one line over the number of keys is the seed line, so this session's file holds neither a
  // header nor an ending line.
  EXPECT_EQ(std::count(recording.begin(), recording.end(), '\n'),
            static_cast<long>(KeysOf(kSessionKeys).size()) + 1);
  std::vector<std::int64_t> times;
  WithoutKeyTimes(recording, &times);
  ASSERT_EQ(times.size(), KeysOf(kSessionKeys).size());
  // The clock's first reading, taken when the recording is made, is the zero point, so the first
  // key is already one step later: key 1 at 250, key 2 at 500, key 3 at 750.
  for (std::size_t k = 0; k < times.size(); ++k)
    ASSERT_EQ(times[k], 250 * static_cast<std::int64_t>(k + 1)) << "key " << k + 1;
  ASSERT_EQ(recorded.size(), KeysOf(kSessionKeys).size());

  const std::vector<SeenScreen> replayed = Replayed(recording);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t k = 0; k < recorded.size(); ++k)
    ASSERT_TRUE(replayed[k] == recorded[k]) << "screen before key " << k + 1 << " differs";
}

TEST(Recording, TheReplayToolTakesTheSeedFromTheFirstLineUnlessGivenOne) {
  TempFolder folder;
  const std::string state = kStartUpKeys + "state";
  // Writes the script over the last one, runs the tool on it and returns only the first line of
  // output, which is the state asked for, not the final screen behind it.
  const auto stateLine = [&](const std::string& arguments, const std::string& script) {
    folder.Write("s.txt", script);
    const ProcessRun run =
        RunProcess(std::string(KRENOT_REPLAY) + " " + arguments + " " + folder.File("s.txt"));
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output.substr(0, run.output.find('\n'));
  };
  const std::string seven = stateLine("--seed 7", state);
  const std::string zero = stateLine("", state);
  // The two seeds must give different states, or the comparisons below would pass whichever seed
  // the tool took.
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
  // Cuts from the start of the last End line to the end of the text and keeps the line break
  // before it: "Esc # t=5\nEnd # t=9\n" becomes "Esc # t=5\n". The blank after End matches because
  // the time comment follows the token.
  recording.erase(recording.rfind("\nEnd ") + 1);
  folder.Write("cut.txt", recording);
  const ProcessRun run = RunProcess(std::string(KRENOT_REPLAY) + " " + folder.File("cut.txt"));
  ASSERT_EQ(run.status, 0) << run.errors;
  // The log's last screen is the one on show when End was read, which is where the cut script runs
  // out and the tool prints its final screen.
  const SeenScreen& last = recorded.back();
  // The day and minute of the JSON line are the world's; the run above has left it at the end.
  EXPECT_EQ(run.output,
            ScreenJson(last.bytes, last.columns, last.cursorColumn, last.cursorRow) + "\n");
}

TEST(Recording, TheReplayToolPlaysTheKeysOfATimedRecordingAsThoseOfOneWithoutTimes) {
  TempFolder folder;
  RecordSession(folder.File("timed.txt"));
  const std::string timed = folder.Read("timed.txt");
  const std::string bare = WithoutKeyTimes(timed);
  // Makes sure there were times to strip; otherwise the test would compare a file with itself.
  ASSERT_NE(bare, timed);
  // Snaps and a state in the middle of the second day, the same in both.
  const auto withSteps = [](std::string script) {
    std::size_t at = 0;
    for (int line = 0; line < 150; ++line) at = script.find('\n', at) + 1;
    return script.insert(at, "snap state\n");
  };
  folder.Write("timed.txt", withSteps(timed));
  folder.Write("bare.txt", withSteps(bare));
  for (const char* options : {"", "--text"}) {
    SCOPED_TRACE(options);
    const ProcessRun timedRun =
        RunProcess(std::string(KRENOT_REPLAY) + " " + options + " " + folder.File("timed.txt"));
    const ProcessRun bareRun =
        RunProcess(std::string(KRENOT_REPLAY) + " " + options + " " + folder.File("bare.txt"));
    ASSERT_EQ(timedRun.status, 0) << timedRun.errors;
    ASSERT_EQ(bareRun.status, 0) << bareRun.errors;
    // Two empty outputs would also be equal, so there has to be something to compare.
    EXPECT_FALSE(timedRun.output.empty());
    EXPECT_EQ(timedRun.output, bareRun.output);
  }
}

TEST(SessionRecording, KeysReadBeforeTheSeedAreOnDiskAtOnceAndEndUpBehindTheSeedLineTimed) {
  TempFolder folder;
  const std::string path = folder.File("r.txt");
  std::string problem;
  // Made at 7000 on the clock: the keys' times count from there.
  const std::unique_ptr<SessionRecording> r =
      SessionRecording::Create(path, false, problem, Reading({7000, 7040, 8250, 20000}));
  ASSERT_TRUE(r) << problem;
  // With no seed known yet, the key goes straight to the file: 7040 - 7000 gives t=40.
  r->Key({kKeySpace, false});
  // A '#' begins a comment in a script, so this key is written by its code, 35, and can be read
  // back. Its time is 8250 - 7000 = 1250.
  r->Key({'#', false});
  EXPECT_EQ(folder.Read("r.txt"), "Space # t=40\nCode:35 # t=1250\n")
      << "nothing waits in a buffer";
  // The keys already on disk have to move behind the seed line with their times unchanged.
  r->Seed(123);
  EXPECT_EQ(folder.Read("r.txt"), "# seed 123\nSpace # t=40\nCode:35 # t=1250\n");
  r->Key({kKeyEnd, true});
  r->Seed(5);  // start-up chooses once; a second word changes nothing
  EXPECT_EQ(folder.Read("r.txt"), "# seed 123\nSpace # t=40\nCode:35 # t=1250\nEnd # t=13000\n");
  EXPECT_EQ(r->problem(), "");
}

TEST(SessionRecording, AKeysTimeNeverGoesBackThoughTheClockDoes) {
  // The first 500 is the zero point. The keys then read 0, 400, 200, 150 and 1000; the two that
  // fall back are held at 400, the latest time so far. Six readings cover the making and five
  // keys, so choosing the seed must not read the clock.
  SessionRecording memory(Reading({500, 500, 900, 700, 650, 1500}));
  for (const KeyPress key : {KeyPress{kKeySpace, false}, KeyPress{kKeyEnter, false},
                             KeyPress{kKeyEsc, false}, KeyPress{kKeyUp, true}})
    memory.Key(key);
  memory.Seed(8);
  memory.Key({kKeyEnd, true});
  EXPECT_EQ(memory.text(),
            "# seed 8\nSpace # t=0\nEnter # t=400\nEsc # t=400\nUp # t=400\nEnd # t=1000\n");
}

TEST(SessionRecording, AnExistingFileIsKeptUnlessOverwritingIsAsked) {
  TempFolder folder;
  folder.Write("old.txt", "keep me");
  std::string problem;
  // Refusal is a null pointer with the reason in the string, and the file is not touched.
  EXPECT_FALSE(SessionRecording::Create(folder.File("old.txt"), false, problem));
  EXPECT_NE(problem.find("exists"), std::string::npos) << problem;
  EXPECT_EQ(folder.Read("old.txt"), "keep me");
  {
    // The block ends this recording before the same file is opened again below.
    const std::unique_ptr<SessionRecording> r =
        SessionRecording::Create(folder.File("old.txt"), true, problem);
    ASSERT_TRUE(r);
    r->Seed(1);
  }
  EXPECT_EQ(folder.Read("old.txt"), "# seed 1\n");
  // A session that never starts (no terminal) leaves no file, and an old one as it was.
  SessionRecording::Create(folder.File("old.txt"), true, problem)->Discard();
  // Asking to overwrite must not empty the file at once: as long as nothing has been recorded,
  // discarding leaves the old contents.
  EXPECT_EQ(folder.Read("old.txt"), "# seed 1\n");
  SessionRecording::Create(folder.File("new.txt"), false, problem)->Discard();
  EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  // Cleared so that a message from an earlier call cannot satisfy the check below.
  problem.clear();
  EXPECT_FALSE(SessionRecording::Create(folder.File("no/such/folder.txt"), true, problem));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
}

TEST(SessionRecording, OnlyARegularFileTakesARecordingAndWhatIsThereIsLeftAsItWas) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("folder"));
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {folder.File("folder"),
       "'" + folder.File("folder") + "' is a folder; a recording is written to a file"},
      // Opened for writing, a FIFO with no reader would block.
      {folder.File("fifo"),
       "'" + folder.File("fifo") + "' is a FIFO; a recording is written to a regular file"},
      {"/dev/null", "'/dev/null' is a device; a recording is written to a regular file"},
  };
  for (const auto& c : cases) {
    // Leave to overwrite covers regular files only, so both values must give the same refusal and
    // the same words.
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(c.path + (overwrite ? " overwrite" : ""));
      std::string problem;
      EXPECT_FALSE(SessionRecording::Create(c.path, overwrite, problem));
      EXPECT_EQ(problem, c.problem);
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("folder")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.File("fifo")));
}

// A file size limit makes a write fail part way, as a full disk does; SIGXFSZ is ignored, as the
// game ignores it while recording.
class FileSizeLimit {
 public:
  // Lowers only the soft limit, which the process may raise again afterwards. The limit holds for
  // every regular file the process writes, so an object of this class should live just as long as
  // the writes it is meant for.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return with the error "File
    // too large", which is what the tests look for.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    // The limit goes back first: were the signal's old handling restored before it, a write in
    // between could still end the process.
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would put the limit and the handler back a second time, at the end of its own life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*previous_)(int) = nullptr;
};

TEST(SessionRecording, AFailedWriteStopsTheRecordingAtTheWholeLinesBeforeIt) {
  TempFolder folder;
  std::string problem;
  const std::unique_ptr<SessionRecording> r =
      SessionRecording::Create(folder.File("r.txt"), false, problem, Still);
  ASSERT_TRUE(r) << problem;
  {
    // The block lifts the limit before the results are checked. Of the Enter line's 12 bytes, 8
    // still fit under 30, so the recording has to take a part-written line back to byte 22.
    const FileSizeLimit limit(30);
    r->Seed(42);                 // 10 bytes
    r->Key({kKeyRight, true});   // 22
    r->Key({kKeyEnter, false});  // 34: four bytes too many
    r->Key({kKeySpace, false});
    r->End("end");
  }
  EXPECT_EQ(r->problem(), "writing '" + folder.File("r.txt") + "' failed: File too large");
  EXPECT_EQ(folder.Read("r.txt"), "# seed 42\nRight # t=0\n") << "no part of a line, nothing after";
  // Where a signal's last line would go.
  EXPECT_EQ(lseek(r->fd(), 0, SEEK_CUR), 22);
}

TEST(RecordingTerminal, AFailedWriteStopsTheSessionOnTheFatalPathWithStatusTwo) {
  TempFolder folder;
  std::string problem;
  const std::unique_ptr<SessionRecording> recording =
      SessionRecording::Create(folder.File("r.txt"), false, problem, Still);
  ASSERT_TRUE(recording) << problem;
  Harness h("Space Space Space Esc Right Right Enter");
  h.terminal().SetNow(kSessionClock);
  // The game reads its keys through the recorder, which writes each one down before handing it on,
  // while the seed reaches the same recording by way of the watcher.
  RecordingTerminal recorder(h.terminal(), *recording);
  SeedToRecording seed(*recording);
  GameOptions options;
  options.watcher = &seed;
  SessionResult result;
  {
    // The seed line (9 bytes) and four keys.
    const FileSizeLimit limit(9 + 3 * 12 + 10);
    // The limit is 9 + 36 + 10 = 55 bytes, filled exactly by the seed line, three Space lines and
    // the Esc line. The fifth key, Right, is the first that cannot be written.
    result = PlaySession(recorder, options);
  }
  EXPECT_EQ(result.ending, SessionResult::Ending::kFatal);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.message, "writing '" + folder.File("r.txt") +
                                "' failed: File too large; the game stopped there, the keys "
                                "before it are kept");
  EXPECT_TRUE(recorder.stopped());
  EXPECT_EQ(folder.Read("r.txt"), "# seed 3\nSpace # t=0\nSpace # t=0\nSpace # t=0\nEsc # t=0\n");
  // Seven keys were given and five taken: the fifth left the terminal but could not be recorded,
  // so Right and Enter remain.
  EXPECT_EQ(h.terminal().KeysLeft(), 2u) << "the keys after the failed one are not played";
}

TEST(SessionRecording, TheLastLineSaysHowTheSessionEnded) {
  // A fatal ending with status 0 is put down as the window's, one with status 1 as an error with
  // its message. A line break in the message becomes a blank, or its second half would stand
  // outside the comment and be read as keys.
  const struct {
    SessionResult result;
    const char* line;
  } cases[] = {
      {{SessionResult::Ending::kEnd, 0, ""}, "# ended: end\n"},
      {{SessionResult::Ending::kFatal, 0, ""}, "# ended: window\n"},
      {{SessionResult::Ending::kFatal, 1, "data file ./ii1.tmp is 5 bytes"},
       "# ended: error: data file ./ii1.tmp is 5 bytes\n"},
      {{SessionResult::Ending::kFatal, 1, "a name\nof two lines"},
       "# ended: error: a name of two lines\n"},
  };
  for (const auto& c : cases) {
    SessionRecording memory(Still);
    memory.Seed(9);
    memory.Key({kKeyEnd, true});
    memory.End(SessionEnding(c.result));
    EXPECT_EQ(memory.text(), std::string("# seed 9\nEnd # t=0\n") + c.line);
    // A comment to the tools: the same keys with or without it.
    EXPECT_EQ(KeysOf(memory.text()), KeysOf("End"));
    // The ending can be read back as a named field, and it is the last one in the recording.
    EXPECT_EQ(RecordingFields(memory.text()).back().name, "ended");
  }
  // The line can be had without a recording object, the same text that End appends.
  EXPECT_EQ(SessionRecording::EndingLine(SignalEnding(15)), "# ended: signal 15\n");
}

TEST(SessionRecording, InMemoryItHoldsWhatTheFileHolds) {
  SessionRecording memory(Still);
  // Before a seed is known the text holds the key alone and seed() is empty; the seed line is put
  // in front later, as in a file.
  memory.Key({kKeySpace, false});
  EXPECT_EQ(memory.text(), "Space # t=0\n");
  EXPECT_EQ(memory.seed(), std::nullopt);
  memory.Seed(123);
  memory.Key({'#', false});
  memory.Seed(5);
  EXPECT_EQ(memory.text(), "# seed 123\nSpace # t=0\nCode:35 # t=0\n");
  EXPECT_EQ(memory.seed(), 123);

  // The fixed session, played once into a file and once into memory (the page's way).
  TempFolder folder;
  RecordSession(folder.File("file.txt"));
  Harness h(kSessionKeys);
  h.terminal().SetNow(kSessionClock);
  // A clock of its own, started afresh, gives the same times as the one used for the file, so the
  // two texts can be compared byte for byte.
  SessionRecording kept(SteppingClock());
  RecordingTerminal recorder(h.terminal(), kept);
  SeedToRecording seed(kept);
  GameOptions options;
  options.watcher = &seed;
  const SessionResult result = PlaySession(recorder, options);
  EXPECT_EQ(result.ending, SessionResult::Ending::kEnd)
      << "the session's keys ran out before its End";
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(kept.text(), folder.Read("file.txt"));
  EXPECT_EQ(kept.seed(), RecordedSeed(kept.text()));
  EXPECT_EQ(kept.problem(), "");
}
