/*
 * Runs real shell commands through RunWorker and checks the WorkerRun that comes back: how the
 * worker ended, the status and the captured output. WorkerFailure turns that record into a
 * message, which is empty after a clean exit. The later cases press on the limits of time and
 * output, on a large input, on inherited descriptors and on cancelling.
 */
#include "tools/class/worker_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Shell(const std::string& script) {
  return {"/bin/sh", "-c", script};
}

TEST(RunWorker, TellsHowTheWorkerEnded) {
  const WorkerRun ok = RunWorker(Shell("printf hello"), "");
  EXPECT_EQ(ok.ending, WorkerRun::Ending::kExited);
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.output, "hello");
  EXPECT_EQ(WorkerFailure(ok), "");

  // Of the two lines on the error stream only the last reaches the message, and what was printed
  // before the failure stays in output.
  const WorkerRun failed =
      RunWorker(Shell("echo partial; echo first >&2; echo 'the reason' >&2; exit 3"), "");
  EXPECT_EQ(failed.ending, WorkerRun::Ending::kExited);
  EXPECT_EQ(failed.status, 3);
  EXPECT_EQ(failed.output, "partial\n");
  EXPECT_EQ(WorkerFailure(failed), "the worker exited with status 3: the reason");

  // The shell expands $$ to its own process id, so it kills itself; status then holds the signal
  // number instead of an exit code.
  const WorkerRun killed = RunWorker(Shell("kill -9 $$"), "");
  EXPECT_EQ(killed.ending, WorkerRun::Ending::kSignalled);
  EXPECT_EQ(killed.status, 9);
  EXPECT_NE(WorkerFailure(killed).find("signal 9"), std::string::npos);

  const WorkerRun missing = RunWorker({"/nonexistent/krenot-class", "worker-status"}, "x");
  EXPECT_EQ(missing.ending, WorkerRun::Ending::kNotStarted);
  EXPECT_NE(WorkerFailure(missing).find("/nonexistent/krenot-class"), std::string::npos);
}

TEST(RunWorker, StopsAWorkerAndItsChildrenAtTheTimeLimit) {
  WorkerLimits limits;
  limits.time = std::chrono::milliseconds(200);
  // The children hold the output open: they go with the worker's process group.
  const WorkerRun run = RunWorker(Shell("sleep 30 & sleep 30; echo late"), "", limits);
  EXPECT_EQ(run.ending, WorkerRun::Ending::kTimedOut);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(WorkerFailure(run).find("time limit"), std::string::npos);
  // One that closes its output and runs on is stopped all the same.
  const WorkerRun closed = RunWorker(Shell("exec >&- 2>&-; sleep 30"), "", limits);
  EXPECT_EQ(closed.ending, WorkerRun::Ending::kTimedOut);
}

TEST(RunWorker, TakesAnInputLargerThanThePipeAndCapsTheOutput) {
  std::string input;
  // Over 4 MiB is far more than a pipe holds, and cat writes back while it is still being fed, so
  // feeding all the input before reading any output would leave both sides blocked. The numbered
  // lines make a lost or swapped piece show.
  for (int i = 0; input.size() < 4 * 1024 * 1024; ++i)
    input += "Enter # t=" + std::to_string(i) + "\n";
  const WorkerRun echoed = RunWorker({"/bin/cat"}, input);
  EXPECT_EQ(echoed.ending, WorkerRun::Ending::kExited);
  EXPECT_TRUE(echoed.output == input);

  // A worker that stops reading early: the broken pipe is its business, not this process's.
  const WorkerRun early = RunWorker(Shell("head -c 10"), input);
  EXPECT_EQ(early.ending, WorkerRun::Ending::kExited);
  EXPECT_EQ(early.output, input.substr(0, 10));

  WorkerLimits limits;
  // Five million bytes against a cap of one million: the output is cut at exactly the cap, and the
  // ending tells it from a complete run.
  limits.output = 1'000'000;
  const WorkerRun big = RunWorker(Shell("head -c 5000000 /dev/zero"), "", limits);
  EXPECT_EQ(big.ending, WorkerRun::Ending::kTooMuch);
  EXPECT_EQ(big.output.size(), limits.output);
  limits.output = 8'000'000;
  const WorkerRun fits = RunWorker(Shell("head -c 5000000 /dev/zero"), "", limits);
  EXPECT_EQ(fits.ending, WorkerRun::Ending::kExited);
  EXPECT_EQ(fits.output.size(), 5'000'000u);
}

TEST(RunWorker, LeavesTheWorkerNoDescriptorButItsOwnThree) {
  // Even one opened without O_CLOEXEC, as another thread might.
  const int open = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(open, 0);
  const WorkerRun run = RunWorker(Shell("cd /proc/self/fd && for f in *; do echo $f; done"), "");
  close(open);
  // The shell's glob reads the folder through a descriptor of its own, 3 at the most.
  EXPECT_TRUE(run.output == "0\n1\n2\n" || run.output == "0\n1\n2\n3\n") << run.output;
}

TEST(RunWorker, IsCancelledWhenItsDescriptorTurnsReadable) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The byte is there before the worker starts, so the descriptor is readable from the first wait
  // on.
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  const WorkerRun run = RunWorker(Shell("sleep 30"), "", {}, fds[0]);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(run.ending, WorkerRun::Ending::kCancelled);
}

}  // namespace
