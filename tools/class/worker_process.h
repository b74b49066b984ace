#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One run of a worker program: a child process spawned (posix_spawn, so a threaded server never
// forks), the input written to its standard input, its standard output collected, within a time
// and a size. The child leads a process group of its own, which a limit kills whole, and it holds
// none of this process's descriptors but its three standard ones.

struct WorkerLimits {
  std::chrono::milliseconds time{60'000};
  std::size_t output = 64 * 1024 * 1024;  // bytes of standard output
};

struct WorkerRun {
  enum class Ending {
    kExited,      // status holds its exit status
    kSignalled,   // status holds the signal
    kTimedOut,    // killed at the time limit
    kTooMuch,     // killed when its output passed the limit
    kCancelled,   // killed because cancelFd became readable
    kNotStarted,  // problem says why
  };
  Ending ending = Ending::kNotStarted;
  int status = 0;
  std::string output;
  // The end of its standard error (at most a few kilobytes), for the failure's line.
  std::string errors;
  std::string problem;
};

// Runs command[0] (a path, not searched for) with command[1..] as its arguments. When cancelFd
// is given (>= 0) and becomes readable, the child is killed and the run is kCancelled.
WorkerRun RunWorker(const std::vector<std::string>& command, std::string_view input,
                    const WorkerLimits& limits = {}, int cancelFd = -1);

// Empty for a run that exited with status 0; otherwise how it ended, in one line.
std::string WorkerFailure(const WorkerRun& run);
