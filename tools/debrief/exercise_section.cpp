/*
 * Builds the HTML section of a session's exercise and the plain texts used in it. ExerciseSection
 * puts together the heading, the briefing, the grade line and a table with a row for each
 * expectation, pairing the exercise's expectations with the session's results by index. The text
 * helpers return unescaped strings, so goals, titles and reasons pass through Escape where they
 * enter the markup.
 */
#include "tools/debrief/exercise_section.h"

#include <string_view>

#include "report/item_points.h"
#include "report/square_scan.h"
#include "tools/debrief/html_text.h"

namespace {

std::string Day(int day) {
  return std::to_string(day) + " июня";
}

// The words of the contact and weather menus, without their closing punctuation.
std::string QuestionText(const ExerciseExpectation& e) {
  // The messages are addressed to the enterprise and take the dative; the questions use the
  // nominative.
  const std::string to = "Предприятию " + std::to_string(e.enterprise) + ": ";
  const std::string of = "Предприятие " + std::to_string(e.enterprise) + ": ";
  switch (e.ask) {
    case QuestionAsk::Any:
      // Any names no particular question, so it gets the general wording after the switch.
      break;
    case QuestionAsk::Raised:
      return of + "«Нет ли повышенного выброса»";
    case QuestionAsk::AccidentEnd:
      return of + "«Когда будет ликвидирована авария»";
    case QuestionAsk::LabMessage:
      return to + "«К Вам направлена ПСК для замеров выбросов»";
    case QuestionAsk::MeasuresMessage:
      return to + "«Примите меры, исключающие повышенные выбросы»";
  }
  return "Связь с предприятием " + std::to_string(e.enterprise);
}

std::string WeatherText(int report) {
  static constexpr std::string_view kReports[] = {
      "На 8.00 текущего дня",     "На 15.00 текущего дня", "На 22.00 текущего дня",
      "На 15.00 завтрашнего дня", "Прогноз на трое суток", "Прогноз на шесть суток"};
  // Reports are numbered from 1, the array from 0: report 4 reads kReports[3]. A number outside 1
  // to 6 is printed as it is instead of indexing past the array.
  if (report < 1 || report > 6) return "Метеосводка " + std::to_string(report);
  return "Метеосводка «" + std::string(kReports[report - 1]) + "»";
}

// Words an expectation from its kind and the fields that kind uses. A Report leaves the switch for
// the last return, which names the item, the day and the least points out of the item's maximum.
std::string MadeText(const ExerciseExpectation& e) {
  switch (e.kind) {
    case ExpectKind::Analysis:
      return "Анализ выбросов предприятия " + std::to_string(e.enterprise);
    case ExpectKind::Sample:
      // A nonzero square takes precedence over the point; with square 0, x 12 and y 7 the text
      // names the point (12, 7).
      return e.square != 0 ? std::string("Пробы воздуха в квадрате ") + SquareLetter(e.square)
                           : "Пробы воздуха в точке (" + std::to_string(e.x) + ", " +
                                 std::to_string(e.y) + ")";
    case ExpectKind::Repair:
      return "Бригада на ССК " + std::to_string(e.station);
    case ExpectKind::Question:
      return QuestionText(e);
    case ExpectKind::Weather:
      return WeatherText(e.report);
    case ExpectKind::Report:
      break;
  }
  return "Пункт " + std::to_string(e.item) + " справки за " + Day(e.byDay) + ": не меньше " +
         Fixed(e.minPoints, kScoreDecimals) + " из " + MaximumText(e.item);
}

std::string ResultCell(const ExpectationResult& r) {
  if (r.met)
    return "<td class=\"right\">выполнено " + Day(r.day) + " " + ClockText(r.minute) + "</td>";
  // The reason is free text and is escaped here; the cell's other parts are fixed words and
  // numbers.
  return "<td class=\"wrong\">не выполнено: " + Escape(r.why) + "</td>";
}

// The briefing's paragraphs, its blank lines between them kept as breaks.
std::string Briefing(const std::string& text) {
  std::string out = "<p class=\"briefing\">";
  std::string_view rest = text;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    // Drops the line with its newline, or all that is left when there is none, so the loop ends. A
    // newline at the very end adds no break.
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    // The break goes before each line but the first: "a", a blank line and "b" give a, two breaks,
    // b.
    out += (first ? "" : "<br/>\n") + Escape(line);
    first = false;
  }
  return out + "</p>\n";
}

// The average grade of the last report filed, the report's own measure beside the exercise's.
const DayReport* LastReport(const SessionDebrief& session) {
  // Later days overwrite earlier ones, and days without a report are passed over. The pointer
  // leads into session and is null when no day has a report.
  const DayReport* last = nullptr;
  for (const DayDebrief& d : session.days)
    if (d.report) last = &*d.report;
  return last;
}

}  // namespace

std::string ExpectationText(const ExerciseExpectation& e) {
  return e.goal.empty() ? MadeText(e) : e.goal;
}

std::string DeadlineText(const ExerciseExpectation& e) {
  // Without a minute the deadline is the report of that day, otherwise the clock time on it.
  if (!e.by) return "справка за " + Day(e.byDay);
  return Day(e.byDay) + " " + ClockText(*e.by);
}

std::string ExerciseName(const Exercise& exercise) {
  return exercise.title.empty() ? std::string("без названия") : "«" + exercise.title + "»";
}

std::string ExercisePointsText(const SessionDebrief& session) {
  // Both sums run over the session's results: 5 points met, 10 missed and 10 met give 15 of 25.
  // Missed points count only towards the possible total.
  int met = 0;
  int possible = 0;
  for (const ExpectationResult& r : session.expectations) {
    met += r.met ? r.points : 0;
    possible += r.points;
  }
  return std::to_string(met) + " из " + std::to_string(possible);
}

std::string ExerciseSection(const SessionDebrief& session, const std::string& prefix) {
  // A session without an exercise adds nothing to the page, not even an empty section.
  if (!session.exercise) return "";
  const Exercise& exercise = *session.exercise;
  std::string out = "<section class=\"exercise\" id=\"" + prefix + "exercise\">\n<h2>Упражнение " +
                    Escape(ExerciseName(exercise)) + "</h2>\n";
  if (!exercise.briefing.empty()) out += Briefing(exercise.briefing);
  // Null when no report was filed; the grade line then says so instead of showing an average.
  const DayReport* last = LastReport(session);
  out += "<p class=\"grade\">Баллы упражнения: <b data-grade=\"exercise\">" +
         ExercisePointsText(session) + "</b>; " +
         (last ? "средняя оценка за справки: <b data-grade=\"exercise-average\">" +
                     Fixed(last->averageGrade, 2) + "</b> %"
               : std::string("справок нет")) +
         "</p>\n";
  out +=
      "<table class=\"expectations\"><caption>Что ожидалось от стажёра и к какому сроку"
      "</caption><tr><th>№</th><th>Ожидание</th><th>Срок (включительно)</th><th>Баллы</th>"
      "<th>Получено</th><th>Итог</th></tr>\n";
  for (std::size_t i = 0; i < exercise.expectations.size(); ++i) {
    const ExerciseExpectation& e = exercise.expectations[i];
    // An expectation with no result at its index still gets its row, filled from a default result.
    const ExpectationResult r =
        i < session.expectations.size() ? session.expectations[i] : ExpectationResult{};
    out += "<tr data-expectation=\"" + std::to_string(i + 1) + "\"><td class=\"n\">" +
           std::to_string(i + 1) + "</td><td>" + Escape(ExpectationText(e)) + "</td><td>" +
           DeadlineText(e) + "</td><td class=\"n\">" + std::to_string(e.points) +
           "</td><td class=\"n points" + (r.met ? " right" : "") + "\">" +
           std::to_string(r.met ? e.points : 0) + "</td>" + ResultCell(r) + "</tr>\n";
  }
  return out + "</table>\n</section>\n";
}
