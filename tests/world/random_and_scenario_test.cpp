/*
 * Pins down the random generator, the world that InitScenario builds from it, and the predicates
 * that ask whether a station, lab or crew is available at a given minute. GeneratorReplay computes
 * the same draws by hand from the same seed, so a draw added, dropped or moved in InitScenario
 * makes the comparison fail. The predicate tests write fields of World directly and probe the
 * minutes on both sides of a boundary.
 */
#include <cmath>
#include <set>

#include "tests/world/world_test_support.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/scenario.h"

using RandomAndScenario = WorldTest;

TEST_F(RandomAndScenario, FirstDrawFromSeedZero) {
  RandomSeed = 0;
  // Division by 32768, a power of two, is exact in floating point, so equality can be asked for.
  // From seed 0 the step yields the increment 6925 alone, and the next seed is 27166.
  EXPECT_EQ(RandomReal(), 6925.0 / 32768.0);
  EXPECT_EQ(RandomSeed, 6925);
  EXPECT_EQ(RandomReal(), ((6925 * 13077 + 6925) % 32768) / 32768.0);
}

TEST_F(RandomAndScenario, GeneratorHasFullPeriodWithinRange) {
  RandomSeed = 240;  // the largest seed the clock can give
  std::set<std::int32_t> seen;
  for (int i = 0; i < 32768; ++i) {
    const Real r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    seen.insert(RandomSeed);
  }
  EXPECT_EQ(seen.size(), 32768u);
  // 32768 different seeds and a return to the first one mean a single cycle through all the
  // values, so no seed leads into a shorter loop.
  EXPECT_EQ(RandomSeed, 240);
}

// The cases sit on both sides of each band's edge. The lifetime jumps at 0.01, 0.05, 0.1 and 0.2,
// for instance from about 1426 to 1728 minutes at 0.01, but runs on without a jump at 0.5. Inside
// a band it is linear: 1728 + 0.0399 * 28800 = 2877.12.
TEST_F(RandomAndScenario, InitialLifetimeBands) {
  const struct {
    Real d, lifetime;
  } cases[] = {
      {0.0, 0},     {0.0099, 1425.6},   {0.01, 1728}, {0.0499, 2877.12},
      {0.05, 3600}, {0.0999, 4318.56},  {0.1, 5040},  {0.1999, 5759.28},
      {0.2, 6336},  {0.4999, 7199.712}, {0.5, 7200},  {1.0, 10800},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(InitialStationLifetime(c.d), c.lifetime, 1e-9) << "d = " << c.d;
  }
}

TEST_F(RandomAndScenario, FixedCityData) {
  RandomSeed = 5;
  InitScenario();
  EXPECT_EQ(World.ingredients[1].name, "ОКСИД СЕРЫ");
  // Names are filled up with spaces to ten characters, and the blanks are part of the value
  // compared.
  EXPECT_EQ(World.ingredients[5].name, "АММИАК    ");
  EXPECT_EQ(World.ingredients[2].mpc, 0.085);
  EXPECT_EQ(World.sources[9].emission[4], 224);
  EXPECT_EQ(World.sources[14].gasContent[5], 75.6);
  EXPECT_EQ(World.sources[11].height, 30);
  EXPECT_EQ(World.stations[4].x, 26);
  EXPECT_EQ(World.stations[2].y, 17);
  EXPECT_EQ(World.clock.day, 1);
  EXPECT_EQ(World.clock.minute, 420);
  for (int i = 1; i <= kSourceCount; ++i) {
    EXPECT_EQ(World.sources[i].regime[4], i <= 6 ? 1 : 0) << i;
    EXPECT_EQ(World.sources[i].accidentStart, kNoAccident);
    EXPECT_EQ(World.sources[i].accidentEnd, kNoAccident);
  }
}

TEST_F(RandomAndScenario, DrawsWeatherPointsThenStationsInOrder) {
  for (const std::int32_t seed : {0, 17, 240}) {
    ResetWorldGlobals();
    RandomSeed = seed;
    InitScenario();
    // The replay starts from the seed given to InitScenario and has to call Next in the same
    // order, five draws for a weather point and two for a station.
    GeneratorReplay g{seed};
    const WeatherSeries& w = World.weatherSeries;
    for (int k = 3; k <= 6; ++k) {
      EXPECT_EQ(w.temperature[k], 10 + 20 * g.Next()) << k;
      EXPECT_EQ(w.pressure[k], 700 + 120 * g.Next()) << k;
      EXPECT_EQ(w.windDirection[k], 6.28 * g.Next()) << k;
      EXPECT_EQ(w.windSpeed[k], 15 * g.Next()) << k;
      EXPECT_EQ(w.rain[k], g.Next()) << k;
    }
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(w.temperature[k], 0);
      EXPECT_EQ(w.rain[k], 0);
    }
    for (int s = 1; s <= kStationCount; ++s) {
      const ControlStation& st = World.stations[s];
      // The first failure falls between minute 60 and minute 11580. A draw of 0.5 gives 5760 + 60
      // = 5820.
      const std::int32_t failAt = static_cast<std::int32_t>(std::lround(11520 * g.Next())) + 60;
      // A draw is below 1 and may be 0, so d lies above 0 and may reach 1, the top of the lifetime
      // table.
      const Real d = 1 - g.Next();
      EXPECT_EQ(st.workFrom, 0);
      EXPECT_EQ(st.failAt, failAt) << s;
      EXPECT_EQ(st.repairedAt, kNeverRepaired);
      EXPECT_EQ(st.nextFailAt, kNeverRepaired + std::lround(InitialStationLifetime(d))) << s;
    }
    EXPECT_EQ(RandomSeed, g.seed) << "28 draws in all";
  }
}

using Predicates = WorldTest;

// A station works from workFrom up to but not including failAt, and again from the minute
// repairedAt itself.
TEST_F(Predicates, StationWorkingBoundaries) {
  ControlStation& s = World.stations[2];
  s.workFrom = -100;
  s.failAt = 600;
  s.repairedAt = kNeverRepaired;
  EXPECT_FALSE(StationWorking(2, -101));
  EXPECT_TRUE(StationWorking(2, -100));
  EXPECT_TRUE(StationWorking(2, 599));
  EXPECT_FALSE(StationWorking(2, 600));
  EXPECT_FALSE(StationWorking(2, 1439));
  s.repairedAt = 900;
  EXPECT_FALSE(StationWorking(2, 899));
  EXPECT_TRUE(StationWorking(2, 900));
  EXPECT_TRUE(StationWorking(2, 1439));
  EXPECT_TRUE(StationWorking(2, 5000)) << "a repair lasts";
}

// Period 1 runs to 420 inclusive, period 2 to the change, period 3 to 1140 and period 4 after
// that. A change at 420 leaves period 2 empty, and one at 1140 leaves period 3 empty.
TEST_F(Predicates, RegimePeriodBoundaries) {
  const struct {
    std::int32_t changeAt, t;
    int period;
  } cases[] = {
      {700, 0, 1},     {700, 420, 1},   {700, 421, 2},  {700, 700, 2},
      {700, 701, 3},   {700, 1140, 3},  {700, 1141, 4}, {700, 1439, 4},
      {1140, 1140, 2}, {1140, 1141, 4}, {420, 420, 1},  {420, 421, 3},
  };
  for (const auto& c : cases) {
    World.sources[7].regimeChangeAt = c.changeAt;
    EXPECT_EQ(RegimePeriod(7, c.t), c.period) << "change " << c.changeAt << " t " << c.t;
  }
}

TEST_F(Predicates, LabAvailableOnlyStrictlyAfterBackAt) {
  MobileLab& lab = World.labs[2];
  lab.backAt = 800;
  EXPECT_TRUE(LabAvailable(2, 0)) << "no task";
  lab.task = 2;
  EXPECT_FALSE(LabAvailable(2, 799));
  EXPECT_FALSE(LabAvailable(2, 800));
  EXPECT_TRUE(LabAvailable(2, 801));
  // A second kind of task keeps the lab away under the same rule, and lab 1, which has no task, is
  // not affected by lab 2.
  lab.task = 1;
  EXPECT_FALSE(LabAvailable(2, 800));
  EXPECT_TRUE(LabAvailable(1, 0));
}

TEST_F(Predicates, CrewFreeWhenNeverSentOrStrictlyAfterItsJob) {
  World.crew.busyUntil = 900;
  EXPECT_TRUE(CrewFree(500)) << "never sent";
  World.crew.station = 3;
  EXPECT_FALSE(CrewFree(900));
  EXPECT_TRUE(CrewFree(901));
  // An end at minute 0 still counts as busy in that minute, so 0 is not read as a sign for no job.
  World.crew.busyUntil = 0;
  EXPECT_FALSE(CrewFree(0));
  EXPECT_TRUE(CrewFree(1));
}
