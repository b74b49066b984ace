#include <benchmark/benchmark.h>

#include "report/enterprise_state.h"
#include "report/grades.h"
#include "report/report_truth.h"
#include "report/square_scan.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/world_state.h"

namespace {

// One whole end-of-day report without its screens: every item's scans, counts, classes and
// scores, for a trainee who answers the first option everywhere but names square B as the worst
// (so no square is drawn and the world stays the same from one iteration to the next).
Real WholeReport() {
  SquareAnswers nightAnswers;
  for (int d = 1; d <= kSquareCount; ++d) nightAnswers[d] = kAnswerExceeded;
  const Real s1 = ScoreNight(nightAnswers, ScanNight());
  const int worstSquare = 3;
  const Real s2 = ScoreWorstSquare(worstSquare, ScanDaytimeBadness());
  Real dayPercent = DayPercentAfterTwo(s1, s2);

  const int square = ExaminedSquare(worstSquare) - 1;
  const SquareOrigin origin = DaySquareOrigin(square);
  const Real s3 = ScoreWorstIngredient(1, ScanDaytimeMaxima(origin));
  dayPercent = DayPercentAfterThree(s3, dayPercent);

  EnterpriseAnswers accidentAnswers;
  for (int k = 1; k <= kSourceCount; ++k) accidentAnswers[k] = kNoAccidentState;
  // The item counts the enterprise classes before it asks; the answer here is the accident list.
  benchmark::DoNotOptimize(CountEnterprises());
  const Real s4 = ScoreAccidentStates(accidentAnswers);
  dayPercent = DayPercentAfterFour(s4, dayPercent);

  const Real s5 = ScoreTomorrow(ScoreForecastHalf(1, ScanTomorrowPresent(origin)),
                                ScoreForecastHalf(1, ScanTomorrowPassport(origin)));
  return DayPercentAfterFive(s5, dayPercent);
}

void BM_WholeReport(benchmark::State& state) {
  ResetWorldGlobals();
  RandomSeed = 57;
  InitScenario();
  DailyUpdate();
  for (auto _ : state) benchmark::DoNotOptimize(WholeReport());
}
BENCHMARK(BM_WholeReport)->Unit(benchmark::kMicrosecond);

}  // namespace
