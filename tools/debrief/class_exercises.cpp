/*
 * Renders two HTML tables for a scenario that has an exercise. The first has a row per expectation
 * with the number of trainees who met it; the second has a row per trainee with the points for
 * each expectation. Both number the expectations from 1 in the exercise's order, and both ask Met,
 * so a count and the marked cells below it agree.
 */
#include "tools/debrief/class_exercises.h"

#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"

namespace {

// The list of met expectations may be shorter than the exercise's, for instance empty; whatever
// lies past its end counts as not met.
bool Met(const TraineeSummary& s, std::size_t i) {
  return i < s.met.size() && s.met[i];
}

// The last day's average is the one shown; a trainee without days gets a dash, as back() needs a
// non-empty list.
std::string LastAverage(const TraineeSummary& s) {
  return s.days.empty() ? "—" : Fixed(s.days.back().average, 2);
}

}  // namespace

std::string ExerciseTables(const Scenario& scenario, const std::vector<ClassTrainee>& trainees,
                           const std::vector<std::string>& links) {
  if (!scenario.exercise) return "";
  const std::vector<ExerciseExpectation>& expectations = scenario.exercise->expectations;
  const std::string count = std::to_string(scenario.trainees.size());
  std::string out =
      "<table class=\"expectations\"><caption>Сколько стажёров выполнили каждое ожидание "
      "(из " +
      count +
      ")</caption><tr><th>№</th><th>Выполнили</th><th>Ожидание</th><th>Срок "
      "(включительно)</th><th>Баллы</th></tr>\n";
  for (std::size_t i = 0; i < expectations.size(); ++i) {
    int met = 0;
    for (const std::size_t t : scenario.trainees) met += Met(trainees[t].summary, i) ? 1 : 0;
    const ExerciseExpectation& e = expectations[i];
    out += "<tr data-expectation=\"" + std::to_string(i + 1) + "\"><td class=\"n\">" +
           std::to_string(i + 1) + "</td><td class=\"n\">" + std::to_string(met) + " из " + count +
           " выполнили</td><td>" + Escape(ExpectationText(e)) + "</td><td>" + DeadlineText(e) +
           "</td><td class=\"n\">" + std::to_string(e.points) + "</td></tr>\n";
  }
  out +=
      "</table>\n<table class=\"trainees\"><caption>Баллы каждого стажёра по ожиданиям "
      "(номера — из таблицы выше)</caption><tr><th>Стажёр</th>";
  for (std::size_t i = 0; i < expectations.size(); ++i)
    out += "<th>№ " + std::to_string(i + 1) + " (из " + std::to_string(expectations[i].points) +
           ")</th>";
  out += "<th>Итого</th><th>Средняя за справки, %</th></tr>\n";
  for (const std::size_t t : scenario.trainees) {
    const TraineeSummary& s = trainees[t].summary;
    // The link is ready HTML and goes in unescaped. The index t serves both vectors, so links must
    // have an entry for each trainee of the class, in the same order.
    out += "<tr><td>" + links[t] + "</td>";
    for (std::size_t i = 0; i < expectations.size(); ++i) {
      const bool met = Met(s, i);
      // Points are all or nothing: an expectation worth 5 gives 5 or 0.
      out += std::string("<td class=\"n points") + (met ? " right" : "") + "\">" +
             std::to_string(met ? expectations[i].points : 0) + "</td>";
    }
    out += "<td class=\"n\">" + Escape(s.exercisePoints) + "</td><td class=\"n\">" +
           LastAverage(s) + "</td></tr>\n";
  }
  return out + "</table>\n";
}
