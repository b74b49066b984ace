#include "tools/debrief/class_exercises.h"

#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"

namespace {

bool Met(const SessionDebrief& s, std::size_t i) {
  return i < s.expectations.size() && s.expectations[i].met;
}

std::string LastAverage(const SessionDebrief& s) {
  std::string average = "—";
  for (const DayDebrief& d : s.days)
    if (d.report) average = Fixed(d.report->averageGrade, 2);
  return average;
}

std::string GroupSection(const std::vector<ClassMember>& members, const std::vector<int>& of,
                         int group, const Exercise& exercise,
                         const std::vector<std::string>& links) {
  std::vector<std::size_t> in;
  for (std::size_t m = 0; m < members.size(); ++m)
    if (of[m] == group) in.push_back(m);
  const std::string count = std::to_string(in.size());
  std::string names;
  for (const std::size_t m : in) names += (names.empty() ? "" : ", ") + links[m];
  std::string out = "<h3>Упражнение " + Escape(ExerciseName(exercise)) + ", сценарий " +
                    std::to_string(exercise.seed) + ": " + names + "</h3>\n";
  out +=
      "<table class=\"expectations\"><caption>Сколько стажёров выполнили каждое ожидание "
      "(из " +
      count +
      ")</caption><tr><th>№</th><th>Выполнили</th><th>Ожидание</th><th>Срок "
      "(включительно)</th><th>Баллы</th></tr>\n";
  const std::vector<ExerciseExpectation>& expectations = exercise.expectations;
  for (std::size_t i = 0; i < expectations.size(); ++i) {
    int met = 0;
    for (const std::size_t m : in) met += Met(members[m].session, i) ? 1 : 0;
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
  for (const std::size_t m : in) {
    const SessionDebrief& s = members[m].session;
    out += "<tr><td>" + links[m] + "</td>";
    for (std::size_t i = 0; i < expectations.size(); ++i) {
      const bool met = Met(s, i);
      out += std::string("<td class=\"n points") + (met ? " right" : "") + "\">" +
             std::to_string(met ? expectations[i].points : 0) + "</td>";
    }
    out += "<td class=\"n\">" + ExercisePointsText(s) + "</td><td class=\"n\">" + LastAverage(s) +
           "</td></tr>\n";
  }
  return out + "</table>\n";
}

}  // namespace

ExerciseGroups GroupByExercise(const std::vector<ClassMember>& members) {
  ExerciseGroups groups;
  groups.exercise.push_back(nullptr);
  for (const ClassMember& m : members) {
    int group = 0;
    if (m.replayed && m.session.exercise) {
      for (std::size_t g = 1; g < groups.exercise.size() && group == 0; ++g)
        if (*groups.exercise[g] == *m.session.exercise) group = static_cast<int>(g);
      if (group == 0) {
        groups.exercise.push_back(&*m.session.exercise);
        group = static_cast<int>(groups.exercise.size()) - 1;
      }
    }
    groups.of.push_back(group);
  }
  return groups;
}

std::string ClassExercises(const std::vector<ClassMember>& members, const ExerciseGroups& groups,
                           const std::vector<std::string>& links) {
  if (groups.exercise.size() < 2) return "";
  std::string out = "<h2>Упражнения</h2>\n";
  for (std::size_t g = 1; g < groups.exercise.size(); ++g)
    out += GroupSection(members, groups.of, static_cast<int>(g), *groups.exercise[g], links);
  std::string plain;
  for (std::size_t m = 0; m < members.size(); ++m)
    if (members[m].replayed && groups.of[m] == 0) plain += (plain.empty() ? "" : ", ") + links[m];
  if (!plain.empty()) out += "<p>Без упражнения: " + plain + ".</p>\n";
  return out;
}
