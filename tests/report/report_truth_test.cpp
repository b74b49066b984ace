/*
 * Checks the scans and classifications that supply the true answers the report is marked against.
 * The fixture makes one source fill the whole city evenly, so switching its four regime
 * multipliers on and off shows which regime a scan used. The scans read the shared World and leave
 * their weather in it, while the regimes must come out unchanged. The later tests cover the
 * drawing of a square and the judging of enterprises by their regimes and accident times.
 */
#include "report/report_truth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "report/enterprise_state.h"
#include "tests/report/report_test_support.h"
#include "tests/support/harness.h"
#include "world/random_real.h"

namespace {

class ReportTruthTest : public ::testing::Test {
 protected:
  // Runs after the harness member is built, and anew for each test, so changes to the world do not
  // carry over.
  void SetUp() override {
    Harness::StartDayOne(3);
    StillAirEverywhere();
    OnlySourceOneEmits(3);  // above two MPC wherever the source runs at multiplier 1
  }
  Harness h;
};

}  // namespace

TEST_F(ReportTruthTest, TheNightIsJudgedAtHalfPastSixAtTheNightRegime) {
  // Only the night regime runs, so finding all 50 points above two MPC proves that the scan used
  // it. The reverse setting below must find none.
  SetRegimes(1, 1, 0, 0, 0);
  const SquareTable night = ScanNight();
  for (int d = 1; d <= kSquareCount; ++d) EXPECT_EQ(night[d], (SquareCounts{0, 0, 50}));
  SetRegimes(1, 0, 1, 1, 1);
  EXPECT_EQ(ScanNight()[1], (SquareCounts{50, 0, 0}));
  World.weatherSeries.windSpeed[1] = 0.2;  // point 1 is the weather of 06:30
  ScanNight();
  EXPECT_EQ(World.weather.windSpeed, 0.2);
}

TEST_F(ReportTruthTest, TheDayTakesTheMorningRegimeUntilTheChangeMinuteAndTheEveningAfter) {
  // With only the morning regime on, each scan before or at the change adds 250 and each later one
  // adds 0. The badness therefore counts the morning scans among 480, 780 and 1080.
  SetRegimes(1, 0, 1, 0, 0);
  const struct {
    int changeAt;
    int badness;
  } cases[] = {
      {420, 0},     // evening all day: regime 3 at 08:00, 13:00 and 18:00
      {480, 250},   // 08:00 is still morning
      {779, 250},   // 13:00 is past the change
      {780, 500},   // 13:00 is the change minute itself
      {1080, 750},  // all three scans in the morning
  };
  for (const auto& c : cases) {
    World.sources[1].regimeChangeAt = c.changeAt;
    const BadnessTable badness = ScanDaytimeBadness();
    for (int d = 1; d <= kSquareCount; ++d) EXPECT_EQ(badness[d], c.badness) << c.changeAt;
  }
  World.sources[1].regimeChangeAt = 780;
  EXPECT_EQ(DaytimeSourceMode(780)[1], 2);
  EXPECT_EQ(DaytimeSourceMode(781)[1], 3);
}

TEST_F(ReportTruthTest, MaximaOverTheThreeDaytimeScans) {
  World.sources[1].regimeChangeAt = 780;
  // The scans at 08:00 and 13:00 run at 2 and the one at 18:00 at 0.5, giving 6 and 1.5 times the
  // MPC, so the maximum comes from the morning. The second setting gives 1.5 and 12, so there it
  // comes from the evening.
  SetRegimes(1, 0, 2, 0.5, 0);
  const Concentrations maxima = ScanDaytimeMaxima(DaySquareOrigin(4));
  EXPECT_NEAR(maxima[1], 6 * World.ingredients[1].mpc, 0.01 * maxima[1]);
  SetRegimes(1, 0, 0.5, 4, 0);
  EXPECT_NEAR(ScanDaytimeMaxima(DaySquareOrigin(4))[1], 12 * World.ingredients[1].mpc,
              0.01 * 12 * World.ingredients[1].mpc);
}

TEST_F(ReportTruthTest, TomorrowWithPresentEmissionsTakesTheEveningRegime) {
  SetRegimes(1, 0, 0, 1, 0);
  EXPECT_EQ(ScanTomorrowPresent(DaySquareOrigin(2)), (SquareCounts{0, 0, 50}));
  SetRegimes(1, 1, 1, 0, 1);
  EXPECT_EQ(ScanTomorrowPresent(DaySquareOrigin(2)), (SquareCounts{50, 0, 0}));
}

TEST_F(ReportTruthTest, TomorrowWithPassportEmissionsRunsEverySourceAtOneAndPutsTheRegimesBack) {
  // The result must be the same for any night multiplier. Zero matters most, since a regime scaled
  // to one could not be scaled back from it.
  const struct { Real night; } cases[] = {{0}, {0.4}, {5}};
  for (const auto& c : cases) {
    SetRegimes(1, c.night, 0, 0, 0);
    // Different values for the sources would reveal a multiplier put back in the wrong place.
    for (int i = 2; i <= kSourceCount; ++i) World.sources[i].regime[1] = 0.1 * i;
    const WorldState before = World;
    EXPECT_EQ(ScanTomorrowPassport(DaySquareOrigin(5)), (SquareCounts{0, 0, 50})) << c.night;
    World.weather = before.weather;
    EXPECT_EQ(World, before) << "every first regime multiplier is back";
  }
}

TEST_F(ReportTruthTest, ACityCalledNormalGetsASquareDrawnAndNoOtherAnswerDraws) {
  for (int b = 2; b <= 7; ++b) {
    RandomSeed = 100;
    EXPECT_EQ(ExaminedSquare(b), b);
    EXPECT_EQ(RandomSeed, 100) << "no draw for a named square";
  }
  // The bands of the draw: r below 0.17, 0.33, 0.5, 0.66, 0.83 and the rest.
  const struct {
    Real r;
    int square;
  } cases[] = {{0, 2},   {0.169, 2},  {0.17, 3}, {0.3299, 3}, {0.33, 4}, {0.4999, 4},
               {0.5, 5}, {0.6599, 5}, {0.66, 6}, {0.8299, 6}, {0.83, 7}, {0.9999, 7}};
  for (const auto& c : cases) {
    // The seed whose draw is the first value at or above r.
    const auto next = static_cast<std::int32_t>(std::ceil(c.r * 32768));
    // The search always ends: the multiplier is odd, so the step maps the 32768 seeds one to one.
    // For r = 0.17 the target is 5571, just inside the second band.
    std::int32_t seed = 0;
    while ((seed * 13077 + 6925) % 32768 != next) ++seed;
    RandomSeed = seed;
    EXPECT_EQ(ExaminedSquare(1), c.square) << "r " << c.r;
    EXPECT_EQ(RandomSeed, next) << "one draw";
  }
}

TEST_F(ReportTruthTest, EnterpriseClassesByPeakRegime) {
  // The largest of the four regimes decides: up to 1 is within the MPE, above 1 up to and
  // including 2 is exceeded, and above 2 is an accident.
  const struct {
    Real r1, r2, r3, r4;
    EnterpriseClass expected;
  } cases[] = {
      {1, 1, 1, 1, EnterpriseClass::kWithinMpe},   {0, 0, 0, 0, EnterpriseClass::kWithinMpe},
      {1, 1.01, 1, 1, EnterpriseClass::kExceeded}, {0, 0, 0, 2, EnterpriseClass::kExceeded},
      {2.01, 0, 0, 0, EnterpriseClass::kAccident}, {0, 0, 6, 0.1, EnterpriseClass::kAccident},
  };
  for (const auto& c : cases) {
    SetRegimes(4, c.r1, c.r2, c.r3, c.r4);
    EXPECT_EQ(ClassifyEnterprise(4), c.expected)
        << c.r1 << " " << c.r2 << " " << c.r3 << " " << c.r4;
  }
  // Three of the 15 enterprises are then changed: 2 and 9 peak at 1.5 and 1.2, and 3 at 4, which
  // leaves 12 within the MPE.
  for (int k = 1; k <= kSourceCount; ++k) SetRegimes(k, 1, 1, 1, 0.1);
  SetRegimes(2, 1, 1.5, 1, 1);
  SetRegimes(3, 1, 1, 4, 4);
  SetRegimes(9, 1, 1, 1, 1.2);
  EXPECT_EQ(CountEnterprises(), (EnterpriseTally{12, 2, 1}));
}

TEST_F(ReportTruthTest, AccidentStatesFromTheAccidentTimes) {
  // Times are minutes from today's midnight, so a negative start is an earlier day: -840 is 10:00
  // yesterday. A start of 0 or later means today, even if the accident also ends today. For
  // earlier starts an end at 1440 still counts as removed today, and 1441 as lasting.
  const struct {
    std::int32_t start, end;
    int state;
  } cases[] = {
      {kNoAccident, kNoAccident, kNoAccidentState},
      {-5000, kNoAccident, kNoAccidentState},  // the end decides first
      {600, 2500, kAroseTodayState},
      {0, 700, kAroseTodayState},
      {-840, 1441, kLastsOverDayState},
      {-840, 1440, kRemovedTodayState},
      {-2280, 900, kRemovedTodayState},
  };
  for (const auto& c : cases) {
    World.sources[7].accidentStart = c.start;
    World.sources[7].accidentEnd = c.end;
    EXPECT_EQ(AccidentState(7), c.state) << c.start << " " << c.end;
  }
}
