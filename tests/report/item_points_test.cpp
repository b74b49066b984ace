#include "report/item_points.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "report/grades.h"

namespace {

Concentrations Maxima(Real first, Real second) {
  Concentrations maxima;
  maxima[1] = first;
  maxima[2] = second;
  return maxima;
}

}  // namespace

TEST(ReportItemPoints, FullPointsAreTheMaximumAsTheScoreLineShowsIt) {
  // Item 3 loses 2 delta / chosen to a slightly larger maximum: a loss under half a hundredth
  // still shows 5.00 on the screen, and the page calls it full as the screen did.
  const struct {
    int item;
    Real points;
    const char* shown;
    bool full;
  } cases[] = {
      {3, ScoreWorstIngredient(1, Maxima(1.0, 1.002)), "5.00", true},
      {3, ScoreWorstIngredient(1, Maxima(1.0, 1.003)), "4.99", false},
      {5, TomorrowShownPoints(ScoreTomorrow(1, 1)), "10.00", true},
      {5, TomorrowShownPoints(ScoreTomorrow(1, 1 - 1.0 / 50)), "9.90", false},
      {4, ScoreNoExceedance({15, 0, 0}), "12.00", true},
      {4, ScoreNoExceedance({0, 15, 0}), "-3.00", false},
      {1, 6, "6.00", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + ": " + c.shown);
    EXPECT_EQ(FormatReal(c.points, 0, kScoreDecimals), c.shown);
    EXPECT_EQ(FullPoints(c.item, c.points), c.full);
  }
}
