#pragma once

#include <string>

#include "world/dispersion.h"
#include "world/world_state.h"

// Keys that answer every question of a report with its first option: six night squares, then a
// key after each item, the item-2 and item-3 choosers, item 4's menu, item 5's two menus and the
// closing screen.
inline const std::string kReportKeys =
    "Enter*6 Space  Enter Space  Enter Space  Enter Space Space  Enter Enter Space  Space ";

// Still air over the city at every minute of today and tomorrow, after a calm so long that each
// source's patch covers the whole city nearly evenly (within half a per cent), no rain, and a
// pressure that leaves the factors as they are.
inline void StillAirEverywhere() {
  WeatherSeries& w = World.weatherSeries;
  for (int k = 1; k <= kWeatherPoints; ++k) {
    w.temperature[k] = 20;
    w.pressure[k] = 760;
    w.windDirection[k] = 0;
    w.windSpeed[k] = 0.1;
  }
  w.rain[1] = -1;
  w.rain[2] = -1;
  for (int h = 0; h <= 24; ++h) World.calmHours[static_cast<std::size_t>(h)] = 50000;
  World.weather = WeatherState{20, 760, 0, 0.1, 0, 3000000};
}

// Only source 1 emits, and only the first ingredient; at regime multiplier 1 it gives `level`
// times that ingredient's MPC at every point of the city. Its regimes are left to the caller.
inline void OnlySourceOneEmits(Real level) {
  for (int i = 1; i <= kSourceCount; ++i)
    for (int j = 1; j <= kIngredientCount; ++j) World.sources[i].emission[j] = 0;
  World.sources[1].emission[1] = 1;
  const Real atCentre = Dispersion(15, 10)[1];
  World.sources[1].emission[1] = level * World.ingredients[1].mpc / atCentre;
}

inline void SetRegimes(int i, Real r1, Real r2, Real r3, Real r4) {
  World.sources[i].regime[1] = r1;
  World.sources[i].regime[2] = r2;
  World.sources[i].regime[3] = r3;
  World.sources[i].regime[4] = r4;
}
