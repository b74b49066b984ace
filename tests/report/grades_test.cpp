#include "report/grades.h"

#include <gtest/gtest.h>

#include "tests/report/report_test_support.h"
#include "tests/support/harness.h"

namespace {

SquareCounts Counts(int n0, int n1, int n2) {
  return SquareCounts{n0, n1, n2};
}

template <typename Table, typename... Values>
Table TableOf(Values... values) {
  Table table;
  int i = 1;
  ((table[i++] = values), ...);
  return table;
}

}  // namespace

TEST(ReportGrades, NightPenalties) {
  const struct {
    int answer;
    SquareCounts counts;
    Real penalty;
  } cases[] = {
      {kAnswerExceeded, Counts(50, 0, 0), 1},  // exceeded where every point was normal
      {kAnswerExceeded, Counts(49, 1, 0), 0},  // one point above is enough
      {kAnswerExceeded, Counts(0, 0, 50), 0},
      {kAnswerNormal, Counts(50, 0, 0), 0},
      {kAnswerNormal, Counts(40, 10, 0), 0.2},  // the share of points above one MPC
      {kAnswerNormal, Counts(0, 50, 0), 1},
      {kAnswerNormal, Counts(39, 10, 1), 1},  // one point above two MPC costs the whole point
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(NightPenalty(c.answer, c.counts), c.penalty)
        << c.answer << " " << c.counts.n0 << "/" << c.counts.n1 << "/" << c.counts.n2;
  }
  SquareTable truth;
  for (int d = 1; d <= kSquareCount; ++d) truth[d] = Counts(40, 10, 0);
  const SquareAnswers allNormal = TableOf<SquareAnswers>(2, 2, 2, 2, 2, 2);
  const SquareAnswers allExceeded = TableOf<SquareAnswers>(1, 1, 1, 1, 1, 1);
  EXPECT_DOUBLE_EQ(ScoreNight(allNormal, truth), 6 - 6 * 0.2);
  EXPECT_DOUBLE_EQ(ScoreNight(allExceeded, truth), 6);
  for (int d = 1; d <= kSquareCount; ++d) truth[d] = Counts(50, 0, 0);
  EXPECT_DOUBLE_EQ(ScoreNight(allExceeded, truth), 0);
}

TEST(ReportGrades, WorstSquare) {
  const struct {
    int answer;
    BadnessTable badness;
    Real score;
  } cases[] = {
      {1, TableOf<BadnessTable>(0, 0, 0, 0, 0, 0), 6},  // a clean city called normal
      {1, TableOf<BadnessTable>(25, 0, 50, 51, 0, 0), 6 - 0.5 - 1 - 1},
      {4, TableOf<BadnessTable>(10, 20, 90, 30, 90, 0), 6},  // a tie for the worst
      {2, TableOf<BadnessTable>(10, 30, 60, 61, 0, 10), 6 - 0.4 - 1 - 1},
      {7, TableOf<BadnessTable>(0, 0, 0, 0, 0, 0), 6},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ScoreWorstSquare(c.answer, c.badness), c.score);
}

TEST(ReportGrades, WorstIngredientComparesAbsoluteMaxima) {
  const auto maxima = TableOf<Concentrations>(1.0, 2.0, 1.4, 0.0, 1.5);
  const struct {
    int ingredient;
    Real score;
  } cases[] = {
      {2, 5},                  // the largest maximum
      {1, 5 - 1 - 0.8 - 1},    // 2.0 is more than half above 1.0; 1.4 and 1.5 cost 2 delta
      {5, 5 - 2 * 0.5 / 1.5},  // 2.0 exceeds 1.5 by a third of it
      {4, 5 - 4},              // a maximum of 0 loses a point to every larger one
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ScoreWorstIngredient(c.ingredient, maxima), c.score) << c.ingredient;
}

TEST(ReportGrades, NoExceedanceAnswer) {
  const struct {
    EnterpriseTally tally;
    Real score;
  } cases[] = {
      {{15, 0, 0}, 12}, {{13, 2, 0}, 10}, {{0, 15, 0}, -3}, {{14, 0, 1}, 0}, {{10, 4, 1}, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ScoreNoExceedance(c.tally), c.score);
}

TEST(ReportGrades, ExceedanceListAgainstTheDaysRegimes) {
  Harness h;
  EnterpriseAnswers answers;
  for (int k = 1; k <= kSourceCount; ++k) {
    SetRegimes(k, 1, 1, 1, 1);
    answers[k] = kAnswerNormal;
  }
  EXPECT_DOUBLE_EQ(ScoreExceedanceList(answers), 12);
  // Accidents at three enterprises cost their points whatever the answers say.
  for (const int k : {2, 8, 13}) SetRegimes(k, 1, 1, 4, 4);
  answers[8] = kAnswerExceeded;
  EXPECT_DOUBLE_EQ(ScoreExceedanceList(answers), 9);
  // Every answer wrong and no accident.
  for (int k = 1; k <= kSourceCount; ++k) {
    SetRegimes(k, 1, k % 2 == 0 ? 1.5 : 1, 1, 1);
    answers[k] = k % 2 == 0 ? kAnswerNormal : kAnswerExceeded;
  }
  EXPECT_DOUBLE_EQ(ScoreExceedanceList(answers), -3);
  EXPECT_TRUE(ExceedanceAnswerWrong(EnterpriseClass::kAccident, kAnswerExceeded));
  EXPECT_TRUE(ExceedanceAnswerWrong(EnterpriseClass::kAccident, kAnswerNormal));
  EXPECT_FALSE(ExceedanceAnswerWrong(EnterpriseClass::kExceeded, kAnswerExceeded));
  EXPECT_FALSE(ExceedanceAnswerWrong(EnterpriseClass::kWithinMpe, kAnswerNormal));
}

TEST(ReportGrades, AccidentStateVerdicts) {
  using V = AccidentVerdict;
  // Rows: the truth (none, arose today, lasts over a day, removed today); columns: the answer.
  const V table[4][4] = {
      {V::kRight, V::kCostsOne, V::kCostsOne, V::kCostsOne},
      {V::kLosesAll, V::kRight, V::kLosesAll, V::kLosesAll},
      {V::kLosesAll, V::kCostsOne, V::kRight, V::kLosesAll},
      {V::kCostsOne, V::kLosesAll, V::kLosesAll, V::kRight},
  };
  for (int truth = 1; truth <= 4; ++truth)
    for (int answer = 1; answer <= 4; ++answer)
      EXPECT_EQ(JudgeAccidentState(truth, answer), table[truth - 1][answer - 1])
          << "truth " << truth << ", answer " << answer;
}

TEST(ReportGrades, AccidentStatesAgainstTheDaysAccidents) {
  Harness h;
  EnterpriseAnswers answers;
  for (int k = 1; k <= kSourceCount; ++k) {
    World.sources[k].accidentStart = kNoAccident;
    World.sources[k].accidentEnd = kNoAccident;
    answers[k] = kNoAccidentState;
  }
  EXPECT_DOUBLE_EQ(ScoreAccidentStates(answers), 12);
  answers[3] = kAroseTodayState;  // an accident where there was none costs one
  EXPECT_DOUBLE_EQ(ScoreAccidentStates(answers), 11);
  for (int k = 4; k <= 6; ++k) answers[k] = kRemovedTodayState;
  EXPECT_DOUBLE_EQ(ScoreAccidentStates(answers), 8);
  // An accident of today missed loses the item, and later deductions do not make it negative.
  World.sources[1].accidentStart = 700;
  World.sources[1].accidentEnd = 2000;
  EXPECT_DOUBLE_EQ(ScoreAccidentStates(answers), 0);
  answers[1] = kAroseTodayState;
  EXPECT_DOUBLE_EQ(ScoreAccidentStates(answers), 8);
}

TEST(ReportGrades, ForecastHalvesCountTiesAsRight) {
  const struct {
    int answer;
    SquareCounts counts;
    Real score;
  } cases[] = {
      {1, Counts(50, 0, 0), 1},     {3, Counts(50, 0, 0), 0},   {2, Counts(20, 20, 10), 1},
      {1, Counts(20, 20, 10), 1},  // a tie for the most
      {3, Counts(20, 20, 10), 0.8}, {3, Counts(17, 16, 17), 1}, {2, Counts(10, 15, 25), 0.8},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ScoreForecastHalf(c.answer, c.counts), c.score) << c.answer;
    // The classes the debrief lists as prevailing are those that keep the whole half.
    EXPECT_EQ(Prevails(c.answer, c.counts), c.score == 1) << c.answer;
  }
  EXPECT_DOUBLE_EQ(ScoreTomorrow(1, 0.8), 1.8);
}

TEST(ReportGrades, APerfectDayIsAHundredPerCent) {
  Real dayPercent = DayPercentAfterTwo(6, 6);
  EXPECT_DOUBLE_EQ(dayPercent, 100);
  dayPercent = DayPercentAfterThree(5, dayPercent);
  EXPECT_DOUBLE_EQ(dayPercent, 100);
  dayPercent = DayPercentAfterFour(12, dayPercent);
  EXPECT_DOUBLE_EQ(dayPercent, 100);
  EXPECT_DOUBLE_EQ(DayPercentAfterFive(2, dayPercent), 100);
}

TEST(ReportGrades, TheDaysGradeIsTheMeanOfFiveItemPercentages) {
  // Items 1 and 2 together 50 %, item 3 80 %, item 4 25 %, item 5 60 %.
  Real dayPercent = DayPercentAfterTwo(2, 4);
  dayPercent = DayPercentAfterThree(4, dayPercent);
  dayPercent = DayPercentAfterFour(3, dayPercent);
  EXPECT_DOUBLE_EQ(DayPercentAfterFive(1.2, dayPercent), (50 + 50 + 80 + 25 + 60) / 5.0);
}

TEST(ReportGrades, TheAverageOverTwoDays) {
  Real average = UpdatedAverageGrade(0, 80, 1);
  EXPECT_DOUBLE_EQ(average, 80);
  average = UpdatedAverageGrade(average, 60, 2);
  EXPECT_DOUBLE_EQ(average, 70);
  EXPECT_DOUBLE_EQ(UpdatedAverageGrade(average, 100, 3), 80);
}
