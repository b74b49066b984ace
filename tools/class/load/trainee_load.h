#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "tools/class/load/latency.h"

// Simulated trainees of one lesson: each joins, then presses keys at a human pace and sends every
// key as soon as the one before is acknowledged, as the game's page does.

struct LoadPlan {
  std::string url;
  std::string code;  // the lesson's join code
  std::size_t trainees = 100;
  std::size_t firstIndex = 0;  // of names and source addresses, so that later runs differ
  double seconds = 30;         // measured, after the ramp
  double ramp = 0;             // joins spread over this many seconds; 0: all at once, unmeasured
  double keysPerSecond = 2;    // each trainee's mean pace
  bool keepAlive = false;
  std::size_t clientThreads = 0;  // 0: one a trainee with keep-alive, else one for four (64..1024)
};

struct LoadResult {
  std::size_t joined = 0;
  std::map<std::string, std::size_t> joinErrors;  // by status ("429") or the client's error
  std::size_t requests = 0;                       // key requests in the measured time
  std::map<std::string, std::size_t> errors;      // of those
  std::size_t keysAcked = 0;                      // in the measured time
  double measuredSeconds = 0;
  LatencySummary ack;         // of every key request answered 200 in the measured time
  LatencySummary lag;         // how late the tool began a request after its key was due
  double toolCpuSeconds = 0;  // of the whole run, this process
  double wallSeconds = 0;
  std::size_t clientThreads = 0;
};

LoadResult RunLoad(const LoadPlan& plan);
