#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/game_watcher.h"

// What one forecast question came to: answered with its forecast weather made current, or
// refused for want of the weather report; value is the days or the hour asked for.
struct ForecastAnswer {
  bool answered = false;
  std::int32_t value = 0;
};

// Days ahead 1..6 under the forecast weather of that range, without rain.
ForecastAnswer ForecastDaysAhead(GameWatcher& watcher = QuietWatcher());
// An hour 8..24 of today under the day's own weather at that hour, rain included.
ForecastAnswer ForecastHourToday(GameWatcher& watcher = QuietWatcher());

// The squares whose centre would see at least one ingredient above its MPC from the passport
// emissions under the current weather, 0..6.
int ExceedingSquares();

// The body lines of the verdict for a count of exceeding squares.
std::vector<std::string> VerdictLines(int exceedingSquares);
