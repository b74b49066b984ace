#pragma once

#include <cstdlib>
#include <string>

#include "console/text_layout.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

// The same wind at all six weather points and no rain, so that every moment of today and every
// forecast spreads the plumes one known way.
inline void SteadyWind(Real direction, Real speed) {
  WeatherSeries& s = World.weatherSeries;
  for (int k = 1; k <= kWeatherPoints; ++k) {
    s.temperature[k] = 20;
    s.pressure[k] = 760;
    s.windDirection[k] = direction;
    s.windSpeed[k] = speed;
  }
  s.rain[1] = -1;
  s.rain[2] = -1;
}

// Day 1 at 07:00 with a wind towards the north-east that carries several plumes over the city
// centre, where the map cursor starts (X 17, Y 11).
inline void StartWindyDay(int seed = 3) {
  Harness::StartDayOne(seed);
  SteadyWind(0.98, 3);
}

// A number shown on the screen, read back.
inline double ShownNumber(int column, int row, int length) {
  return std::strtod(Harness::Text(column, row, length).c_str(), nullptr);
}

// The status clock as it reads at this minute of day 1.
inline std::string DayOneClock(int minute) {
  return " 1 Июня   " + FormatInt(minute / 60, 2) + ":" + FormatInt(minute % 60, 2);
}
