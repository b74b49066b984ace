/*
 * Replays trainees' recordings on a fixed set of threads, running at most one replay per trainee
 * at a time and spacing their starts by a minimum interval. MarkChanged queues a trainee, a Work
 * thread picks one through Next, fetches the recording, runs the worker command in Replay and
 * passes the status to the done callback. The queue, the trainee states and the counters are
 * guarded by mutex_, which is released during the callbacks and the replay. Stop ends the threads
 * and wakes those in WaitIdle.
 */
#include "tools/class/replay_scheduler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tools/debrief/class_workers.h"

using Clock = std::chrono::steady_clock;

ReplayScheduler::ReplayScheduler(SchedulerOptions options, RecordingOf recordingOf, Done done)
    : options_(std::move(options)), recordingOf_(std::move(recordingOf)), done_(std::move(done)) {
  int fds[2];
  // Created before the threads start, because they hand the read end to RunWorker.
  if (pipe2(fds, O_CLOEXEC) == 0) {
    stopRead_ = fds[0];
    stopWrite_ = fds[1];
  }
  const int workers = options_.workers > 0 ? options_.workers : AvailableCores();
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

ReplayScheduler::~ReplayScheduler() {
  Stop();
  if (stopRead_ >= 0) close(stopRead_);
  if (stopWrite_ >= 0) close(stopWrite_);
}

void ReplayScheduler::MarkChanged(std::int64_t trainee) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    Trainee& t = trainees_[trainee];
    if (t.changed) return;  // a replay is asked for already
    t.changed = true;
    if (t.running) return;  // asked for again when this one ends
    waiting_.push_back(trainee);
  }
  changed_.notify_one();
}

void ReplayScheduler::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A repeated call, such as the destructor's after an explicit Stop, finds nothing left to do.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    waiting_.clear();
  }
  if (stopWrite_ >= 0) {
    const char byte = 1;
    while (write(stopWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  changed_.notify_all();
  // Joined without the mutex, which the threads need in order to finish.
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  const std::lock_guard<std::mutex> lock(mutex_);
  threads_.clear();
  idle_.notify_all();
}

void ReplayScheduler::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (running_ == 0 && waiting_.empty()); });
}

ReplayScheduler::Counts ReplayScheduler::counts() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return {running_, waiting_.size(), mostRunning_, replays_};
}

// Called with mutex_ held. Takes the first waiting trainee whose interval has passed, so one still
// resting does not block those behind it. If none is ready, wake holds the earliest time one will
// be: with an interval of 5 s and a start at 10 s, that is 15 s.
std::optional<std::int64_t> ReplayScheduler::Next(Clock::time_point now,
                                                  std::optional<Clock::time_point>& wake) {
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    const Clock::time_point may = trainees_[*it].lastStart + options_.minInterval;
    if (may <= now) {
      const std::int64_t trainee = *it;
      waiting_.erase(it);
      return trainee;
    }
    if (!wake || may < *wake) wake = may;
  }
  return std::nullopt;
}

// Failures become a status too, with the reason in its failure field, whether the run failed or
// its output could not be parsed.
TraineeStatus ReplayScheduler::Replay(const std::string& recording) {
  const WorkerRun run = RunWorker(options_.command, recording, options_.limits, stopRead_);
  std::string failure = WorkerFailure(run);
  if (failure.empty()) {
    if (std::optional<TraineeStatus> status = ParseStatusJson(run.output)) return *status;
    failure = "the worker's answer is not a status";
  }
  TraineeStatus failed;
  failed.failure = std::move(failure);
  return failed;
}

void ReplayScheduler::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    std::optional<Clock::time_point> wake;
    std::optional<std::int64_t> trainee;
    while (!stopping_ && !(trainee = Next(Clock::now(), wake))) {
      if (wake) {
        changed_.wait_until(lock, *wake);
      } else {
        changed_.wait(lock);
      }
      // A time left from the previous pass may already be over and would make the next wait return
      // at once.
      wake.reset();
    }
    if (stopping_) return;
    Trainee& t = trainees_[*trainee];
    t.changed = false;
    t.running = true;
    t.lastStart = Clock::now();
    ++running_;
    ++replays_;
    mostRunning_ = std::max(mostRunning_, running_);
    lock.unlock();

    // The keys are read after the mark is cleared, so a change from now on asks for another.
    std::optional<std::string> recording = recordingOf_(*trainee);
    std::optional<TraineeStatus> status;
    if (recording) status = Replay(*recording);
    lock.lock();
    const bool cancelled = stopping_;
    lock.unlock();
    // Called without the lock, so the callback may call MarkChanged; results that arrive after
    // Stop has begun are discarded.
    if (status && !cancelled) done_(*trainee, *status);
    lock.lock();

    Trainee& after = trainees_[*trainee];
    after.running = false;
    --running_;
    // MarkChanged does not queue a running trainee, so a change made during the replay is queued
    // here, and Next still applies the interval.
    if (after.changed && !stopping_) {
      waiting_.push_back(*trainee);
      changed_.notify_one();
    }
    // A trainee no longer there is forgotten; the others keep their last start for the interval.
    if (!recording && !after.changed) trainees_.erase(*trainee);
    if (running_ == 0 && waiting_.empty()) idle_.notify_all();
  }
}
