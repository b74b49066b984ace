/*
 * Calls the worker commands in the test's own process, with string streams for input and output,
 * and checks exit codes and results against the functions and the program that do the same work.
 * The tests share one recording of a shipped solution, made by the fixture. Where the build names
 * the class program, a last test runs it as a separate process too.
 */
#include "tools/class/worker_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/class/class_keys.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tools/class/lesson_recording.h"
#include "tools/class/status_replay.h"
#include "tools/class/worker_process.h"
#include "tools/debrief/page_output.h"

namespace {

class WorkerCommandsTest : public ::testing::Test {
 protected:
  // The name contains markup, so the page test can see whether it is escaped. harness_ is declared
  // before recording_ and is therefore built before the recording is made.
  WorkerCommandsTest()
      : recording_(LessonRecording(
            {std::nullopt, SourceFile("exercises/two-stations-down.toml")}, "Анна <i>",
            StoredKeysOf(SourceFile("tests/exercise/solutions/two-stations-down.good.keys")))) {}
  Harness harness_;
  std::string recording_;
};

TEST_F(WorkerCommandsTest, StatusAnswersWithTheReplaysStatusAsJson) {
  std::istringstream in(recording_);
  std::ostringstream out;
  EXPECT_EQ(WorkerStatusMain(in, out), 0);
  ASSERT_FALSE(out.str().empty());
  EXPECT_EQ(out.str().back(), '\n');
  const std::optional<TraineeStatus> status = ParseStatusJson(out.str());
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, ReplayStatus(recording_));
  // Makes sure the equality above did not compare two statuses without days.
  EXPECT_FALSE(status->days.empty());

  std::istringstream bad("# seed 1\nNoSuchKey\n");
  std::ostringstream said;
  // A recording that cannot be replayed still exits with 0: the reason travels inside the JSON, so
  // the caller has to look at `failure` and not at the exit code.
  EXPECT_EQ(WorkerStatusMain(bad, said), 0);
  EXPECT_NE(ParseStatusJson(said.str())->failure, "");
}

TEST_F(WorkerCommandsTest, PageIsTheDebriefPageWithThePlayer) {
  std::istringstream in(recording_);
  std::ostringstream out;
  std::ostringstream error;
  EXPECT_EQ(WorkerPageMain(in, out, error), 0) << error.str();
  const std::string page = out.str();
  EXPECT_TRUE(IsDebriefPage(page));
  // The name must appear in its escaped form and, as the next check says, nowhere in its raw form.
  EXPECT_NE(page.find("Анна &lt;i&gt;"), std::string::npos);
  EXPECT_EQ(page.find("Анна <i>"), std::string::npos);
  EXPECT_NE(page.find("data-grade=\"day\""), std::string::npos);
  EXPECT_NE(page.find("player"), std::string::npos);

  std::istringstream bad("# seed 1\nNoSuchKey\n");
  std::ostringstream nothing;
  std::ostringstream why;
  // Unlike the status command, this one exits with 2, writes nothing to the output and gives the
  // reason on the error stream, so a failed run cannot be taken for a page.
  EXPECT_EQ(WorkerPageMain(bad, nothing, why), 2);
  EXPECT_EQ(nothing.str(), "");
  EXPECT_NE(why.str().find("NoSuchKey"), std::string::npos) << why.str();
}

TEST_F(WorkerCommandsTest, ClassWritesTheFolderKrenotDebriefWrites) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("in"));
  folder.Write("in/anna.keys", recording_);
  folder.Write(
      "in/petr.keys",
      LessonRecording(
          {77, ""}, "Пётр",
          StoredKeysOf(SourceFile("tests/exercise/solutions/calm-rain-accident.defaults.keys"))));
  std::ostringstream error;
  EXPECT_EQ(WorkerClassMain(folder.File("in"), folder.File("out"), error), 0) << error.str();
  // Runs the separate debrief program over the same input folder; what it writes is the expected
  // result, so no copy of the pages has to be kept.
  const ProcessRun debrief =
      RunProcess(std::string(KRENOT_DEBRIEF) + " --class " + ShellQuoted(folder.File("in")) +
                 " -o " + ShellQuoted(folder.File("expected")));
  ASSERT_EQ(debrief.status, 0) << debrief.errors;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("expected")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 4u);  // the index, the grades and two pages
  // Comparing inside EXPECT_TRUE makes a mismatch print the file's name and not two whole pages.
  for (const std::string& name : names)
    EXPECT_TRUE(folder.Read("out/" + name) == folder.Read("expected/" + name)) << name;

  std::ostringstream refused;
  // An input folder that does not exist gives exit code 2 and a message that begins with the
  // program's name.
  EXPECT_EQ(WorkerClassMain(folder.File("nothing"), folder.File("out2"), refused), 2);
  EXPECT_NE(refused.str().find("krenot-class: "), std::string::npos);
}

#ifdef KRENOT_CLASS_PROGRAM
// Compiled only where the build defines the program's path. The recording goes to the process as
// its input, and a failed run is reported before its output is parsed.
TEST_F(WorkerCommandsTest, TheProgramsWorkerAnswersAsTheFunctionDoes) {
  const WorkerRun run = RunWorker({KRENOT_CLASS_PROGRAM, "worker-status"}, recording_);
  ASSERT_EQ(WorkerFailure(run), "");
  const std::optional<TraineeStatus> status = ParseStatusJson(run.output);
  ASSERT_TRUE(status);
  // The replay is repeated in this process, so both processes must reach the same status from one
  // recording.
  EXPECT_EQ(*status, ReplayStatus(recording_));
}
#endif

}  // namespace
