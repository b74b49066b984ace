/*
 * Builds the class's grades as one text held in memory. ClassCsv writes the heading row, then
 * follows each scenario's trainee indices into trainees and writes their days, passing texts
 * through CsvField and fractional numbers through CsvNumber.
 */
#include "tools/debrief/class_csv.h"

#include "tools/debrief/html_text.h"
#include "tools/debrief/session_page.h"

std::string CsvField(const std::string& text, std::string_view specials) {
  if (text.find_first_of(specials) == std::string::npos) return text;
  std::string out = "\"";
  // Inside a quoted field a quote is doubled: a"b becomes "a""b".
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CsvNumber(Real value) {
  std::string text = Fixed(value, 2);
  // Fixed gives 12.5 as 12.50, which leaves here as 12,50.
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string ClassCsv(const std::vector<ClassTrainee>& trainees,
                     const std::vector<Scenario>& scenarios) {
  // kClassCsvStart already holds the trainee column, so the headings go on from the second one;
  // their order must match the row built below.
  std::string out = std::string(kClassCsvStart) + "Сценарий;Упражнение;День";
  for (int item = 1; item <= kReportItemCount; ++item) out += ";" + ItemHeading(item);
  out += ";Оценка, %;Ответы по умолчанию, %\r\n";
  for (const Scenario& scenario : scenarios) {
    const std::string exercise = scenario.exercise ? scenario.exercise->title : "";
    for (const std::size_t t : scenario.trainees) {
      for (const DaySummary& d : trainees[t].summary.days) {
        out += CsvField(ShownName(trainees[t])) + ";" + std::to_string(scenario.seed) + ";" +
               CsvField(exercise) + ";" + std::to_string(d.day);
        for (int item = 1; item <= kReportItemCount; ++item) out += ";" + CsvNumber(d.points[item]);
        out += ";" + CsvNumber(d.grade) + ";" + CsvNumber(d.defaultGrade) + "\r\n";
      }
    }
  }
  return out;
}
