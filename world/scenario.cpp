/*
 * Builds the starting city: fixed tables are copied into World, then the generator supplies
 * weather points and station lifetimes. The tables count from 0 and World from 1, so row i - 1
 * becomes number i. The state left here is one day early, since the first daily update moves the
 * station times back by 1440 minutes and the weather points on by a day.
 */
#include "world/scenario.h"

#include "world/random_real.h"
#include "world/rounding.h"
#include "world/world_state.h"

namespace {

// x and y are map units of 150 m, height is in metres. The rows are filled by position, so the
// field order must match their columns.
struct SourcePassport {
  Real x, y, height, diameter, exitSpeed, gasTemperature;
  Real gasContent[kIngredientCount];
  Real emission[kIngredientCount];
};

// Passport data of the fifteen sources. Content and emission are separate data: several rows
// do not follow content x mouth area x exit speed, and both columns are used as they stand.
constexpr SourcePassport kPassports[kSourceCount] = {
    {24, 5, 70, 1.1, 2.27, 40, {5.1, 0.9, 0.4, 7, 2.2}, {11, 2, 0.9, 15.1, 4.8}},
    {6, 17, 50, 0.4, 1.44, 85, {0, 7, 2.3, 15.5, 8.5}, {0, 1.2, 0.5, 2.8, 1.6}},
    {10, 13, 200, 0.7, 5.4, 150, {9.8, 7.5, 1.8, 0, 9.9}, {20, 15, 3.6, 0, 19.8}},
    {15, 8, 70, 1.2, 5, 50, {2.5, 0.4, 0.1, 2.6, 2.8}, {14.2, 2.3, 0.6, 14.7, 16.8}},
    {11, 4, 70, 1.2, 9.1, 80, {2.1, 0.2, 0, 1.2, 1.5}, {23.3, 2.1, 0, 12.3, 15.1}},
    {17, 5, 250, 0.8, 4.86, 150, {24.4, 0, 3.9, 4, 0}, {60, 0, 9.6, 10, 0}},
    {6, 6, 100, 0.545, 1.85, 80, {10.1, 3.6, 2.7, 0, 19.2}, {24.1, 8.7, 6.5, 0, 46.5}},
    {22, 18, 180, 0.375, 1.21, 26, {0, 0, 9.9, 70, 0}, {0, 0, 4.4, 31, 0}},
    {22, 2, 300, 0.8, 9.2, 100, {28.4, 0, 3.5, 48.5, 0}, {132, 0, 16.2, 224, 0}},
    {15, 14, 110, 1.5, 1.254, 205, {10, 2.1, 0.6, 10.8, 5.1}, {25, 4.9, 1.4, 24.9, 11.8}},
    {4, 7, 30, 0.2, 0.51, 24, {17.1, 1.8, 5.6, 19.7, 0}, {4.3, 0.5, 1.5, 5.5, 0}},
    {28, 7, 300, 1.5, 4.6, 180, {0, 5.1, 1.9, 0, 9.6}, {0, 41.5, 15.5, 0, 78}},
    {28, 16, 200, 0.7, 5.4, 150, {10, 7.5, 1.8, 0, 9.9}, {20, 15, 3.6, 0, 19.8}},
    {15, 19, 180, 0.375, 1.21, 26, {0, 0, 9.9, 70, 75.6}, {0, 0, 4.4, 31, 33.4}},
    {2, 16, 250, 0.8, 4.86, 150, {24.4, 0, 3.9, 4, 0}, {60, 0, 9.6, 10, 0}},
};

constexpr Real kStationPositions[kStationCount][2] = {{7, 9}, {14, 17}, {15, 6}, {26, 9}};

struct IngredientData {
  const char* name;
  Real mpc;
};

// The order is the ingredient number, shared with the gasContent and emission columns of
// kPassports.
constexpr IngredientData kIngredients[kIngredientCount] = {
    {"ОКСИД СЕРЫ", 0.5}, {"ДИОКС.АЗОТ", 0.085}, {"ОКСИД УГЛ.", 0.03},
    {"НЕОРГ.ПЫЛЬ", 0.5}, {"АММИАК    ", 0.2},
};

}  // namespace

// The lifetime grows with d and jumps at the band edges up to 0.2: d just under 0.1 gives nearly
// 4320, 0.1 itself 5040.
Real InitialStationLifetime(Real d) {
  if (d < 0.01) return 144000 * d;
  if (d < 0.05) return 28800 * d + 1440;
  if (d < 0.1) return 14400 * d + 2880;
  if (d < 0.2) return 7200 * d + 4320;
  if (d < 0.5) return 2880 * d + 5760;
  return (d + 0.5) * 7200;
}

void InitScenario() {
  // CountCalmHours carries hour 24 over into the new day's hour 0, so day one starts with no calm
  // behind it.
  World.calmHours[24] = 0;

  for (int i = 1; i <= kSourceCount; ++i) {
    const SourcePassport& p = kPassports[i - 1];
    EmissionSource& s = World.sources[i];
    s.x = p.x;
    s.y = p.y;
    s.height = p.height;
    s.diameter = p.diameter;
    s.exitSpeed = p.exitSpeed;
    s.gasTemperature = p.gasTemperature;
    for (int j = 1; j <= kIngredientCount; ++j) {
      s.gasContent[j] = p.gasContent[j - 1];
      s.emission[j] = p.emission[j - 1];
    }
  }
  for (int s = 1; s <= kStationCount; ++s) {
    World.stations[s].x = kStationPositions[s - 1][0];
    World.stations[s].y = kStationPositions[s - 1][1];
  }
  for (int j = 1; j <= kIngredientCount; ++j) {
    World.ingredients[j].name = kIngredients[j - 1].name;
    World.ingredients[j].mpc = kIngredients[j - 1].mpc;
  }

  World.clock.day = 1;
  World.clock.minute = kDayStartMinute;

  World.crew.station = 0;

  for (int l = 1; l <= kLabCount; ++l) {
    World.labs[l].task = 0;
    World.labs[l].source = 0;
  }
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].labAccepted = 0;
  World.analysisLog.clear();
  World.sampleLog.clear();

  // Points 1 and 2 stay zero: the first daily update fills them from points 3 and 4.
  WeatherSeries& w = World.weatherSeries;
  for (int k = 3; k <= kWeatherPoints; ++k) {
    w.temperature[k] = 10 + 20 * RandomReal();
    w.pressure[k] = 700 + 120 * RandomReal();
    w.windDirection[k] = 6.28 * RandomReal();
    w.windSpeed[k] = 15 * RandomReal();
    w.rain[k] = RandomReal();
  }

  // NewDay copies regime[4] into the coming night's regime[1]. An accidentEnd of kNoAccident makes
  // UpdateSources take that branch instead of continuing an accident.
  for (int i = 1; i <= kSourceCount; ++i) {
    World.sources[i].regime[4] = IsFirstTypeSource(i) ? 1 : 0;
    World.sources[i].accidentStart = kNoAccident;
    World.sources[i].accidentEnd = kNoAccident;
  }

  for (int s = 1; s <= kStationCount; ++s) {
    ControlStation& st = World.stations[s];
    st.workFrom = 0;
    // Gives 60..11580, before the first shift: a draw of 0.1 makes 1212, then -228, so that
    // station is already broken on day one.
    st.failAt = RoundToInt(11520 * RandomReal()) + 60;
    st.repairedAt = kNeverRepaired;
    // The draw is below 1, so d is never 0; the smallest, 1/32768, still gives 4 minutes.
    const Real d = 1 - RandomReal();
    st.nextFailAt = kNeverRepaired + RoundToInt(InitialStationLifetime(d));
  }
}
