#include "tools/class/replay_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

// A worker that waits for the file `go` in the folder, then answers with a status whose keys are
// the number of the recording's lines. With `lock`, it holds the folder lock-ID (the recording's
// first line) while it runs, and fails when another worker holds it.
std::vector<std::string> Worker(const TempFolder& folder) {
  const std::string dir = ShellQuoted(folder.path());
  return {"/bin/sh", "-c",
          "read id; n=1; while read line; do n=$((n+1)); done; "
          "mkdir " +
              dir +
              "/lock-$id || exit 9; "
              "while [ ! -e " +
              dir +
              "/go ]; do sleep 0.01; done; "
              "rmdir " +
              dir + "/lock-$id; printf '{\"keys\":%d}\\n' $n"};
}

// The trainees' recordings: the trainee's id, then one line per change.
class Class {
 public:
  void Change(std::int64_t trainee) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++lines_[trainee];
  }
  std::optional<std::string> RecordingOf(std::int64_t trainee) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (gone_.count(trainee)) return std::nullopt;
    std::string text = std::to_string(trainee) + "\n";
    for (int i = 1; i < lines_[trainee]; ++i) text += "key\n";
    return text;
  }
  void Done(std::int64_t trainee, const TraineeStatus& status) {
    const std::lock_guard<std::mutex> lock(mutex_);
    statuses_[trainee].push_back(status);
  }
  int Lines(std::int64_t trainee) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_[trainee];
  }
  std::vector<TraineeStatus> Statuses(std::int64_t trainee) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return statuses_[trainee];
  }
  void Remove(std::int64_t trainee) {
    const std::lock_guard<std::mutex> lock(mutex_);
    gone_.insert(trainee);
  }

 private:
  std::mutex mutex_;
  std::map<std::int64_t, int> lines_;
  std::map<std::int64_t, std::vector<TraineeStatus>> statuses_;
  std::set<std::int64_t> gone_;
};

std::unique_ptr<ReplayScheduler> Scheduler(Class& c, std::vector<std::string> command, int workers,
                                           std::chrono::milliseconds interval) {
  SchedulerOptions options;
  options.command = std::move(command);
  options.workers = workers;
  options.minInterval = interval;
  return std::make_unique<ReplayScheduler>(
      options, [&c](std::int64_t t) { return c.RecordingOf(t); },
      [&c](std::int64_t t, const TraineeStatus& s) { c.Done(t, s); });
}

void WaitFor(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(ReplayScheduler, ChangesDuringAReplayAskForExactlyOneMore) {
  TempFolder folder;
  Class c;
  auto scheduler = Scheduler(c, Worker(folder), 4, std::chrono::milliseconds(0));
  c.Change(7);
  scheduler->MarkChanged(7);
  // Running, and its recording read: the worker holds its lock.
  WaitFor([&] { return std::filesystem::exists(folder.File("lock-7")); });
  for (int i = 0; i < 20; ++i) {
    c.Change(7);
    scheduler->MarkChanged(7);
  }
  EXPECT_EQ(scheduler->counts().waiting, 0u);  // held until the running one ends
  folder.Write("go", "");
  scheduler->WaitIdle();
  EXPECT_EQ(scheduler->counts().replays, 2u);
  const std::vector<TraineeStatus> statuses = c.Statuses(7);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0].keys, 1u);
  // The last replay saw every change.
  EXPECT_EQ(statuses[1].keys, 21u);
  EXPECT_EQ(statuses[1].failure, "");
}

TEST(ReplayScheduler, RunsAtMostItsWorkersAndNeverOneTraineeTwice) {
  TempFolder folder;
  Class c;
  auto scheduler = Scheduler(c, Worker(folder), 2, std::chrono::milliseconds(0));
  for (std::int64_t t = 1; t <= 6; ++t) {
    c.Change(t);
    scheduler->MarkChanged(t);
  }
  WaitFor([&] { return scheduler->counts().running == 2; });
  EXPECT_EQ(scheduler->counts().waiting, 4u);
  folder.Write("go", "");
  // Changes pour in from several threads while the replays run.
  std::vector<std::thread> typists;
  for (std::int64_t t = 1; t <= 3; ++t)
    typists.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        c.Change(t);
        scheduler->MarkChanged(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  for (std::thread& typist : typists) typist.join();
  scheduler->WaitIdle();
  EXPECT_EQ(scheduler->counts().mostRunning, 2u);
  for (std::int64_t t = 1; t <= 6; ++t) {
    const std::vector<TraineeStatus> statuses = c.Statuses(t);
    ASSERT_FALSE(statuses.empty()) << t;
    for (const TraineeStatus& s : statuses) EXPECT_EQ(s.failure, "") << t;
    // No update lost: the last status is of the last keys.
    EXPECT_EQ(statuses.back().keys, static_cast<std::size_t>(c.Lines(t))) << t;
    for (std::size_t i = 1; i < statuses.size(); ++i)
      EXPECT_LE(statuses[i - 1].keys, statuses[i].keys) << t;
  }
}

TEST(ReplayScheduler, HoldsATraineeBackForItsInterval) {
  TempFolder folder;
  folder.Write("go", "");
  Class c;
  auto scheduler = Scheduler(c, Worker(folder), 2, std::chrono::hours(1));
  c.Change(1);
  scheduler->MarkChanged(1);
  WaitFor([&] { return c.Statuses(1).size() == 1; });
  c.Change(1);
  scheduler->MarkChanged(1);
  c.Change(2);
  scheduler->MarkChanged(2);
  // The other trainee goes at once; this one waits its hour.
  WaitFor([&] { return c.Statuses(2).size() == 1; });
  EXPECT_EQ(scheduler->counts().waiting, 1u);
  EXPECT_EQ(c.Statuses(1).size(), 1u);
  scheduler->Stop();
  EXPECT_EQ(c.Statuses(1).size(), 1u);
}

TEST(ReplayScheduler, AFailingWorkerGivesAFailureAndAGoneTraineeNothing) {
  Class c;
  auto scheduler = Scheduler(c, {"/bin/sh", "-c", "cat >/dev/null; echo broken >&2; exit 4"}, 2,
                             std::chrono::milliseconds(0));
  c.Change(1);
  scheduler->MarkChanged(1);
  c.Change(2);
  c.Remove(2);
  scheduler->MarkChanged(2);
  scheduler->WaitIdle();
  ASSERT_EQ(c.Statuses(1).size(), 1u);
  EXPECT_EQ(c.Statuses(1)[0].failure, "the worker exited with status 4: broken");
  EXPECT_TRUE(c.Statuses(2).empty());

  auto garbled = Scheduler(c, {"/bin/sh", "-c", "cat >/dev/null; echo not json"}, 1,
                           std::chrono::milliseconds(0));
  garbled->MarkChanged(3);
  garbled->WaitIdle();
  ASSERT_EQ(c.Statuses(3).size(), 1u);
  EXPECT_NE(c.Statuses(3)[0].failure, "");
}

TEST(ReplayScheduler, StopsItsRunningWorkersWithoutReportingThem) {
  Class c;
  auto scheduler = Scheduler(c, {"/bin/sh", "-c", "sleep 60"}, 2, std::chrono::milliseconds(0));
  scheduler->MarkChanged(1);
  WaitFor([&] { return scheduler->counts().running == 1; });
  scheduler->Stop();
  EXPECT_EQ(scheduler->counts().running, 0u);
  EXPECT_TRUE(c.Statuses(1).empty());
  scheduler->MarkChanged(1);  // after Stop: nothing
  EXPECT_EQ(scheduler->counts().waiting, 0u);
}

}  // namespace
