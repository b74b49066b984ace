/*
 * Composes the class's index page as one HTML string. ClassIndex counts the outcomes, writes the
 * summary and the legend, adds a section per scenario and closes with the problems and the skipped
 * files. ScenarioSection gathers the days reported by its trainees once and gives that same set to
 * the tables built by day, so they cover the same days. Trainees are referred to by their index in
 * the class's vector, which a scenario's list and the links share. DayOf bridges the gaps where a
 * trainee has no report for a day.
 */
#include "tools/debrief/class_index.h"

#include <map>
#include <set>

#include "platform/message_text.h"
#include "report/enterprise_state.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "tools/debrief/class_csv.h"
#include "tools/debrief/class_exercises.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_labels.h"
#include "tools/debrief/session_page.h"

namespace {

// The grades' table is the one that grows with the class: its cells go bare, their alignment and
// the default answers' grey come from the columns.
constexpr const char* kIndexStyle =
    "table.grades td{text-align:right;font-variant-numeric:tabular-nums}"
    "table.grades td:nth-child(-n+2){text-align:left}table.grades td:nth-child(2n+4){color:#767676}"
    "table.grades tr.mean td{font-weight:600;background:#f0f2f5}\n";

using Trainees = std::vector<ClassTrainee>;

// An empty page name, as DebriefClass leaves for a recording that failed, gives the name in bold
// without a link.
std::string NameLink(const ClassTrainee& t) {
  const std::string name = Escape(ShownName(t));
  if (t.page.empty()) return "<b>" + name + "</b>";
  return "<a href=\"" + Escape(t.page) + "\">" + name + "</a>";
}

// The pointer leads into s.days and is null for a day the trainee did not report, so callers must
// test it.
const DaySummary* DayOf(const TraineeSummary& s, std::int32_t day) {
  for (const DaySummary& d : s.days)
    if (d.day == day) return &d;
  return nullptr;
}

// The union over the trainees, in rising order: days 1, 2, 3 of one and 1, 2 of another give 1, 2,
// 3.
std::set<std::int32_t> Days(const Scenario& scenario, const Trainees& trainees) {
  std::set<std::int32_t> days;
  for (const std::size_t t : scenario.trainees)
    for (const DaySummary& d : trainees[t].summary.days) days.insert(d.day);
  return days;
}

// Needs at least one day, or it divides by zero; GradesTable calls it after its test for an empty
// list.
Real DefaultMean(const TraineeSummary& s) {
  Real sum = 0;
  for (const DaySummary& d : s.days) sum += d.defaultGrade;
  return sum / static_cast<Real>(s.days.size());
}

// The text goes in as it is, so anything that may hold markup characters has to be escaped by the
// caller.
std::string Cell(const std::string& text) {
  return "<td>" + text + "</td>";
}

// A mean, or an empty cell over nobody.
std::string MeanCell(Real sum, int count) {
  return Cell(count == 0 ? "" : Fixed(sum / count, 2));
}

std::string GradesTable(const Scenario& scenario, const Trainees& trainees,
                        const std::set<std::int32_t>& days) {
  // Built once, since every row of the table repeats it.
  const std::string scenarioCell = Cell(Escape(ScenarioCell(scenario)));
  std::string out = "<table class=\"grades\"><tr><th>Сценарий</th><th>Стажёр</th>";
  // The days by their number alone, a byte count that a class of single trainees repeats a
  // thousand times; the legend above says they are June's.
  for (const std::int32_t day : days) out += "<th colspan=\"2\">" + std::to_string(day) + "</th>";
  out += "<th colspan=\"2\">Средняя</th></tr>\n";
  // Each day's pair holds the sum of the trainees' grades and the sum of the default answers'
  // grades; counts has how many reported that day, the divisor for both.
  std::map<std::int32_t, std::pair<Real, Real>> sums;
  std::map<std::int32_t, int> counts;
  Real averages = 0;
  Real defaults = 0;
  int reported = 0;
  for (const std::size_t t : scenario.trainees) {
    const TraineeSummary& s = trainees[t].summary;
    out += "<tr>" + scenarioCell + "<td>" + NameLink(trainees[t]) +
           (s.outcome == TraineeSummary::Outcome::kDamaged
                ? " <span class=\"error\">(запись повреждена)</span>"
                : "") +
           "</td>";
    for (const std::int32_t day : days) {
      const DaySummary* d = DayOf(s, day);
      if (d == nullptr) {
        // Two empty cells keep the pairs of columns in step. The style greys columns 4, 6, 8 and
        // so on, which hold the default answers' grades, so one cell fewer would shift the grey
        // onto the trainee's own.
        out += "<td></td><td></td>";
        continue;
      }
      sums[day].first += d->grade;
      sums[day].second += d->defaultGrade;
      ++counts[day];
      out += Cell(Fixed(d->grade, 2)) + Cell(Fixed(d->defaultGrade, 2));
    }
    // Without any report there is no average: the row ends in dashes and the trainee stays out of
    // reported, so the group's mean is not pulled down.
    if (s.days.empty()) {
      out += "<td>—</td><td>—</td></tr>\n";
      continue;
    }
    ++reported;
    // The group's figure is a mean of the trainees' averages, not of all day grades: 80 over three
    // days and 60 over one give 70.
    averages += s.days.back().average;
    defaults += DefaultMean(s);
    out += Cell(Fixed(s.days.back().average, 2)) + Cell(Fixed(DefaultMean(s), 2)) + "</tr>\n";
  }
  // For a single trainee the mean row would repeat the row above it.
  if (scenario.trainees.size() > 1) {
    out += "<tr class=\"mean\">" + scenarioCell + "<td>Среднее по группе</td>";
    // The sums are divided by the trainees who reported that day, so those who stopped earlier do
    // not count as zero.
    for (const std::int32_t day : days)
      out += MeanCell(sums[day].first, counts[day]) + MeanCell(sums[day].second, counts[day]);
    out += MeanCell(averages, reported) + MeanCell(defaults, reported) + "</tr>\n";
  }
  return out + "</table>\n";
}

// Day by day, the class's mean points of each item and how many had full marks.
std::string ItemsTable(const Scenario& scenario, const Trainees& trainees,
                       const std::set<std::int32_t>& days) {
  std::string out =
      "<table class=\"items\"><caption>Баллы по пунктам: среднее по группе и сколько получили "
      "полный балл</caption><tr><th>День</th>";
  for (int item = 1; item <= kReportItemCount; ++item) out += "<th>" + ItemHeading(item) + "</th>";
  out += "</tr>\n";
  for (const std::int32_t day : days) {
    // Declared inside the loop, so the totals start anew for each day.
    OneBased<Real, kReportItemCount> sums;
    OneBased<int, kReportItemCount> full;
    int count = 0;
    for (const std::size_t t : scenario.trainees) {
      const DaySummary* d = DayOf(trainees[t].summary, day);
      // Trainees without this day are left out of both the mean and the "из" count. As the days
      // come from these same trainees, at least one has it and the division below has a count
      // above zero.
      if (d == nullptr) continue;
      ++count;
      for (int item = 1; item <= kReportItemCount; ++item) {
        sums[item] += d->points[item];
        full[item] += FullPoints(item, d->points[item]) ? 1 : 0;
      }
    }
    out += "<tr><td>" + std::to_string(day) + " июня</td>";
    for (int item = 1; item <= kReportItemCount; ++item)
      out += "<td class=\"n\">" + Fixed(sums[item] / count, 2) +
             " (полный: " + std::to_string(full[item]) + " из " + std::to_string(count) + ")</td>";
    out += "</tr>\n";
  }
  return out + "</table>\n";
}

std::string EventTables(const Scenario& scenario, const Trainees& trainees,
                        const std::set<std::int32_t>& days) {
  // The label is taken from the function that words the answers, and used twice in the note, so
  // the note quotes the same words.
  const std::string exceeded = ExceedanceLabel(kAnswerExceeded);
  std::string out =
      "<h3>События дня</h3>\n<p class=\"note\">Событие считается замеченным, если справка его "
      "назвала: аварию — ответ «" +
      EnterprisesAnswerLabel(kAnswerAccidentStates) + "» с состоянием не «" +
      AccidentStateLabel(kNoAccidentState) + "», превышение ПДВ — «" + exceeded +
      "» в перечне, квадрат ночью — «" + exceeded + "»." +
      (scenario.exercise ? ""
                         : " Действия стажёра меняют случайную последовательность, поэтому со "
                           "второго дня события могут разойтись.") +
      "</p>\n";
  for (const std::int32_t day : days) {
    // In the order first met, with how many had it and how many caught it.
    std::vector<std::string> order;
    // Events are matched by their text, so trainees whose events read the same share a row. The
    // first number counts occurrences and the second those caught.
    std::map<std::string, std::pair<int, int>> tally;
    int reported = 0;
    for (const std::size_t t : scenario.trainees) {
      const DaySummary* d = DayOf(trainees[t].summary, day);
      if (d == nullptr) continue;
      ++reported;
      for (const DayEvent& e : d->events) {
        const std::string event = EventText(e);
        // This test must precede the increment: tally[event] creates the entry, after which the
        // event would never get into order.
        if (!tally.count(event)) order.push_back(event);
        ++tally[event].first;
        tally[event].second += e.caught ? 1 : 0;
      }
    }
    out += "<table class=\"events\"><caption>" + std::to_string(day) +
           " июня (справок: " + std::to_string(reported) +
           ")</caption><tr><th>Событие</th><th>Было у</th><th>Заметили</th></tr>\n";
    // A day that was reported but had no events still gets its table, with one row saying so.
    if (order.empty()) out += "<tr><td colspan=\"3\">ничего: день спокойный</td></tr>\n";
    for (const std::string& event : order)
      out += "<tr><td>" + event + "</td><td class=\"n\">" + std::to_string(tally[event].first) +
             "</td><td class=\"n\">" + std::to_string(tally[event].second) + "</td></tr>\n";
    out += "</table>\n";
  }
  return out;
}

std::string ScenarioSection(const Scenario& scenario, std::size_t index, const Trainees& trainees,
                            const std::vector<std::string>& links) {
  const std::set<std::int32_t> days = Days(scenario, trainees);
  // A heading and no section around it: a class of single trainees has a thousand of them.
  std::string out = "<h2 class=\"scenario\" id=\"scenario-" + std::to_string(index + 1) + "\">" +
                    Escape(ScenarioText(scenario)) +
                    " (стажёров: " + std::to_string(scenario.trainees.size()) + ")</h2>\n" +
                    GradesTable(scenario, trainees, days);
  // The tables by item and by event compare trainees, so a lone one gets neither.
  const bool several = scenario.trainees.size() > 1;
  if (several && !days.empty()) out += ItemsTable(scenario, trainees, days);
  // Outside the test for several trainees: it gives an empty string without an exercise, and with
  // one it is shown even for a single trainee.
  out += ExerciseTables(scenario, trainees, links);
  if (several && !days.empty()) out += EventTables(scenario, trainees, days);
  return out;
}

// A trainee may appear twice, once for the replay and once for a page that could not be written.
// An empty result tells ClassIndex to leave out the heading as well.
std::string Problems(const Trainees& trainees) {
  std::string out;
  for (const ClassTrainee& t : trainees) {
    const TraineeSummary& s = t.summary;
    // The path holds raw bytes from the folder, so it is first escaped as a message and then for
    // HTML.
    const std::string file = " (" + Escape(Escaped(t.recording)) + "): ";
    // Every message quotes a file's bytes escaped already; once more costs nothing and keeps
    // the page whole UTF-8 whatever a message holds.
    if (s.outcome != TraineeSummary::Outcome::kReplayed)
      out += "<li>" + NameLink(t) + file + "<span class=\"error\">" + Escape(Escaped(s.error)) +
             "</span>" +
             (s.outcome == TraineeSummary::Outcome::kDamaged ? "; разбор доходит до этой строки"
                                                             : "") +
             "</li>\n";
    if (!s.pageError.empty())
      out += "<li>" + NameLink(t) + file + "<span class=\"error\">" + Escape(Escaped(s.pageError)) +
             "</span></li>\n";
  }
  return out;
}

}  // namespace

std::string ClassIndex(const std::string& className, const Trainees& trainees,
                       const std::vector<Scenario>& scenarios,
                       const std::vector<ClassFile>& skipped) {
  // Damaged recordings were replayed in part and count as debriefed; failed ones do not. With 30
  // trainees, 3 damaged and 2 failed, the page says 30 recordings, 28 debriefed, 3 of them
  // damaged, and 2 not replayed.
  int damaged = 0;
  int failed = 0;
  for (const ClassTrainee& t : trainees) {
    damaged += t.summary.outcome == TraineeSummary::Outcome::kDamaged ? 1 : 0;
    failed += t.summary.outcome == TraineeSummary::Outcome::kFailed ? 1 : 0;
  }
  std::string out = PageStart("КРЕНОТ: группа " + className, nullptr, kIndexStyle) +
                    "<h1>КРЕНОТ: разбор группы «" + Escape(className) + "»</h1>\n";
  out += "<p>Записей: " + std::to_string(trainees.size()) +
         ", разобрано: " + std::to_string(trainees.size() - static_cast<std::size_t>(failed)) +
         " (из них повреждённых: " + std::to_string(damaged) +
         "), не удалось воспроизвести: " + std::to_string(failed) +
         "; пропущено файлов: " + std::to_string(skipped.size()) + ".</p>\n";
  // The link is a bare file name, so it works because DebriefClass writes the CSV into the same
  // folder as the index.
  out += "<p><a href=\"" + std::string(kClassCsvName) + "\">Оценки в CSV (" +
         std::string(kClassCsvName) +
         "): строка на стажёра и день; UTF-8 с меткой порядка байтов, разделитель «;», "
         "десятичная запятая</a></p>\n";
  out +=
      "<p class=\"note\">В таблицах оценок столбцы дней — числа июня. У каждого дня два числа: "
      "оценка стажёра, %, и серым — оценка, которую в тот же день его игры дали бы ответы по "
      "умолчанию (первый вариант каждого вопроса: Enter на каждый вопрос). Средняя — за все дни "
      "со справкой. Имя ведёт к разбору стажёра.</p>\n";
  // One link for each trainee of the class, failed ones included, because ExerciseTables looks
  // them up by the trainee's index.
  std::vector<std::string> links;
  for (const ClassTrainee& t : trainees) links.push_back(NameLink(t));
  if (scenarios.empty()) out += "<p class=\"note\">Ни одной воспроизведённой записи.</p>\n";
  for (std::size_t i = 0; i < scenarios.size(); ++i)
    out += ScenarioSection(scenarios[i], i, trainees, links);
  // Built before its heading is written, since whether there is anything to list is known only
  // from the result.
  const std::string problems = Problems(trainees);
  if (!problems.empty())
    out +=
        "<h2>Повреждённые записи и те, что не удалось воспроизвести</h2>\n<ul "
        "class=\"failed\">\n" +
        problems + "</ul>\n";
  if (!skipped.empty()) {
    out += "<h2>Пропущенные файлы (не записи)</h2>\n<ul class=\"skipped\">\n";
    // The name is raw bytes and needs both escapes; a skipped entry's note is one of the fixed
    // texts set by Classified, so the HTML escape is enough.
    for (const ClassFile& f : skipped)
      out += "<li>" + Escape(Escaped(f.name)) + " — " + Escape(f.note) + "</li>\n";
    out += "</ul>\n";
  }
  return out + PageEnd();
}
