/*
 * Plays 200 days from each of two seeds and checks after each day's update that the weather, the
 * sources and the stations keep their ranges and agree with one another. The helpers read the
 * global World, which DailyUpdate rewrites in place. Between two updates the test takes the
 * player's part and repairs at most one broken station, so the next day starts from that change.
 * InitScenario and one DailyUpdate have to run before the first check.
 */
#include <cmath>
#include <string>

#include "tests/world/world_test_support.h"
#include "world/daily_update.h"
#include "world/dispersion.h"
#include "world/predicates.h"
#include "world/scenario.h"

namespace {

void ExpectPointsWithin(const WeatherPoints& q, Real lo, Real hi, const std::string& what) {
  for (int k = 1; k <= kWeatherPoints; ++k) {
    EXPECT_GE(q[k], lo) << what << " point " << k;
    EXPECT_LE(q[k], hi) << what << " point " << k;
  }
}

// Tells four kinds of day apart by accidentEnd and accidentStart: no accident, one that begins
// today, one that lasts all day and one that ends today. Times are minutes from today's midnight,
// so an accident of an earlier day has a negative start. The test for kNoAccident comes first,
// because the later branches read both fields as minutes.
void ExpectSourceConsistent(int i, const std::string& day) {
  const EmissionSource& s = World.sources[i];
  const std::string what = day + " source " + std::to_string(i);
  // Sources 1 to 6 keep their output in period 4, while the others drop to 0.2 or less there on a
  // normal day.
  const bool first = i <= 6;
  EXPECT_GE(s.regimeChangeAt, 420) << what;
  EXPECT_LE(s.regimeChangeAt, 1140) << what;
  for (int p = 1; p <= 4; ++p) {
    EXPECT_GE(s.regime[p], 0) << what;
    EXPECT_LE(s.regime[p], 6) << what;
  }
  if (s.accidentEnd == kNoAccident) {
    // A normal day.
    EXPECT_EQ(s.accidentStart, kNoAccident) << what;
    EXPECT_GE(s.regime[3], 0.9) << what;
    EXPECT_LE(s.regime[3], 1.1) << what;
    if (first) {
      EXPECT_EQ(s.regime[4], s.regime[3]) << what;
    } else {
      EXPECT_LE(s.regime[4], 0.2) << what;
    }
  } else if (s.accidentStart >= 0) {
    // Begins today at the change of regime, ends tomorrow or the day after.
    EXPECT_EQ(s.accidentStart, s.regimeChangeAt) << what;
    // 2580 is 1440 + 1140, tomorrow at 19:00, and 4020 is the same hour a day later. An end
    // between the two ranges, say 2700, fails.
    const bool tomorrow = s.accidentEnd >= 1440 && s.accidentEnd <= 2580;
    const bool dayAfter = s.accidentEnd >= 2880 && s.accidentEnd <= 4020;
    EXPECT_TRUE(tomorrow || dayAfter) << what << " ends " << s.accidentEnd;
    EXPECT_GE(s.regime[3], 3) << what;
    EXPECT_EQ(s.regime[4], s.regime[3]) << what;
  } else if (s.accidentEnd > 1440) {
    // Runs through the whole day.
    EXPECT_LE(s.accidentEnd, 2580) << what;
    // -1020, which is 07:00 yesterday, the earliest hour a change of regime can have.
    EXPECT_GE(s.accidentStart, -1440 + 420) << what;
    EXPECT_EQ(s.regimeChangeAt, 420) << what;
    EXPECT_GE(s.regime[1], 3) << what;
    for (int p = 2; p <= 4; ++p) EXPECT_EQ(s.regime[p], s.regime[1]) << what;
  } else {
    // Ends today at the change of regime.
    EXPECT_EQ(s.accidentEnd, s.regimeChangeAt) << what;
    EXPECT_GE(s.accidentStart, -2880 + 420) << what;
    EXPECT_GE(s.regime[1], 3) << what;
    EXPECT_EQ(s.regime[2], s.regime[1]) << what;
    // The period after the accident is exactly 1, without the spread of 0.9 to 1.1 that a normal
    // day has.
    EXPECT_EQ(s.regime[3], 1) << what;
  }
}

void ExpectStationConsistent(int n, const std::string& day) {
  const ControlStation& s = World.stations[n];
  const std::string what = day + " station " + std::to_string(n);
  EXPECT_LE(s.workFrom, s.failAt) << what;
  // A cycle lasts at most 100 days plus one lifetime, so the times stay small.
  EXPECT_GE(s.workFrom, -101 * 1440) << what;
  EXPECT_LE(s.failAt, 10800 + 1440) << what;
  EXPECT_GE(s.repairedAt, 0) << what;
  EXPECT_LE(s.repairedAt, kNeverRepaired) << what;
  // The lifetime after a repair is checked as a difference, since an unrepaired station has
  // kNeverRepaired plus a lifetime here.
  EXPECT_GE(s.nextFailAt - s.repairedAt, 0) << what;
  EXPECT_LE(s.nextFailAt - s.repairedAt, 10800) << what;
}

}  // namespace

TEST(LongRun, TwoHundredDaysKeepTheWorldConsistent) {
  for (const std::int32_t seed : {3, 150}) {
    ResetWorldGlobals();
    RandomSeed = seed;
    InitScenario();
    // InitScenario leaves weather points 1 and 2 at 0, below the bounds checked in the loop. This
    // update fills them before day 1 is checked.
    DailyUpdate();
    int accidents = 0, repairs = 0;
    for (int day = 1; day <= 200; ++day) {
      const std::string what = "seed " + std::to_string(seed) + " day " + std::to_string(day);
      ExpectPointsWithin(World.weatherSeries.temperature, 10, 30, what);
      ExpectPointsWithin(World.weatherSeries.pressure, 700, 820, what);
      ExpectPointsWithin(World.weatherSeries.windDirection, 0, 6.28, what);
      ExpectPointsWithin(World.weatherSeries.windSpeed, 0.01, 15, what);
      const WeatherPoints& rain = World.weatherSeries.rain;
      // Rain points 1 and 2 are the start and end of today's rain in minutes, while points 4 to 6
      // are shares of at most 1.
      EXPECT_GE(rain[1], 0) << what;
      EXPECT_LE(rain[1], rain[2]) << what;
      EXPECT_LE(rain[2], 1440) << what;
      for (int k = 4; k <= 6; ++k) EXPECT_LE(rain[k], 1) << what;
      for (std::size_t h = 1; h <= 24; ++h) {
        EXPECT_TRUE(World.calmHours[h] == 0 || World.calmHours[h] == World.calmHours[h - 1] + 1)
            << what << " hour " << h;
      }
      EXPECT_GE(RandomSeed, 0);
      EXPECT_LT(RandomSeed, 32768);
      for (int i = 1; i <= kSourceCount; ++i) {
        ExpectSourceConsistent(i, what);
        // An accident is counted once, on the day it begins: later its start is negative, while
        // regimeChangeAt is at least 420.
        if (World.sources[i].accidentStart == World.sources[i].regimeChangeAt) ++accidents;
      }
      for (int s = 1; s <= kStationCount; ++s) ExpectStationConsistent(s, what);

      // The truth stays finite and non-negative over the day.
      for (const std::int32_t t : {420, 780, 1141}) {
        // Minute 420 falls in regime period 1, 780 in period 2 or 3 and 1141 in period 4, so the
        // sources are sampled under different regimes.
        for (const Real x : {5.0, 15.0, 25.0}) {
          const Concentrations c = ConcentrationAt(x, 10, t);
          for (int j = 1; j <= kIngredientCount; ++j) {
            EXPECT_TRUE(std::isfinite(c[j]) && c[j] >= 0) << what;
          }
        }
      }

      // The crew repairs the first station it finds broken at 07:00, done by 10:00.
      if (CrewFree(420)) {
        for (int s = 1; s <= kStationCount; ++s) {
          if (StationWorking(s, 420)) continue;
          World.stations[s].repairedAt = 600;
          World.stations[s].nextFailAt = 600 + 4000;
          // The station has to be set along with busyUntil: a crew without a station counts as
          // free whatever busyUntil says.
          World.crew.station = s;
          World.crew.busyUntil = 600;
          ++repairs;
          break;
        }
      }
      DailyUpdate();
    }
    // About one accident in ten new days, and the stations do break.
    EXPECT_GT(accidents, 100) << seed;
    EXPECT_LT(accidents, 500) << seed;
    EXPECT_GT(repairs, 10) << seed;
  }
}
