/*
 * Checks how a square of fifty sample points is judged: a point gets a class from its
 * concentrations against the limits, a scan counts the points by class or raises maxima, and a
 * watcher is told of the progress. The fixture starts day one of a fixed seed with still air; a
 * test then changes the shared World and calls the scan directly. The world has to be set up
 * before the scan, whose result depends on it.
 */
#include "report/square_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/report_truth.h"
#include "tests/report/report_test_support.h"
#include "tests/support/harness.h"

namespace {

class SquareScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::StartDayOne(3);
    StillAirEverywhere();
  }
  // Built before SetUp runs, so the data folder is named and the terminal attached by the time
  // StartDayOne draws the scenario and shows the map.
  Harness h;
};

// The next representable Real over the limit, the smallest excess there is: a comparison that is
// not strict, or has a tolerance, gives itself away.
Real Above(Real limit) {
  return std::nextafter(limit, std::numeric_limits<Real>::infinity());
}

}  // namespace

TEST_F(SquareScanTest, PointClassesAreStrictAtOneAndTwoMpc) {
  for (int j = 1; j <= kIngredientCount; ++j) {
    const Real mpc = World.ingredients[j].mpc;
    const struct {
      Real value;
      int pointClass;
    } cases[] = {{0, kNormalPoint},
                 {mpc, kNormalPoint},
                 {Above(mpc), kAboveMpc},
                 {2 * mpc, kAboveMpc},
                 {Above(2 * mpc), kAboveTwiceMpc}};
    for (const auto& c : cases) {
      Concentrations concentrations;
      concentrations[j] = c.value;
      EXPECT_EQ(ClassifyPoint(concentrations), c.pointClass)
          << "ingredient " << j << " at " << c.value;
    }
  }
  Concentrations mixed;
  mixed[1] = Above(World.ingredients[1].mpc);
  mixed[5] = Above(2 * World.ingredients[5].mpc);
  EXPECT_EQ(ClassifyPoint(mixed), kAboveTwiceMpc) << "the worst ingredient decides";
}

TEST_F(SquareScanTest, AnEvenFieldPutsAllFiftyPointsInOneClass) {
  SetRegimes(1, 1, 1, 1, 1);
  const struct {
    Real level;
    SquareCounts counts;
  } cases[] = {{0.9, {50, 0, 0}}, {1.5, {0, 50, 0}}, {3, {0, 0, 50}}};
  for (const auto& c : cases) {
    OnlySourceOneEmits(c.level);
    for (int d = 1; d <= kSquareCount; ++d) {
      EXPECT_EQ(ScanSquare(DaySquareOrigin(d), AllSourcesAt(1), NoWatcher()), c.counts)
          << "level " << c.level << ", square " << d;
    }
    EXPECT_EQ(ScanBadness(c.counts), c.counts.n1 + 5 * c.counts.n2);
  }
}

TEST_F(SquareScanTest, TheModeNamesTheRegimeEachSourceIsTakenAt) {
  OnlySourceOneEmits(1.5);
  // The last four values belong to modes 1 to 4: 1.5 times 0, 1, 2 and 0.5 gives 0, 1.5, 3 and
  // 0.75 times the limit, hence normal, above, above twice and normal again.
  SetRegimes(1, 0, 1, 2, 0.5);
  const SquareOrigin a = DaySquareOrigin(1);
  EXPECT_EQ(ScanSquare(a, AllSourcesAt(1), NoWatcher()), (SquareCounts{50, 0, 0}));
  EXPECT_EQ(ScanSquare(a, AllSourcesAt(2), NoWatcher()), (SquareCounts{0, 50, 0}));
  EXPECT_EQ(ScanSquare(a, AllSourcesAt(3), NoWatcher()), (SquareCounts{0, 0, 50}));
  EXPECT_EQ(ScanSquare(a, AllSourcesAt(4), NoWatcher()), (SquareCounts{50, 0, 0}));
}

TEST_F(SquareScanTest, APatchAtTheCornerCoversTheSamplePointsWithinItsRadius) {
  // A fresh calm: a 1000 m patch whose centre drifts 5 H = 150 m (one unit) east of the source.
  World.weather = WeatherState{20, 760, 0, 0.1, 0, 0};
  OnlySourceOneEmits(1);
  // Strong enough that a point inside the patch is above twice the limit, so the middle count
  // stays 0. The covered points are 6 + 6 + 5 + 2 = 19, which leaves 31 of 50.
  World.sources[1].emission[1] = 1e6;
  World.sources[1].x = 0;
  World.sources[1].y = 0;
  World.sources[1].height = 30;
  SetRegimes(1, 1, 1, 1, 1);
  // Square A's points (X, Y) with (X - 1)^2 + Y^2 < (1000 / 150)^2: X 1 and 3 up to Y 6, X 5 up
  // to Y 5, X 7 up to Y 2.
  EXPECT_EQ(ScanSquare(DaySquareOrigin(1), AllSourcesAt(1), NoWatcher()),
            (SquareCounts{31, 0, 19}));
  // Square B begins at X 11: its nearest point has 10^2 + 1^2 = 101, past the patch's 44.4.
  EXPECT_EQ(ScanSquare(DaySquareOrigin(2), AllSourcesAt(1), NoWatcher()), (SquareCounts{50, 0, 0}));
}

TEST_F(SquareScanTest, SquaresAndTheirSamplePoints) {
  const struct {
    int square;
    char letter;
    // The first number of an origin is Y and the second X: square B starts at X 11, Y 1. At night
    // B and E start one unit further, at 12.
    SquareOrigin day, night;
  } cases[] = {{1, 'A', {1, 1}, {1, 1}},     {2, 'B', {1, 11}, {1, 12}},
               {3, 'C', {1, 21}, {1, 21}},   {4, 'D', {11, 1}, {11, 1}},
               {5, 'E', {11, 11}, {11, 12}}, {6, 'F', {11, 21}, {11, 21}}};
  for (const auto& c : cases) {
    EXPECT_EQ(SquareLetter(c.square), c.letter);
    EXPECT_EQ(DaySquareOrigin(c.square), c.day) << c.letter;
    EXPECT_EQ(NightSquareOrigin(c.square), c.night) << c.letter;
  }
}

TEST(DaySquares, EveryMapPointLiesInExactlyTheSquareOfItsTenByTenUnits) {
  const struct {
    int x, y, square;
  } corners[] = {{1, 1, 1},  {10, 10, 1}, {11, 1, 2},  {20, 10, 2}, {21, 1, 3},  {30, 10, 3},
                 {1, 11, 4}, {10, 20, 4}, {11, 11, 5}, {20, 20, 5}, {21, 11, 6}, {30, 20, 6}};
  for (const auto& c : corners) {
    for (int d = 1; d <= kSquareCount; ++d)
      EXPECT_EQ(InDaySquare(d, c.x, c.y), d == c.square) << c.x << ", " << c.y << " in " << d;
  }
  for (int x = 1; x <= 30; ++x) {
    for (int y = 1; y <= 20; ++y) {
      // Exactly one holder shows both that the point is not left out and that no two squares
      // overlap there.
      int holders = 0;
      for (int d = 1; d <= kSquareCount; ++d) holders += InDaySquare(d, x, y) ? 1 : 0;
      EXPECT_EQ(holders, 1) << x << ", " << y;
    }
  }
  EXPECT_FALSE(InDaySquare(1, 0, 1));
  EXPECT_FALSE(InDaySquare(6, 31, 20));
}

TEST_F(SquareScanTest, MaximaAreRaisedNeverLowered) {
  SetRegimes(1, 1, 1, 1, 1);
  OnlySourceOneEmits(1.5);
  Concentrations maxima;
  // Higher than anything the scan finds for ingredient 2, so it must survive; ingredient 3 starts
  // at 0 and must not gain anything from source one.
  maxima[2] = 7;
  ScanSquareMaxima(DaySquareOrigin(3), AllSourcesAt(1), maxima, NoWatcher());
  EXPECT_NEAR(maxima[1], 1.5 * World.ingredients[1].mpc, 0.01 * World.ingredients[1].mpc);
  EXPECT_EQ(maxima[2], 7);
  EXPECT_EQ(maxima[3], 0);
}

TEST_F(SquareScanTest, TheWatcherSeesEveryPointAndRow) {
  struct Tally : ScanWatcher {
    int points = 0, rows = 0, lastColumn = 0, done = 0;
    void PointCounted(int column) override {
      ++points;
      lastColumn = column;
    }
    void RowCounted() override { ++rows; }
    void ScanDone(const SquareCounts&) override { ++done; }
  } tally;
  ScanSquare(DaySquareOrigin(1), AllSourcesAt(1), tally);
  EXPECT_EQ(tally.points, 50);
  EXPECT_EQ(tally.rows, 10);
  EXPECT_EQ(tally.lastColumn, 10);
  EXPECT_EQ(tally.done, 1);
}
