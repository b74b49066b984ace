/*
 * Turns a recorded key script into a TraineeStatus by playing the whole game again on a scripted
 * terminal. The game calls a watcher as it runs: the collector writes the last action and the
 * filed days straight into the status, and for a recording with an exercise an expectation watcher
 * is given the collector and takes its place as the game's watcher. The clock is read from the
 * global World once the session has returned, and so are the expectation results from their
 * watcher. A failure in parsing, in the exercise or in the session returns a status that holds
 * only the reason.
 */
#include "tools/class/status_replay.h"

#include <optional>
#include <vector>

#include "exercise/exercise_reader.h"
#include "frame/expectation_watcher.h"
#include "frame/game.h"
#include "frame/main_menu_items.h"
#include "frame/play_session.h"
#include "platform/key_script.h"
#include "platform/scripted_terminal.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "report/square_scan.h"
#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_labels.h"
#include "world/world_state.h"

namespace {

std::string Letters(const std::vector<int>& squares) {
  std::string out;
  for (const int d : squares) out += (out.empty() ? "" : ", ") + std::string(1, SquareLetter(d));
  return out;
}

// The five items as the debrief's table of the day names them: question and answer in words.
std::vector<ReportItemStatus> ItemsOf(const ReportWork& w) {
  const OneBased<Real, kReportItemCount> points = ShownPoints(w);
  std::vector<ReportItemStatus> items;
  const auto add = [&](int item, std::string question, std::string answer) {
    items.push_back({item, std::move(question), std::move(answer), points[item],
                     static_cast<double>(kItemMaxima[item])});
  };
  std::vector<int> calledOver;
  // Only squares answered as exceeded are collected; when there are none, the answer is worded as
  // normal everywhere instead of as an empty list.
  for (int d = 1; d <= kSquareCount; ++d)
    if (w.nightAnswers[d] == kAnswerExceeded) calledOver.push_back(d);
  add(1, "Ночь: квадраты с превышением ПДК",
      calledOver.empty() ? "всюду " + ExceedanceLabel(kAnswerNormal)
                         : ExceedanceLabel(kAnswerExceeded) + ": " + Letters(calledOver));
  add(2, "День: наихудший квадрат", WorstSquareLabel(w.worstSquareAnswer));
  add(3, std::string("Наихудший ингредиент в квадрате ") + SquareLetter(w.square),
      IngredientLabel(w.ingredientAnswer));
  add(4, "Предприятия: ПДВ и аварии", EnterprisesAnswerLabel(w.enterprisesAnswer));
  add(5, std::string("Завтра в 15:00 в квадрате ") + SquareLetter(w.square),
      "как сейчас: " + ForecastClassLabel(w.presentAnswer) +
          "; паспортные: " + ForecastClassLabel(w.passportAnswer));
  return items;
}

// The grade of a report whose every item has its full points.
double FullGrade() {
  // Each step takes the percent of the step before it, so the order is fixed: items 1 and 2
  // together, then 3, then 4, then 5. The fifth goes in as ScoreTomorrow(1, 1), not as an entry of
  // kItemMaxima.
  const Real two = DayPercentAfterTwo(kItemMaxima[1], kItemMaxima[2]);
  const Real four = DayPercentAfterFour(kItemMaxima[4], DayPercentAfterThree(kItemMaxima[3], two));
  return DayPercentAfterFive(ScoreTomorrow(1, 1), four);
}

class StatusCollector : public GameWatcher {
 public:
  explicit StatusCollector(TraineeStatus& status) : status_(status) {}

  void ActionStarts(int item) override {
    // The range check guards the index into the menu table; a number outside 1..9 leaves the last
    // action as it was.
    if (item >= 1 && item <= 9) status_.lastAction = Trimmed(kMainMenuItems[item].name);
  }

  void DayReported(const DayReport& report) override {
    DayStatus day;
    day.day = report.day;
    day.grade = report.work.dayPercent;
    day.average = report.averageGrade;
    day.maximum = FullGrade();
    day.items = ItemsOf(report.work);
    status_.days.push_back(std::move(day));
  }

 private:
  // A reference to the caller's status, which must therefore outlive the collector.
  TraineeStatus& status_;
};

TraineeStatus Failed(std::string why) {
  TraineeStatus status;
  status.failure = std::move(why);
  return status;
}

}  // namespace

TraineeStatus ReplayStatus(const std::string& recording) {
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(recording, steps, error)) return Failed(error);
  ChosenExercise chosen = ChooseExercise(std::nullopt, false, recording, std::nullopt);
  if (!chosen.error.empty()) return Failed(chosen.error);
  // Refers into chosen, which has to stay alive through the session: the options and the scorer
  // both use this exercise.
  const std::optional<Exercise>& exercise = chosen.file.exercise;

  TraineeStatus status;
  // Counted here because the steps are moved into the terminal further down.
  status.keys = static_cast<std::size_t>(KeyCount(steps));
  StatusCollector collector(status);
  GameOptions options;
  options.seed = ChooseSeed(std::nullopt, recording).seed;
  options.watcher = &collector;
  // Declared outside the branch, since the options point to it during the session and its results
  // are read afterwards.
  std::optional<ExpectationWatcher> scorer;
  if (exercise) {
    options.exercise = &*exercise;
    scorer.emplace(*exercise, collector);
    options.watcher = &*scorer;
  }
  ScriptedTerminal terminal(std::move(steps));
  const SessionResult result = PlaySession(terminal, options);
  if (result.ending == SessionResult::Ending::kFatal)
    return Failed(result.message.empty() ? "the game could not run" : result.message);

  status.ended = result.ending == SessionResult::Ending::kEnd;
  // A game that never reached its first day keeps the defaults, day 0 and an empty time.
  if (World.clock.day >= 1) {
    status.day = World.clock.day;
    const std::int32_t minute = World.clock.minute;
    // The minute is held within 0..1440 before it is worded: -5 is shown as 0, and 1500 as 1440.
    status.time = ClockTimeText(minute < 0 ? 0 : minute > 24 * 60 ? 24 * 60 : minute);
  }
  if (scorer) {
    const std::vector<ExpectationResult>& results = scorer->Results();
    // Results and expectations are paired by index, and the loop stops at the shorter of the two
    // lists.
    for (std::size_t i = 0; i < results.size() && i < exercise->expectations.size(); ++i)
      status.expectations.push_back(
          {ExpectationText(exercise->expectations[i]), results[i].met, results[i].why});
    status.expectationPoints = scorer->PointsMet();
    status.expectationPointsPossible = scorer->PointsPossible();
  }
  return status;
}
