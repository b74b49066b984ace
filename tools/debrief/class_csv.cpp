#include "tools/debrief/class_csv.h"

#include "tools/debrief/html_text.h"
#include "tools/debrief/session_page.h"

namespace {

std::string Field(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Number(Real value) {
  std::string text = Fixed(value, 2);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace

std::string ClassCsv(const std::vector<ClassTrainee>& trainees,
                     const std::vector<Scenario>& scenarios) {
  std::string out = std::string(kClassCsvStart) + "Сценарий;Упражнение;День";
  for (int item = 1; item <= kReportItemCount; ++item) out += ";" + ItemHeading(item);
  out += ";Оценка, %;Ответы по умолчанию, %\r\n";
  for (const Scenario& scenario : scenarios) {
    const std::string exercise = scenario.exercise ? scenario.exercise->title : "";
    for (const std::size_t t : scenario.trainees) {
      for (const DaySummary& d : trainees[t].summary.days) {
        out += Field(ShownName(trainees[t])) + ";" + std::to_string(scenario.seed) + ";" +
               Field(exercise) + ";" + std::to_string(d.day);
        for (int item = 1; item <= kReportItemCount; ++item) out += ";" + Number(d.points[item]);
        out += ";" + Number(d.grade) + ";" + Number(d.defaultGrade) + "\r\n";
      }
    }
  }
  return out;
}
