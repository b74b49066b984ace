/*
 * Scores the five report items and folds them into the day's grade and the mean. The first four
 * items start from kItemMaxima and lose points for errors; the fifth adds two halves of at most 1.
 * The DayPercentAfter functions run in order, each later one taking the percentage reached so far.
 */
#include "report/grades.h"

#include <algorithm>

#include "report/item_points.h"

namespace {

// As Real, so that dividing integer counts by it keeps the fraction.
constexpr Real kPoints = kSquarePoints;

}  // namespace

// A whole point goes for "exceeded" when all the square's points are in n0, or for "normal" with
// any point in n2. "Normal" with some points in n1 and none in n2 costs just their share.
Real NightPenalty(int answer, const SquareCounts& counts) {
  if ((answer == kAnswerExceeded && counts.n0 == kSquarePoints) ||
      (answer == kAnswerNormal && counts.n2 > 0))
    return 1;
  if (answer == kAnswerNormal && counts.n1 > 0) return counts.n1 / kPoints;
  return 0;
}

Real ScoreNight(const SquareAnswers& answers, const SquareTable& truth) {
  Real s1 = kItemMaxima[1];
  for (int d = 1; d <= kSquareCount; ++d) s1 -= NightPenalty(answers[d], truth[d]);
  return s1;
}

Real ScoreWorstSquare(int worstSquareAnswer, const BadnessTable& badness) {
  Real s2 = kItemMaxima[2];
  // Answer 1 names no square, so every square's own badness is charged.
  if (worstSquareAnswer == 1) {
    for (int d = 1; d <= kSquareCount; ++d) s2 -= badness[d] > 50 ? 1 : badness[d] / kPoints;
    return s2;
  }
  // Answer 2 is square 1. A worse square costs its lead over the chosen one: a lead of 50 costs 50
  // / kPoints, 51 a whole point.
  const int chosen = worstSquareAnswer - 1;
  for (int d = 1; d <= kSquareCount; ++d) {
    const int delta = badness[d] - badness[chosen];
    if (delta > 50) {
      s2 -= 1;
    } else if (delta > 0) {
      s2 -= delta / kPoints;
    }
  }
  return s2;
}

Real ScoreWorstIngredient(int ingredient, const Concentrations& maxima) {
  Real s3 = kItemMaxima[3];
  const Real chosen = maxima[ingredient];
  for (int j = 1; j <= kIngredientCount; ++j) {
    const Real delta = maxima[j] - chosen;
    // A chosen maximum of 0 loses the whole point to any larger one, and divides by nothing.
    if (delta > chosen / 2) {
      s3 -= 1;
    } else if (delta > 0) {
      // With 0.8 chosen, a maximum of 1.0 costs 2 * 0.2 / 0.8 = 0.5. At a lead of half the chosen
      // value the cost reaches 1, where the flat charge takes over.
      s3 -= 2 * delta / chosen;
    }
  }
  return s3;
}

Real ScoreNoExceedance(const EnterpriseTally& tally) {
  const int full = kItemMaxima[4];
  if (tally.withinMpe == kSourceCount) return full;
  return tally.accident == 0 ? full - tally.exceeded : 0;
}

bool ExceedanceAnswerWrong(EnterpriseClass truth, int answer) {
  switch (truth) {
    case EnterpriseClass::kWithinMpe:
      return answer == kAnswerExceeded;
    case EnterpriseClass::kExceeded:
      return answer == kAnswerNormal;
    case EnterpriseClass::kAccident:
      break;
  }
  // An accident was neither answer: it costs the point whatever was said.
  return true;
}

Real ScoreExceedanceList(const EnterpriseAnswers& answers) {
  Real s4 = kItemMaxima[4];
  for (int k = 1; k <= kSourceCount; ++k)
    if (ExceedanceAnswerWrong(ClassifyEnterprise(k), answers[k])) s4 -= 1;
  return s4;
}

// A false alarm costs one point. A real accident given the wrong state loses all, but for two
// milder cases: one that lasts over called arisen today, and one removed today called none.
AccidentVerdict JudgeAccidentState(int truth, int answer) {
  if (answer == truth) return AccidentVerdict::kRight;
  switch (truth) {
    case kNoAccidentState:
      return AccidentVerdict::kCostsOne;
    case kAroseTodayState:
      return AccidentVerdict::kLosesAll;
    case kLastsOverDayState:
      return answer == kAroseTodayState ? AccidentVerdict::kCostsOne : AccidentVerdict::kLosesAll;
    default:
      return answer == kNoAccidentState ? AccidentVerdict::kCostsOne : AccidentVerdict::kLosesAll;
  }
}

Real ScoreAccidentStates(const EnterpriseAnswers& answers) {
  Real s4 = kItemMaxima[4];
  for (int k = 1; k <= kSourceCount; ++k) {
    switch (JudgeAccidentState(AccidentState(k), answers[k])) {
      case AccidentVerdict::kRight:
        break;
      case AccidentVerdict::kCostsOne:
        s4 -= 1;
        break;
      case AccidentVerdict::kLosesAll:
        // Later sources can only subtract from this 0, so one fatal error makes the whole item 0.
        s4 = 0;
        break;
    }
  }
  // Points taken after a fatal error still count, but the item never goes below nothing.
  return std::max<Real>(s4, 0);
}

int MostPointsOfOneClass(const SquareCounts& counts) {
  return std::max({counts.n0, counts.n1, counts.n2});
}

bool Prevails(int forecastClass, const SquareCounts& counts) {
  // Classes are 1 to 3 in answers and 0 to 2 in OfClass. In a tie each leading class prevails.
  return counts.OfClass(forecastClass - 1) == MostPointsOfOneClass(counts);
}

Real ScoreForecastHalf(int answer, const SquareCounts& counts) {
  Real half = 1;
  if (!Prevails(answer, counts))
    half -= (MostPointsOfOneClass(counts) - counts.OfClass(answer - 1)) / kPoints;
  return half;
}

Real ScoreTomorrow(Real presentHalf, Real passportHalf) {
  return std::max<Real>(presentHalf + passportHalf, 0);
}

Real DayPercentAfterTwo(Real s1, Real s2) {
  return (s1 + s2) / 12 * 100;
}

Real DayPercentAfterThree(Real s3, Real dayPercent) {
  // A running mean where the earlier items weigh 2 and this one 1: s3 of 4 counts as 80, and with
  // 75 so far gives (80 + 150) / 3 = 76.67.
  return (20 * s3 + 2 * dayPercent) / 3;
}

Real DayPercentAfterFour(Real s4, Real dayPercent) {
  return (100 * s4 / 12 + 3 * dayPercent) / 4;
}

Real DayPercentAfterFive(Real s5, Real dayPercent) {
  // The item shows 5 s5 points out of 10.
  return (10 * 5 * s5 + 4 * dayPercent) / 5;
}

Real UpdatedAverageGrade(Real average, Real dayPercent, int day) {
  // day must be at least 1, and on day 1 the old average drops out. Day 3 with 60 before and 75
  // now gives (120 + 75) / 3 = 65.
  return ((day - 1) * average + dayPercent) / day;
}
