#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/class/trainee_status.h"
#include "tools/class/worker_process.h"

// Keeps every trainee's status up to date while the keys come in: each change asks for a replay
// from the first key, in a worker process (the game's state is global, one game a process). At
// most `workers` replays run at once, never two of one trainee; the changes that come while a
// trainee is replayed ask for exactly one more; a trainee is replayed at most once an interval,
// so a fast typist costs a few replays a second however fast the keys come.

struct SchedulerOptions {
  // The worker to spawn: the program's path and its arguments; it reads a recording on standard
  // input and writes the status's JSON on standard output (krenot-class worker-status).
  std::vector<std::string> command;
  int workers = 0;  // at most this many at once; 0 for one a core
  std::chrono::milliseconds minInterval{300};
  WorkerLimits limits{std::chrono::milliseconds(120'000), 1 << 20};
};

class ReplayScheduler {
 public:
  // The trainee's recording as it stands; nothing for a trainee no longer there. Called on the
  // scheduler's threads, any number at once.
  using RecordingOf = std::function<std::optional<std::string>(std::int64_t trainee)>;
  // A replay's status (with failure set when the worker failed), on the scheduler's threads, one
  // at a time for a trainee, in the order its replays began.
  using Done = std::function<void(std::int64_t trainee, const TraineeStatus& status)>;

  ReplayScheduler(SchedulerOptions options, RecordingOf recordingOf, Done done);
  // Stops as Stop does.
  ~ReplayScheduler();
  ReplayScheduler(const ReplayScheduler&) = delete;
  ReplayScheduler& operator=(const ReplayScheduler&) = delete;

  // The trainee's keys have changed.
  void MarkChanged(std::int64_t trainee);
  // Kills the running workers (their results are dropped), forgets what waits and joins the
  // threads; MarkChanged does nothing afterwards.
  void Stop();
  // Waits until nothing runs and nothing waits (for tests and a drained shutdown).
  void WaitIdle();

  struct Counts {
    std::size_t running = 0;
    std::size_t waiting = 0;
    std::size_t mostRunning = 0;  // at once, since the start
    std::size_t replays = 0;      // begun, since the start
  };
  Counts counts();

 private:
  struct Trainee {
    bool changed = false;
    bool running = false;
    std::chrono::steady_clock::time_point lastStart{};
  };

  void Work();
  // The first waiting trainee whose interval has passed, taken off the queue; else nothing, and
  // when the earliest of them may go.
  std::optional<std::int64_t> Next(std::chrono::steady_clock::time_point now,
                                   std::optional<std::chrono::steady_clock::time_point>& wake);
  TraineeStatus Replay(const std::string& recording);

  SchedulerOptions options_;
  RecordingOf recordingOf_;
  Done done_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::condition_variable idle_;
  std::map<std::int64_t, Trainee> trainees_;
  std::deque<std::int64_t> waiting_;
  bool stopping_ = false;
  std::size_t running_ = 0;
  std::size_t mostRunning_ = 0;
  std::size_t replays_ = 0;
  // Readable once Stop is called: the workers' runs watch it.
  int stopRead_ = -1;
  int stopWrite_ = -1;
  std::vector<std::thread> threads_;
};
