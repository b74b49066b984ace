#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The bounds of what trainees' pages may ask, kept in memory: they only slow an abuser down, and
// a restarted server begins them afresh.

inline constexpr std::size_t kMaxNameCharacters = 60;
inline constexpr std::size_t kMaxTitleCharacters = 200;
inline constexpr std::size_t kMaxKeysPerBatch = 500;
inline constexpr std::size_t kMaxKeysBody = 64 * 1024;
inline constexpr std::size_t kMaxLessonBody = 256 * 1024;
inline constexpr int kJoinAttemptsPerMinute = 20;
// A human plays at a few keys a second and holds an arrow for a burst: the keys a game may hold
// grow with the time since it was joined, so a backlog sent after a break always fits, a flood
// never does.
inline constexpr std::int64_t kKeyAllowanceBurst = 600;
inline constexpr std::int64_t kKeysPerSecondAllowed = 30;
// A page is connected while it has been heard from this recently (it beats every 10 s).
inline constexpr std::int64_t kConnectedMs = 15000;

// The keys a game joined at joinedAt (unix seconds) may hold at now.
std::int64_t KeyAllowance(std::int64_t joinedAt, std::int64_t now);

// Join attempts per client address in a sliding minute.
class JoinLimiter {
 public:
  // True when the attempt may go on; otherwise retryAfter holds the seconds to wait.
  bool Allow(const std::string& address, std::int64_t nowMs, std::int64_t& retryAfter);

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<std::int64_t>> attempts_;
};

// The trainees heard from lately, by lesson.
class Presence {
 public:
  // True when the trainee was not connected before.
  bool Heard(std::int64_t lesson, std::int64_t trainee, std::int64_t nowMs);
  bool Connected(std::int64_t trainee, std::int64_t nowMs) const;
  // The lessons of trainees no longer connected at nowMs, who are then forgotten.
  std::set<std::int64_t> Expire(std::int64_t nowMs);

 private:
  struct Seen {
    std::int64_t lesson = 0;
    std::int64_t at = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::int64_t, Seen> seen_;
};
