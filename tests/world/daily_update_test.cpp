/*
 * Checks what DailyUpdate does to the world as one day gives way to the next: times in minutes
 * fall by 1440, sources and stations move on to their next state, and the day's marks are cleared.
 * Most tests change a few fields, run the fixture's Update and compare the result with a
 * GeneratorReplay that repeats the same draws. The order of the g.Next() calls is therefore part
 * of what is tested. Where RandomSeed is compared with g.seed at the end, a draw too many or too
 * few fails the test.
 */
#include <cmath>
#include <string>

#include "tests/world/world_test_support.h"
#include "world/daily_update.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/scenario.h"

namespace {

// Halves go away from zero. The expected minutes must be rounded just as the update rounds them,
// or a test would be off by one on some seeds.
std::int32_t Round(Real v) {
  return static_cast<std::int32_t>(std::lround(v));
}

// A world whose update draws nothing but the weather's ten numbers: every source is in the
// middle of an accident that covers the whole next day, and no station has a repair.
class DailyUpdateTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (int i = 1; i <= kSourceCount; ++i) {
      EmissionSource& s = World.sources[i];
      s.regime[1] = 1;
      s.regime[2] = 1;
      s.regime[3] = 4;
      s.regime[4] = 4;
      // After the shift the accident runs from -840 to 1560, so it spans the new day up to 1440.
      s.regimeChangeAt = 600;
      s.accidentStart = 600;
      s.accidentEnd = 3000;
    }
    for (int s = 1; s <= kStationCount; ++s) {
      ControlStation& st = World.stations[s];
      st.workFrom = 0;
      st.failAt = 5000;
      st.repairedAt = kNeverRepaired;
      st.nextFailAt = kNeverRepaired + 6000;
    }
    SetPoints(World.weatherSeries.windSpeed, 3, 3, 3, 3, 3, 3);
  }

  // Runs the update from this seed; the replay stands after the weather's draws.
  GeneratorReplay Update(std::int32_t seed) {
    // The seed is set last, right before the update, so the replay starts from the same state. A
    // caller goes on from the eleventh draw.
    RandomSeed = seed;
    DailyUpdate();
    GeneratorReplay g{seed};
    g.Skip(10);
    return g;
  }
};

}  // namespace

TEST_F(DailyUpdateTest, AccidentCoveringTheWholeDayDrawsNothing) {
  GeneratorReplay g = Update(77);
  EXPECT_EQ(RandomSeed, g.seed);
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(s.regime[p], 4) << i << " period " << p;
    EXPECT_EQ(s.regimeChangeAt, 420);
    EXPECT_EQ(s.accidentStart, 600 - 1440);
    EXPECT_EQ(s.accidentEnd, 3000 - 1440);
  }
}

TEST_F(DailyUpdateTest, NewDayDrawsInOrder) {
  const struct {
    int source;
    bool accident, twoDays;
  } cases[] = {
      {3, false, false}, {3, true, false}, {3, true, true},
      {8, false, false}, {8, true, false}, {8, true, true},
  };
  for (const auto& c : cases) {
    // The fixture sets the world up once per test, so each case restores it by hand; otherwise it
    // would inherit the last case's source and times.
    SetUp();
    const bool second = c.source > 6;
    // The first seed whose draws take this branch.
    std::int32_t seed = 0;
    // The replay skips the weather, and for the second type the draw of regime[2], to reach the
    // accident draw. After an accident, four more draws (two for the level, one for the change,
    // one for the end) stand before the one that decides on two days.
    for (;; ++seed) {
      GeneratorReplay g{seed};
      g.Skip(10 + (second ? 1 : 0));
      if ((g.Next() > 0.9) != c.accident) continue;
      if (!c.accident) break;
      g.Skip(4);
      if ((g.Next() > 0.5) == c.twoDays) break;
    }
    EmissionSource& s = World.sources[c.source];
    // 1000 is not past 1140, so the source gets a new day. The 0.15 set below as the evening's
    // level must come back as regime[1].
    s.accidentEnd = 1000;  // an accident that ended yesterday
    s.regime[4] = 0.15;
    GeneratorReplay g = Update(seed);
    const std::string what = "source " + std::to_string(c.source) +
                             (c.accident ? " accident" : " normal") + (c.twoDays ? " long" : "");
    EXPECT_EQ(s.regime[1], 0.15) << what;
    EXPECT_EQ(s.regime[2], second ? 0.8 + 0.4 * g.Next() : 0.15) << what;
    g.Next();  // the accident draw
    if (c.accident) {
      // Drawn in separate statements because C++ does not fix the order in which the operands of
      // one sum are evaluated. The first draw is the one added singly: a = 0.5 and b = 0.25 give 3
      // + 0.5 + 0.5 = 4.
      const Real a = g.Next();
      const Real b = g.Next();
      EXPECT_EQ(s.regime[3], 3 + 2 * b + a) << what;
      EXPECT_EQ(s.regime[4], s.regime[3]) << what;
      EXPECT_EQ(s.regimeChangeAt, Round(720 * g.Next()) + 420) << what;
      EXPECT_EQ(s.accidentStart, s.regimeChangeAt) << what;
      const std::int32_t end = Round(1140 * g.Next()) + 1440 + (c.twoDays ? 1440 : 0);
      // This is the draw for two days. Its outcome is already known from the case, but it is made
      // after the end's own draw and must be passed over to keep the replay in step.
      g.Next();
      EXPECT_EQ(s.accidentEnd, end) << what;
    } else {
      EXPECT_EQ(s.regime[3], 0.9 + 0.2 * g.Next()) << what;
      // The first type keeps the day's level into the evening and makes no draw for it; the second
      // type draws a low one, so it uses one number more.
      EXPECT_EQ(s.regime[4], second ? 0.2 * g.Next() : s.regime[3]) << what;
      EXPECT_EQ(s.regimeChangeAt, Round(720 * g.Next()) + 420) << what;
      EXPECT_EQ(s.accidentStart, kNoAccident) << what;
      EXPECT_EQ(s.accidentEnd, kNoAccident) << what;
    }
    EXPECT_EQ(RandomSeed, g.seed) << what;
  }
}

// A change time is at most 720 + 420 = 1140, so an accident that ended at its day's change never
// passes this bound.
TEST_F(DailyUpdateTest, AccidentContinuesOnlyWhenItRanPast1140) {
  World.sources[5].accidentStart = 500;
  World.sources[5].accidentEnd = 1140;
  World.sources[6].accidentStart = 500;
  World.sources[6].accidentEnd = 1141;
  Update(123);
  const EmissionSource& ended = World.sources[5];
  EXPECT_EQ(ended.regime[1], 4) << "the night continues the evening";
  // The new day may or may not bring another accident, and either will do here: what matters is
  // that the old start of 500 is gone.
  EXPECT_TRUE(ended.accidentStart == kNoAccident || ended.accidentStart == ended.regimeChangeAt);
  const EmissionSource& runs = World.sources[6];
  EXPECT_EQ(runs.accidentStart, 500 - 1440);
  EXPECT_EQ(runs.regime[1], 4);
  EXPECT_EQ(runs.regime[2], 4);
  EXPECT_EQ(runs.regime[3], 1) << "ends today";
  EXPECT_EQ(runs.accidentEnd, runs.regimeChangeAt);
}

TEST_F(DailyUpdateTest, ShiftedEndOf1440EndsTheAccidentToday) {
  // Source 2 (first type) and source 9 (second type) end today; source 10 runs all day.
  World.sources[2].accidentEnd = 2880;
  World.sources[9].accidentEnd = 2880;
  World.sources[10].accidentEnd = 2881;
  // The sources draw in the order of their numbers: source 2 takes one number for its change,
  // source 9 two, for the evening and the change, and source 10 none.
  GeneratorReplay g = Update(31);
  const EmissionSource& first = World.sources[2];
  EXPECT_EQ(first.regime[1], 4);
  EXPECT_EQ(first.regime[2], 4);
  EXPECT_EQ(first.regime[3], 1);
  EXPECT_EQ(first.regime[4], 1);
  EXPECT_EQ(first.regimeChangeAt, Round(720 * g.Next()) + 420);
  EXPECT_EQ(first.accidentEnd, first.regimeChangeAt);
  // The start is only shifted, since this is still the old accident and not a new one.
  EXPECT_EQ(first.accidentStart, 600 - 1440);
  const EmissionSource& second = World.sources[9];
  EXPECT_EQ(second.regime[3], 1);
  EXPECT_EQ(second.regime[4], 0.2 * g.Next());
  EXPECT_EQ(second.regimeChangeAt, Round(720 * g.Next()) + 420);
  EXPECT_EQ(second.accidentEnd, second.regimeChangeAt);
  const EmissionSource& allDay = World.sources[10];
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(allDay.regime[p], 4);
  EXPECT_EQ(allDay.regimeChangeAt, 420);
  EXPECT_EQ(allDay.accidentEnd, 1441);
  EXPECT_EQ(RandomSeed, g.seed);
}

// The time left is busyUntil - 1440 but not below zero: 900 gives 0 rather than -540, and 3000
// gives 1560.
TEST_F(DailyUpdateTest, CrewLosesADayOrBecomesFree) {
  const struct {
    std::int32_t before, after;
  } cases[] = {{0, 0}, {900, 0}, {1440, 0}, {1441, 1}, {3000, 1560}};
  for (const auto& c : cases) {
    World.crew.station = 2;
    World.crew.busyUntil = c.before;
    Update(1);
    EXPECT_EQ(World.crew.busyUntil, c.after) << c.before;
  }
}

TEST_F(DailyUpdateTest, CompletedRepairStartsANewCycle) {
  ControlStation& repaired = World.stations[2];
  repaired.workFrom = -5000;
  repaired.failAt = 300;
  repaired.repairedAt = 800;
  repaired.nextFailAt = 5800;
  ControlStation& lastMinute = World.stations[3];
  lastMinute.repairedAt = 1439;
  lastMinute.nextFailAt = 1439 + 100;
  ControlStation& atMidnight = World.stations[4];
  atMidnight.repairedAt = 1440;
  atMidnight.nextFailAt = 1440 + 7000;
  // The sources draw nothing in this world, so the stations' draws follow the weather's directly,
  // station 2 before station 3.
  GeneratorReplay g = Update(555);

  // The old times shifted by a day become the new cycle: 800 - 1440 = -640 is when work resumed,
  // and 5800 - 1440 = 4360 is the next failure.
  EXPECT_EQ(repaired.workFrom, -640);
  EXPECT_EQ(repaired.failAt, 4360);
  EXPECT_EQ(repaired.repairedAt, kNeverRepaired);
  EXPECT_EQ(repaired.nextFailAt, kNeverRepaired + Round(DailyStationLifetime(g.Next())));
  EXPECT_EQ(lastMinute.workFrom, -1);
  EXPECT_EQ(lastMinute.failAt, 99);
  EXPECT_EQ(lastMinute.nextFailAt, kNeverRepaired + Round(DailyStationLifetime(g.Next())));
  // A repair due at 00:00 of the new day is not yet complete: no new cycle, no draw.
  EXPECT_EQ(atMidnight.repairedAt, 0);
  EXPECT_EQ(atMidnight.nextFailAt, 7000);
  EXPECT_TRUE(StationWorking(4, 0));
  EXPECT_EQ(RandomSeed, g.seed);
}

TEST_F(DailyUpdateTest, StationLeftBrokenStaysBrokenUntilItsHundredAndFirstUpdate) {
  ControlStation& s = World.stations[1];
  s.workFrom = 0;
  s.failAt = 500;
  s.repairedAt = kNeverRepaired;
  s.nextFailAt = kNeverRepaired + 7000;
  // Seeded once, with DailyUpdate called directly, so the generator runs on from day to day
  // instead of repeating one day's draws.
  RandomSeed = 2024;
  for (int n = 1; n <= 99; ++n) {
    DailyUpdate();
    // 16-bit times would have wrapped round after about 23 days and shown it working again.
    ASSERT_EQ(s.workFrom, -1440 * n);
    ASSERT_EQ(s.failAt, 500 - 1440 * n);
    for (const std::int32_t t : {0, 420, 800, 1200, 1439}) {
      ASSERT_FALSE(StationWorking(1, t)) << "update " << n << " minute " << t;
    }
  }
  // The hundredth update brings the never-repaired time down to 00:00 of the day.
  DailyUpdate();
  // Reaching exactly 0 after a hundred shifts means that kNeverRepaired is 100 * 1440 = 144000. It
  // is thus an ordinary time that the update lowers like the others, not a mark it leaves alone.
  EXPECT_EQ(s.repairedAt, 0);
  EXPECT_TRUE(StationWorking(1, 420));
  // The hundred-and-first starts a new cycle by itself.
  DailyUpdate();
  EXPECT_EQ(s.workFrom, -1440);
  EXPECT_EQ(s.failAt, 7000 - 1440);
  EXPECT_EQ(s.repairedAt, kNeverRepaired);
  // The sources have drawn varying amounts by now, so only the range is checked; 10800 is the
  // lifetime for a draw of 0.
  EXPECT_GE(s.nextFailAt, kNeverRepaired);
  EXPECT_LE(s.nextFailAt, kNeverRepaired + 10800);
  EXPECT_TRUE(StationWorking(1, 420));
}

TEST_F(DailyUpdateTest, ClearsTheDaysMarksAndFreesTheLabs) {
  for (int l = 1; l <= kLabCount; ++l) {
    World.labs[l].task = l;
    World.labs[l].source = 7;
    World.labs[l].backAt = 900;
  }
  World.analysisLog.assign(5, AnalysisEntry{700, 3});
  World.sampleLog.assign(13, SampleEntry{600, 4, 5});
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].labAccepted = 1;
  for (int k = 1; k <= kWeatherPoints; ++k) World.meteoReportTaken[k] = 1;
  Update(8);
  for (int l = 1; l <= kLabCount; ++l) {
    EXPECT_EQ(World.labs[l].task, 0);
    EXPECT_EQ(World.labs[l].source, 0);
    // Asked at minute 0, where a backAt of 900 left over from yesterday would still count against
    // the lab.
    EXPECT_TRUE(LabAvailable(l, 0));
  }
  EXPECT_TRUE(World.analysisLog.empty());
  EXPECT_TRUE(World.sampleLog.empty());
  for (int i = 1; i <= kSourceCount; ++i) EXPECT_EQ(World.sources[i].labAccepted, 0);
  for (int k = 1; k <= kWeatherPoints; ++k) EXPECT_EQ(World.meteoReportTaken[k], 0);
}

TEST_F(DailyUpdateTest, CalmHoursAreCountedAfterTheWeatherMoves) {
  // Tomorrow's 15:00 becomes today's, so a calm forecast for it shows in today's count.
  SetPoints(World.weatherSeries.windSpeed, 3, 3, 3, 0.1, 0.1, 0.1);
  Update(40);
  EXPECT_LT(World.weatherSeries.windSpeed[2], 0.5);
  EXPECT_EQ(World.calmHours[14], 0);
  // Counted before the shift, 15:00 would still have its wind of 3 and the count would stay 0.
  EXPECT_EQ(World.calmHours[15], 1);
}

// A higher draw gives a shorter life, and a band's edge belongs to the band of lower draws. Above
// 0.99 the life is 144000 * (1 - r), so 0.991 gives 1296; 0.99 itself already follows 1440 + 2880
// * (1 - r) and gives 1468.8.
TEST(DailyStationLifetime, Bands) {
  const struct {
    Real r, lifetime;
  } cases[] = {
      {0.999, 144}, {0.991, 1296},    {0.99, 1468.8}, {0.951, 1581.12},
      {0.95, 3600}, {0.901, 4305.6},  {0.9, 5040},    {0.801, 5752.8},
      {0.8, 6336},  {0.501, 7197.12}, {0.5, 7200},    {0.0, 10800},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DailyStationLifetime(c.r), c.lifetime, 1e-6) << "r = " << c.r;
  }
}

TEST(FirstDailyUpdate, EverySourceStartsANewDayAndEarlyFailuresShowAt0700) {
  for (std::int32_t seed = 0; seed <= 240; ++seed) {
    // There is no fixture here, so each seed has to clear the world itself before the scenario is
    // drawn.
    ResetWorldGlobals();
    RandomSeed = seed;
    InitScenario();
    std::int32_t drawnFailAt[kStationCount + 1];
    // Kept before the update, which lowers failAt by a day.
    for (int s = 1; s <= kStationCount; ++s) drawnFailAt[s] = World.stations[s].failAt;
    DailyUpdate();
    for (int i = 1; i <= kSourceCount; ++i) {
      const EmissionSource& src = World.sources[i];
      ASSERT_TRUE(src.accidentStart == kNoAccident || src.accidentStart == src.regimeChangeAt);
      ASSERT_EQ(src.regime[1], i <= 6 ? 1 : 0) << "yesterday's evening";
    }
    for (int s = 1; s <= kStationCount; ++s) {
      ASSERT_EQ(World.stations[s].workFrom, -1440);
      // A station drawn to fail at 2000 fails at 560 after the shift and still works at 420; one
      // drawn at 1860 lands on 420 and is already out.
      ASSERT_EQ(StationWorking(s, 420), drawnFailAt[s] > 420 + 1440) << seed << " station " << s;
    }
  }
}
