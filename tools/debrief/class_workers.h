#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The game's state is global, one session at a time in a process, so a class is replayed in
// worker processes: each job runs in a process forked for it from this one, which never plays,
// so that every job starts from the same state however many run at once and whatever ran
// before. At most `workers` run at a time; what a job returns comes back through a pipe, and
// only that stays in this process.

struct JobResult {
  std::string text;
  // Empty when the job ran to its end; otherwise how its process ended, in one line.
  std::string failure;
};

// Runs job(0) .. job(count - 1), handing each result to done(j, result) as its worker ends, in
// whatever order the workers end.
void RunInWorkers(std::size_t count, int workers,
                  const std::function<std::string(std::size_t)>& job,
                  const std::function<void(std::size_t, JobResult&&)>& done);

// The cores this process may run on (as taskset leaves them), at least 1.
int AvailableCores();
