#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/class/trainee_status.h"

// One lesson's results as the server holds them, for the exports (CSV, xAPI): every trainee's
// status comes from the server's own replay of the keys it holds.

struct TraineeResults {
  std::int64_t id = 0;
  std::string name;
  TraineeStatus status;
  bool replayed = false;  // status holds a replay; without one the trainee has no results yet
  // Unix seconds: the time every statement of this trainee carries. The game's days are
  // simulated and have no real date, so the server gives the trainee's joining time; it stays
  // the same between sends, as it must: a store compares a resent statement with the one it
  // holds, timestamp included.
  std::int64_t statementTime = 0;
};

struct LessonResults {
  std::int64_t id = 0;
  std::string title, code, server;
  std::string serverAddress;  // the server's own base URL, "https://host:8443/": the IRIs' root
  std::optional<std::int32_t> seed;
  std::string exerciseName, exerciseTitle;  // empty for a lesson on a seed
  std::vector<TraineeResults> trainees;
};
