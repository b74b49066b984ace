/*
 * Reads two clocks: the settable wall clock, broken down into local time, and a steady one for
 * measuring intervals.
 */
#include "platform/system_clock.h"

#include <chrono>
#include <ctime>

TimeOfDay SystemTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Whole hundredths, rounded down: 987,654,321 ns gives 98, and the result stays within 0 to 99.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::int64_t MonotonicMilliseconds() {
  // CLOCK_MONOTONIC, which Emscripten reads from the page's performance.now().
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
