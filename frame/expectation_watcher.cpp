/*
 * Judges what the trainee does against the expectations of an exercise, while passing each event
 * on to the next watcher. Events arrive through Shown and DayReported; those that fit an
 * expectation are settled in Happened, or in DayReported for reports. An analysis has no event of
 * its own: it is worked out from where the labs were sent and when the enterprise was told, kept
 * in visits_ and toldAt_ for the current day. expectations_, missed_ and results_ run in parallel,
 * so one index means the same expectation in all three.
 */
#include "frame/expectation_watcher.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "console/console.h"
#include "console/text_layout.h"
#include "exercise/exercise_reader.h"
#include "report/item_points.h"
#include "report/report_record.h"
#include "report/square_scan.h"

namespace {

std::string Clock(std::int32_t day, std::int32_t minute) {
  return "день " + std::to_string(day) + ", " + ClockTimeText(minute);
}

std::string Point(int x, int y) {
  return std::to_string(x) + ", " + std::to_string(y);
}

std::string QuestionMiss(const ExerciseExpectation& e) {
  const std::string who = "предприятию " + std::to_string(e.enterprise);
  switch (e.ask) {
    case QuestionAsk::Any:
      break;
    case QuestionAsk::Raised:
      return who + " не задан вопрос о повышенном выбросе";
    case QuestionAsk::AccidentEnd:
      return who + " не задан вопрос о конце аварии";
    case QuestionAsk::LabMessage:
      return who + " не сообщено о ПСК";
    case QuestionAsk::MeasuresMessage:
      return who + " не предложено принять меры";
  }
  // Reached for QuestionAsk::Any, where any question or message would have done.
  return who + " не задано вопросов и не сделано сообщений";
}

// What a miss says when nothing late happened either.
std::string MissLine(const ExerciseExpectation& e) {
  if (e.kind == ExpectKind::Report) return "нет справки за день " + std::to_string(e.byDay);
  std::string what;
  switch (e.kind) {
    case ExpectKind::Analysis:
      what = "ни одна ПСК не провела анализ выбросов предприятия " + std::to_string(e.enterprise);
      break;
    case ExpectKind::Sample:
      what = e.square != 0
                 ? std::string("не взята проба воздуха в квадрате ") + SquareLetter(e.square)
                 : "не взята проба воздуха в точке " + Point(e.x, e.y);
      break;
    case ExpectKind::Repair:
      what = "бригада не направлена на ССК " + std::to_string(e.station);
      break;
    case ExpectKind::Question:
      what = QuestionMiss(e);
      break;
    case ExpectKind::Weather:
      what = "не запрошена метеосводка " + std::to_string(e.report);
      break;
    case ExpectKind::Report:
      break;
  }
  // The closing bracket must stay the last character, because Happened removes it to add the time
  // of a late action. Without a deadline time the end of the day is shown.
  return what + " (срок: " + Clock(e.byDay, e.by.value_or(kMinutesPerDay)) + ")";
}

// The time matters only on the last day itself. With a deadline of day 3, 16:00 (minute 960), day
// 2 at 19:00 is in time, day 3 at 960 still is, and 961 is late. With no time given, the whole of
// the last day counts.
bool Within(const ExerciseExpectation& e, std::int32_t day, std::int32_t minute) {
  if (day != e.byDay) return day < e.byDay;
  return minute <= e.by.value_or(std::numeric_limits<int>::max());
}

bool Answers(QuestionAsk ask, EnterpriseReply reply) {
  switch (ask) {
    case QuestionAsk::Any:
      return true;
    case QuestionAsk::Raised:
      return reply == EnterpriseReply::kRaisedEmission;
    case QuestionAsk::AccidentEnd:
      return reply == EnterpriseReply::kAccidentEnd;
    case QuestionAsk::LabMessage:
      return reply == EnterpriseReply::kLabMessage;
    case QuestionAsk::MeasuresMessage:
      return reply == EnterpriseReply::kMeasuresMessage;
  }
  return false;
}

// The points as the report's screen writes them, so that a minimum is judged on what the
// trainee saw.
Real AsShown(Real points) {
  // Formats the points and reads the text back, so rounding works as on the screen: at one
  // decimal, for example, 4.96 would be shown as 5.0 and meet a minimum of 5.
  return std::strtod(FormatReal(points, 0, kScoreDecimals).c_str(), nullptr);
}

}  // namespace

// Each result starts as a miss with its reason already written, so an expectation for which
// nothing happens needs no later step. The copy in missed_ stays unchanged and lets Happened tell
// whether a late action was already noted.
ExpectationWatcher::ExpectationWatcher(const Exercise& exercise, GameWatcher& next)
    : expectations_(exercise.expectations), next_(next) {
  for (const ExerciseExpectation& e : expectations_) {
    missed_.push_back(MissLine(e));
    results_.push_back(
        {.met = false, .day = 0, .minute = 0, .why = missed_.back(), .points = e.points});
  }
}

int ExpectationWatcher::PointsMet() const {
  int sum = 0;
  for (const ExpectationResult& r : results_) sum += r.met ? r.points : 0;
  return sum;
}

int ExpectationWatcher::PointsPossible() const {
  int sum = 0;
  for (const ExpectationResult& r : results_) sum += r.points;
  return sum;
}

void ExpectationWatcher::SeedChosen(std::int32_t seed) {
  next_.SeedChosen(seed);
}

void ExpectationWatcher::AtMainMenu() {
  next_.AtMainMenu();
}

void ExpectationWatcher::ActionStarts(int item) {
  next_.ActionStarts(item);
}

void ExpectationWatcher::ActionEnds(int item) {
  next_.ActionEnds(item);
}

void ExpectationWatcher::DayClosed(std::int32_t closedAt) {
  next_.DayClosed(closedAt);
}

void ExpectationWatcher::Shown(const ShownEvent& event) {
  // Must come before the lab and call handling below, or yesterday's visits and calls would count
  // for today's analyses.
  if (event.day != day_) StartDay(event.day);
  // The loop does not stop at a match, since one event may meet several expectations.
  for (std::size_t i = 0; i < expectations_.size(); ++i) {
    const ExerciseExpectation& e = expectations_[i];
    switch (event.kind) {
      case ShownKind::kWeatherReport:
        if (e.kind == ExpectKind::Weather && e.report == event.report)
          Happened(i, event.day, event.minute);
        break;
      case ShownKind::kEnterpriseReply:
        if (e.kind == ExpectKind::Question && e.enterprise == event.enterprise &&
            Answers(e.ask, event.reply))
          Happened(i, event.day, event.minute);
        break;
      case ShownKind::kLabToPoint:
        // The sample counts when it is taken, not when the lab leaves.
        if (e.kind == ExpectKind::Sample && (e.square != 0 ? InDaySquare(e.square, event.x, event.y)
                                                           : e.x == event.x && e.y == event.y))
          Happened(i, event.day, event.sampleAt);
        break;
      case ShownKind::kCrewSent:
        if (e.kind == ExpectKind::Repair && e.station == event.station)
          Happened(i, event.day, event.minute);
        break;
      case ShownKind::kLabToEnterprise:
      case ShownKind::kStationTable:
      case ShownKind::kProgramAnswer:
      case ShownKind::kRefusal:
      case ShownKind::kEnterprisePicked:
        break;
    }
  }
  // A trip to a point matters here too: it takes the lab away from the enterprise where it was.
  if (event.kind == ShownKind::kLabToPoint || event.kind == ShownKind::kLabToEnterprise)
    LabSent(event);
  if (event.kind == ShownKind::kEnterpriseReply && event.reply == EnterpriseReply::kLabMessage)
    EnterpriseTold(event.enterprise, event.minute);
  next_.Shown(event);
}

void ExpectationWatcher::DayReported(const DayReport& report) {
  const auto shown = ShownPoints(report.work);
  for (std::size_t i = 0; i < expectations_.size(); ++i) {
    const ExerciseExpectation& e = expectations_[i];
    // An expectation already met is skipped, so a further report for that day cannot undo it.
    if (e.kind != ExpectKind::Report || e.byDay != report.day || results_[i].met) continue;
    const Real points = AsShown(shown[e.item]);
    if (points >= e.minPoints) {
      // The report is scored before the clock moves on: this is the minute the day closes at.
      results_[i] = {.met = true,
                     .day = report.day,
                     .minute = World.clock.minute,
                     .why = "",
                     .points = e.points};
    } else {
      // Replaces the "no report" text. It need not end in a bracket, because expectations of kind
      // Report do not pass through Happened.
      results_[i].why = "пункт " + std::to_string(e.item) + " справки за день " +
                        std::to_string(report.day) + ": " + FormatReal(points, 0, kScoreDecimals) +
                        " балла, меньше " + FormatReal(e.minPoints, 0, kScoreDecimals);
    }
  }
  next_.DayReported(report);
}

// Labs, analyses and calls are the day's: the next day frees the labs and forgets who was told.
void ExpectationWatcher::StartDay(std::int32_t day) {
  day_ = day;
  visits_.clear();
  toldAt_.fill(std::nullopt);
}

// Earlier visits are marked before the new one is added; in the other order the lab would be
// marked as having left the place it is just being sent to.
void ExpectationWatcher::LabSent(const ShownEvent& event) {
  // A lab sent anywhere leaves the enterprise it was sent to before.
  for (LabVisit& visit : visits_) {
    if (visit.lab == event.lab) visit.left = true;
  }
  if (event.kind != ShownKind::kLabToEnterprise) return;
  // Recorded even when the enterprise has not been told yet, so that EnterpriseTold can find the
  // lab later.
  visits_.push_back({event.lab, event.enterprise, event.arriveAt, false});
  // Sent after the call: it analyses from its arrival.
  if (toldAt_[event.enterprise]) AnalysisFrom(event.enterprise, event.arriveAt);
}

void ExpectationWatcher::EnterpriseTold(int enterprise, std::int32_t minute) {
  // Only the first call of the day counts; a repeat must not move the start of the analysis.
  if (toldAt_[enterprise]) return;
  toldAt_[enterprise] = minute;
  // As the game does at the first call: a lab that has already left never analysed there; one
  // still on the task analyses from the call, or from its arrival if it is still on the way.
  std::optional<std::int32_t> first;
  for (const LabVisit& visit : visits_) {
    if (visit.enterprise != enterprise || visit.left) continue;
    // For a call at minute 600, a lab that arrived at 560 starts at 600 and one arriving at 630
    // starts at 630; the earliest of these, 600, is taken.
    const std::int32_t from = std::max(visit.arriveAt, minute);
    if (!first || from < *first) first = from;
  }
  if (first) AnalysisFrom(enterprise, *first);
}

void ExpectationWatcher::AnalysisFrom(int enterprise, std::int32_t minute) {
  for (std::size_t i = 0; i < expectations_.size(); ++i) {
    const ExerciseExpectation& e = expectations_[i];
    if (e.kind == ExpectKind::Analysis && e.enterprise == enterprise) Happened(i, day_, minute);
  }
}

// Settles one expectation for one action. Once met, a result stays as it is, so the first action
// in time is the one recorded. An action that comes too late leaves the expectation missed and
// only adds to the reason.
void ExpectationWatcher::Happened(std::size_t i, std::int32_t day, std::int32_t minute) {
  ExpectationResult& result = results_[i];
  if (result.met) return;
  if (Within(expectations_[i], day, minute)) {
    result = {.met = true, .day = day, .minute = minute, .why = "", .points = result.points};
  } else if (result.why == missed_[i]) {
    result.why.pop_back();
    result.why += "; впервые: " + Clock(day, minute) + ")";
  }
}
