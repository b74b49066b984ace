// A recording that goes on: appended to where it stands, or copied up to a key into a new one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/key_script.h"
#include "platform/recording_terminal.h"
#include "program/resume_setup.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

// A clock that reads the given times in turn, the first when the recording is made.
KeyClock Reading(std::vector<std::int64_t> times) {
  return [times = std::move(times), next = std::size_t{0}]() mutable { return times.at(next++); };
}

const std::string kInterrupted =
    "# seed 7\n# name: Анна\nSpace # t=100\nEnter # t=400\n# ended: signal 15\n";

}  // namespace

TEST(SessionRecording, AppendedTheKeysFollowWhatTheFileHoldsTheirTimesGoingOnFromTheLast) {
  TempFolder folder;
  folder.Write("r.txt", kInterrupted);
  std::string problem;
  // Made at 1000 on the clock: 250 later is 400 + 250.
  const std::unique_ptr<SessionRecording> r =
      SessionRecording::Append(folder.File("r.txt"), 7, 400, problem, Reading({1000, 1250, 1600}));
  ASSERT_TRUE(r) << problem;
  r->Seed(7);
  r->Seed(9);
  EXPECT_EQ(r->seed(), 7);
  EXPECT_EQ(folder.Read("r.txt"), kInterrupted) << "the seed line and header stay as they are";
  r->Key({kKeySpace, false});
  r->Key({kKeyEnd, true});
  r->End("end");
  EXPECT_EQ(r->problem(), "");
  EXPECT_EQ(folder.Read("r.txt"), kInterrupted + "Space # t=650\nEnd # t=1000\n# ended: end\n");
  // Where a signal's last line would go.
  EXPECT_EQ(lseek(r->fd(), 0, SEEK_CUR), static_cast<off_t>(folder.Read("r.txt").size()));
}

TEST(SessionRecording, AppendedToAFileWithoutALastLineBreakTheFirstKeyGoesOnALineOfItsOwn) {
  TempFolder folder;
  folder.Write("r.txt", "# seed 7\nSpace");
  std::string problem;
  SessionRecording::Append(folder.File("r.txt"), 7, 0, problem, Reading({0}))->Discard();
  EXPECT_EQ(folder.Read("r.txt"), "# seed 7\nSpace") << "a session that never started";
  const std::unique_ptr<SessionRecording> r =
      SessionRecording::Append(folder.File("r.txt"), 7, 0, problem, Reading({0, 30}));
  ASSERT_TRUE(r) << problem;
  r->Key({kKeyEnter, false});
  EXPECT_EQ(folder.Read("r.txt"), "# seed 7\nSpace\nEnter # t=30\n");
}

TEST(SessionRecording, OnlyAnOrdinaryFileThatIsThereIsAppendedTo) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("folder"));
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {folder.File("folder"),
       "'" + folder.File("folder") + "' is a folder; a recording is written to a file"},
      {folder.File("fifo"),
       "'" + folder.File("fifo") + "' is a FIFO; a recording is written to a regular file"},
      {"/dev/null", "'/dev/null' is a device; a recording is written to a regular file"},
      {folder.File("none.txt"),
       "cannot write '" + folder.File("none.txt") + "': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    EXPECT_FALSE(SessionRecording::Append(c.path, 1, 0, problem));
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.txt")));
}

// The way of --at: the keys kept are written with the times they had, behind the seed line and
// the header as the game chooses the seed, and the new keys' times go on from the last kept.
TEST(SessionRecording, ANewRecordingGoesOnFromKeptKeysWithTheirOwnTimes) {
  TempFolder folder;
  std::string problem;
  const std::unique_ptr<SessionRecording> r =
      SessionRecording::Create(folder.File("new.txt"), false, problem, Reading({5000, 5050}));
  ASSERT_TRUE(r) << problem;
  r->SetHeader("# name: Иван\n");
  r->ContinueFrom(400);
  r->Replayed({kKeySpace, false}, 100);
  r->Seed(7);
  r->Replayed({kKeyEnter, false}, std::nullopt);
  r->Key({kKeyEsc, false});
  EXPECT_EQ(folder.Read("new.txt"), "# seed 7\n# name: Иван\nSpace # t=100\nEnter\nEsc # t=450\n");
}

TEST(ResumedHeader, AGivenNameReplacesTheRecordingsOwnAndComesFirst) {
  const struct {
    const char* header;
    std::optional<std::string> name;
    const char* expected;
  } cases[] = {
      {"# name: Анна\n# exercise: seed = 7\n", std::nullopt,
       "# name: Анна\n# exercise: seed = 7\n"},
      {"# name: Анна\n# exercise: seed = 7\n", "Иван", "# name: Иван\n# exercise: seed = 7\n"},
      {"# exercise: seed = 7\n# name: Анна\n\n", "Иван", "# name: Иван\n# exercise: seed = 7\n\n"},
      {"", "Иван", "# name: Иван\n"},
      {"# names: x\n", "Иван", "# name: Иван\n# names: x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(ResumedHeader(c.header, c.name), c.expected);
  }
}

// Played headless, the keys to play again are those of the recording, or those before key N.
TEST(PrepareResumption, ThePlayedKeysAreAllOfTheRecordingOrThoseBeforeKeyN) {
  const Harness data;
  TempFolder folder;
  folder.Write("r.txt",
               "# seed 5\n# name: Анна\nSpace # t=10\nSpace # t=20\nSpace # t=30\nEsc # t=40\n"
               "Right*2 # t=50\n# ended: signal 15\n");
  const struct {
    std::optional<std::int64_t> at;
    std::int64_t keys;
    std::int64_t lastTime;
  } cases[] = {{std::nullopt, 6, 50}, {1, 0, 0}, {4, 3, 30}, {6, 5, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.value_or(0));
    Resumption resumption;
    std::string error;
    ASSERT_TRUE(PrepareResumption(folder.File("r.txt"), c.at, resumption, error)) << error;
    EXPECT_EQ(resumption.recording.seed, 5);
    EXPECT_EQ(resumption.recording.header, "# name: Анна\n");
    std::int64_t keys = 0;
    for (const RecordedStep& step : resumption.replayed) keys += step.step.count;
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(LastKeyTime(resumption.replayed), c.lastTime);
    EXPECT_FALSE(resumption.exercise.exercise);
  }
}
