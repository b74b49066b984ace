/*
 * Turns the figures of the session's filed reports into one closing line; ReportTally refreshes
 * them with each report and hands them to its callback.
 */
#include "program/session_summary.h"

#include "console/console.h"
#include "report/report_record.h"

std::string SessionSummaryLine(const ReportsFiled& reports,
                               const std::optional<std::string>& recording) {
  std::string line = "КРЕНОТ: ";
  if (reports.count == 0) {
    line += "справок не подано";
  } else {
    line += "справок подано " + std::to_string(reports.count) + ", последняя оценка " +
            FormatReal(reports.lastGrade, 0, 2) + ", средняя " + FormatReal(reports.average, 0, 2);
  }
  line += recording ? "; запись сессии в " + *recording : "; сессия не записывалась";
  return line;
}

// The mean comes ready from the report, and next_ is told before the callback, which may be empty.
void ReportTally::DayReported(const DayReport& report) {
  ++reports_.count;
  reports_.lastGrade = report.work.dayPercent;
  reports_.average = report.averageGrade;
  next_.DayReported(report);
  if (reported_) reported_(reports_);
}
