#include "tools/debrief/other_answers.h"

#include "report/enterprise_state.h"
#include "report/report_truth.h"
#include "world/borrowed_globals.h"
#include "world/world_state.h"

ReportAnswers DefaultAnswers() {
  ReportAnswers answers;
  for (int d = 1; d <= kSquareCount; ++d) answers.night[d] = kAnswerExceeded;
  // Neither list is asked after the menu's first answer; each chooser would open on its first.
  for (int k = 1; k <= kSourceCount; ++k) answers.perSource[k] = 1;
  return answers;
}

ReportAnswers AnswersOf(const ReportWork& work) {
  ReportAnswers answers;
  answers.night = work.nightAnswers;
  answers.worstSquare = work.worstSquareAnswer;
  answers.ingredient = work.ingredientAnswer;
  answers.enterprises = work.enterprisesAnswer;
  answers.perSource = work.enterpriseAnswers;
  answers.present = work.presentAnswer;
  answers.passport = work.passportAnswer;
  return answers;
}

Real GradeOfAnswers(const ReportAnswers& answers, const DayReport& report) {
  const ReportWork& truth = report.work;
  // The night and the squares' badness do not hang on the answers: the report's own scans.
  const Real s1 = ScoreNight(answers.night, truth.night);
  const Real s2 = ScoreWorstSquare(answers.worstSquare, truth.badness);
  Real percent = DayPercentAfterTwo(s1, s2);

  // The square of items 3 and 5 is drawn, when the city is called normal, from the generator as
  // the report found it; the scans look at other minutes' weather. Both go back as they were.
  const BorrowedGlobals borrowed;
  RandomSeed = report.randomSeedAtStart;
  const int square = ExaminedSquare(answers.worstSquare) - 1;
  const SquareOrigin origin = DaySquareOrigin(square);
  const Concentrations maxima = square == truth.square ? truth.maxima : ScanDaytimeMaxima(origin);
  percent = DayPercentAfterThree(ScoreWorstIngredient(answers.ingredient, maxima), percent);

  Real s4 = 0;
  if (answers.enterprises == kAnswerNoExceedance) {
    s4 = ScoreNoExceedance(CountEnterprises());
  } else if (answers.enterprises == kAnswerExceedanceList) {
    s4 = ScoreExceedanceList(answers.perSource);
  } else {
    s4 = ScoreAccidentStates(answers.perSource);
  }
  percent = DayPercentAfterFour(s4, percent);

  SquareCounts present = truth.present;
  SquareCounts passport = truth.passport;
  if (square != truth.square) {
    present = ScanTomorrowPresent(origin);
    passport = ScanTomorrowPassport(origin);
  }
  const Real s5 = ScoreTomorrow(ScoreForecastHalf(answers.present, present),
                                ScoreForecastHalf(answers.passport, passport));
  return DayPercentAfterFive(s5, percent);
}
