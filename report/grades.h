#pragma once

#include "report/enterprise_state.h"
#include "report/report_truth.h"
#include "report/square_scan.h"
#include "world/dispersion.h"
#include "world/one_based.h"
#include "world/world_state.h"

// How each answer of the report is scored against the truth, and how the scores make the day's
// grade and the mean grade over all days. Each item's score starts at its maximum
// (item_points.h) and loses what the answer misses.

// The two answers of an exceedance chooser.
inline constexpr int kAnswerExceeded = 1;  // "ПРЕВ"
inline constexpr int kAnswerNormal = 2;    // "НОРМ"

using SquareAnswers = OneBased<int, kSquareCount>;
using EnterpriseAnswers = OneBased<int, kSourceCount>;

// Item 1, out of 6: a square called exceeded that was normal throughout, or called normal with a
// point above two MPC, costs 1; one called normal with points above one MPC costs their share.
Real NightPenalty(int answer, const SquareCounts& counts);
Real ScoreNight(const SquareAnswers& answers, const SquareTable& truth);

// Item 2, out of 6: b = 1 calls the whole city normal; 2..7 name squares A..F.
Real ScoreWorstSquare(int worstSquareAnswer, const BadnessTable& badness);

// Item 3, out of 5: g names the ingredient 1..5; absolute maxima are compared, not MPC shares.
Real ScoreWorstIngredient(int ingredient, const Concentrations& maxima);

// Item 4, out of 12, one rule for each of the three answers of its menu.
inline constexpr int kAnswerNoExceedance = 1;
inline constexpr int kAnswerExceedanceList = 2;
inline constexpr int kAnswerAccidentStates = 3;
Real ScoreNoExceedance(const EnterpriseTally& tally);
// Whether an enterprise's answer in the exceedance list costs a point.
bool ExceedanceAnswerWrong(EnterpriseClass truth, int answer);
Real ScoreExceedanceList(const EnterpriseAnswers& answers);
// What one accident-state answer costs: nothing, a point, or the whole item.
enum class AccidentVerdict { kRight, kCostsOne, kLosesAll };
AccidentVerdict JudgeAccidentState(int truth, int answer);
Real ScoreAccidentStates(const EnterpriseAnswers& answers);

// Item 5, each half out of 1: the class chosen (1 normal, 2 up to two MPC, 3 above) against the
// class that holds the most points; a tie for the most counts as right.
int MostPointsOfOneClass(const SquareCounts& counts);
// Whether the class (1..3) holds the most points, alone or tied: then its answer is right.
bool Prevails(int forecastClass, const SquareCounts& counts);
Real ScoreForecastHalf(int answer, const SquareCounts& counts);
Real ScoreTomorrow(Real presentHalf, Real passportHalf);

// The running percentage after each item; the day's grade is the one after item 5.
Real DayPercentAfterTwo(Real s1, Real s2);
Real DayPercentAfterThree(Real s3, Real dayPercent);
Real DayPercentAfterFour(Real s4, Real dayPercent);
Real DayPercentAfterFive(Real s5, Real dayPercent);

// The mean over days 1..day once the day's grade joins it.
Real UpdatedAverageGrade(Real average, Real dayPercent, int day);
