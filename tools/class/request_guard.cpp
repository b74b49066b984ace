/*
 * Bounds what a client may send and how often it may join, and tracks which trainees are still
 * heard from. Callers pass in the time, and each class guards its map with its own mutex. Both
 * maps forget by age: join attempts after a minute, trainees when Expire runs.
 */
#include "tools/class/request_guard.h"

#include <algorithm>

std::int64_t KeyAllowance(std::int64_t joinedAt, std::int64_t now) {
  // Ten seconds after joining this gives 600 + 30 × 10 = 900; a clock behind joinedAt still leaves
  // 600.
  return kKeyAllowanceBurst + kKeysPerSecondAllowed * std::max<std::int64_t>(0, now - joinedAt);
}

bool JoinLimiter::Allow(const std::string& address, std::int64_t nowMs, std::int64_t& retryAfter) {
  constexpr std::int64_t kWindowMs = 60000;
  std::lock_guard lock(mutex_);
  // Forget what lies outside the window everywhere now and then, so that the map stays small.
  if (attempts_.size() > 10000) {
    std::erase_if(attempts_, [&](const auto& entry) {
      return entry.second.empty() || entry.second.back() <= nowMs - kWindowMs;
    });
  }
  std::vector<std::int64_t>& times = attempts_[address];
  std::erase_if(times, [&](std::int64_t t) { return t <= nowMs - kWindowMs; });
  if (static_cast<int>(times.size()) >= kJoinAttemptsPerMinute) {
    // With the oldest attempt at 70500 and now at 100000, 30500 ms remain, which round up to 31 s.
    retryAfter = std::max<std::int64_t>(1, (times.front() + kWindowMs - nowMs + 999) / 1000);
    return false;
  }
  times.push_back(nowMs);
  return true;
}

bool Presence::Heard(std::int64_t lesson, std::int64_t trainee, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  // insert leaves an existing entry alone, so a trainee is new again only after Expire has removed
  // it.
  const auto [entry, added] = seen_.insert({trainee, Seen{lesson, nowMs}});
  if (!added) entry->second.at = nowMs;
  return added;
}

bool Presence::Connected(std::int64_t trainee, std::int64_t nowMs) const {
  std::lock_guard lock(mutex_);
  const auto found = seen_.find(trainee);
  return found != seen_.end() && nowMs - found->second.at < kConnectedMs;
}

std::set<std::int64_t> Presence::Expire(std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  std::set<std::int64_t> lessons;
  std::erase_if(seen_, [&](const auto& entry) {
    if (nowMs - entry.second.at < kConnectedMs) return false;
    lessons.insert(entry.second.lesson);
    return true;
  });
  return lessons;
}
