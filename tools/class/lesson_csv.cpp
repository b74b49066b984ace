/*
 * Turns a lesson's results into spreadsheet text. The number of item columns is settled first for
 * the whole lesson, then every row, filled or not, is padded to that width so that the cells stay
 * under their headers.
 */
#include "tools/class/lesson_csv.h"

#include <algorithm>

#include "tools/debrief/class_csv.h"

namespace {

// Text a trainee wrote (a name): never read as a formula, quoted when it must be.
std::string TextField(std::string text) {
  // The apostrophe goes in before quoting, so it ends up inside the quotes: =A;B becomes "'=A;B".
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    text.insert(text.begin(), '\'');
  return CsvField(text, ";,\"\r\n");
}

// The highest item number any trainee has on any day, but at least 5. With items 2 and 7 present
// the table has 7 columns; a number below 1 adds none.
std::size_t ItemColumns(const LessonResults& lesson) {
  std::size_t columns = 0;
  for (const TraineeResults& trainee : lesson.trainees)
    for (const DayStatus& day : trainee.status.days)
      for (const ReportItemStatus& item : day.items)
        columns = std::max(columns, static_cast<std::size_t>(std::max(item.item, 0)));
  return std::max<std::size_t>(columns, 5);
}

std::string Expectations(const TraineeStatus& status) {
  const auto met = std::count_if(status.expectations.begin(), status.expectations.end(),
                                 [](const ExpectationStatus& e) { return e.met; });
  return std::to_string(met) + " из " + std::to_string(status.expectations.size());
}

}  // namespace

std::string LessonCsv(const LessonResults& lesson) {
  const bool exercise = !lesson.exerciseName.empty();
  const std::size_t items = ItemColumns(lesson);
  std::string out = "\xEF\xBB\xBFСтажёр;День;Оценка;Средняя";
  for (std::size_t item = 1; item <= items; ++item) out += ";Пункт " + std::to_string(item);
  if (exercise) out += ";Ожидания";
  out += "\r\n";
  for (const TraineeResults& trainee : lesson.trainees) {
    const std::string name = TextField(trainee.name);
    // For an exercise, a trainee without a replay still gets the separator, which keeps the column
    // count.
    const std::string expectations = exercise && trainee.replayed
                                         ? ";" + Expectations(trainee.status)
                                     : exercise ? ";"
                                                : "";
    if (!trainee.replayed || trainee.status.days.empty()) {
      // Three separators for day, grade and average, then one for each item: with 5 items that
      // makes 9 cells, as in the header.
      out += name + ";;;" + std::string(items, ';') + expectations + "\r\n";
      continue;
    }
    for (const DayStatus& day : trainee.status.days) {
      std::vector<std::string> points(items);
      for (const ReportItemStatus& item : day.items)
        if (item.item >= 1)
          points[static_cast<std::size_t>(item.item) - 1] = CsvNumber(item.points);
      out += name + ";" + std::to_string(day.day) + ";" + CsvNumber(day.grade) + ";" +
             CsvNumber(day.average);
      for (const std::string& cell : points) out += ";" + cell;
      out += expectations + "\r\n";
    }
  }
  return out;
}
