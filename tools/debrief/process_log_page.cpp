/*
 * Turns a day's logged steps into an HTML table. ProcessLogSection asks StepRow for the cells of
 * each step, counts repeats and refusals, and gathers the finished rows under the main-menu action
 * they belong to. StepRow words each kind of event and adds marks: the truth behind an answer, a
 * moved timetable, a lab's fate, a repeat. Some marks depend on other steps of the day, so the
 * helpers get the whole list and not a single step.
 */
#include "tools/debrief/process_log_page.h"

#include <string_view>
#include <vector>

#include "analysis/programs.h"
#include "encoding/cp866.h"
#include "tools/debrief/deciding_precision.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_labels.h"

namespace {

// The content goes in as it is: callers escape plain text before they pass it.
std::string Td(const std::string& html, const std::string& cls = "") {
  return (cls.empty() ? "<td>" : "<td class=\"" + cls + "\">") + html + "</td>";
}

// One line of a box as a sentence: no blanks at the ends, runs of blanks made one.
std::string Squeezed(std::string_view text) {
  // Compares with the last character kept, so a run of any length leaves one blank: "a   b"
  // becomes "a b".
  std::string out;
  for (const char c : Trimmed(text)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

// Lines as one sentence each, joined by separator; blank lines dropped.
std::string Sentences(const std::vector<std::string>& lines, std::size_t from = 0,
                      const std::string& separator = " ") {
  std::string out;
  // The separator is put before a line, and only once something stands in out, so dropped lines
  // leave no doubled or leading separators.
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string line = Squeezed(lines[i]);
    if (!line.empty()) out += (out.empty() ? "" : separator) + line;
  }
  return out;
}

// A line of a table with its red stretches marked as the screen showed them.
std::string MarkedLine(const std::string& line, const std::string& alarm) {
  std::string out;
  std::string run;
  bool red = false;
  const auto flush = [&] {
    if (run.empty()) return;
    out += red ? "<span class=\"over2\">" + Escape(run) + "</span>" : Escape(run);
    run.clear();
  };
  std::size_t at = 0;
  // Two counters run side by side: i counts bytes of the line, at counts characters, as alarm has
  // one mark per character. A Cyrillic letter takes two bytes in UTF-8, so indexing alarm by i
  // would shift the red stretches to the right.
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    NextCodePoint(line, i);
    // Characters beyond the end of alarm count as not red, so an empty alarm gives a plain line.
    const bool isRed = at < alarm.size() && alarm[at] == '!';
    if (isRed != red) {
      // The run must be written before red changes, since flush chooses the span by the colour of
      // the run just ended.
      flush();
      red = isRed;
    }
    run += line.substr(start, i - start);
    ++at;
  }
  // The last run has no change of colour after it and is written here.
  flush();
  return out;
}

// The rows of a table or a box as they stood on the screen.
std::string Screenful(const ShownEvent& e) {
  // Lines without an alarm entry of their own are passed an empty one. The pre element keeps the
  // blanks that align the columns.
  std::string out = "<pre>";
  for (std::size_t i = 0; i < e.lines.size(); ++i)
    out += MarkedLine(e.lines[i], i < e.alarms.size() ? e.alarms[i] : "") + "\n";
  return out + "</pre>";
}

std::string QuestionText(EnterpriseReply reply) {
  switch (reply) {
    case EnterpriseReply::kRaisedEmission:
      return "вопрос «Нет ли повышенного выброса»";
    case EnterpriseReply::kAccidentEnd:
      return "вопрос «Когда будет ликвидирована авария»";
    case EnterpriseReply::kLabMessage:
      return "сообщение «К Вам направлена ПСК для замеров выбросов»";
    case EnterpriseReply::kMeasuresMessage:
      break;
  }
  return "сообщение «Примите меры, исключающие повышенные выбросы»";
}

// An end of kNoAccident or later means there is none, so that is tested before the start is used.
// For an accident from 540 to 700, a question at 500 is told that it will begin; one at 600, or at
// 800 when it is over, is given both times.
std::string AccidentTruth(const LogStep& step, std::int32_t day) {
  const std::int32_t a = step.accidentStart;
  const std::int32_t l = step.accidentEnd;
  if (l >= kNoAccident) return "истина: аварии нет";
  if (a > step.event.minute) return "истина: авария начнётся в " + MomentText(day, a);
  return "истина: авария с " + MomentText(day, a) + " до " + MomentText(day, l);
}

std::string ReplyTruth(const LogStep& step, std::int32_t day) {
  const ShownEvent& e = step.event;
  switch (e.reply) {
    case EnterpriseReply::kRaisedEmission: {
      // The remark below depends on the shown answer matching the quoted sentence exactly, so the
      // two wordings must stay the same, full stop included.
      std::string truth = "истина: " + EmissionTruth(step.emission);
      // Only between 1 and 2 is the answer drawn, and it admits the excess now and then.
      if (step.emission > 1 && step.emission < 2 && e.text == "Предприятие работает нормально.")
        truth += " (в этой полосе превышение признают не всегда)";
      return truth;
    }
    case EnterpriseReply::kAccidentEnd:
      return AccidentTruth(step, day);
    case EnterpriseReply::kMeasuresMessage:
      return step.measuresWork ? "меры действуют: выброс ×0.95 в смену и вечером"
                               : "меры ничего не меняют: действуют лишь после вчерашней аварии, "
                                 "когда она устранена";
    // A message about a lab has no truth to tell; the empty text makes StepRow add no mark.
    case EnterpriseReply::kLabMessage:
      break;
  }
  return "";
}

// An empty text means nothing to mark: the analysis ran, or the step is no visit to an enterprise.
std::string LabFate(AnalysisFate fate) {
  switch (fate) {
    case AnalysisFate::kNotTold:
      return "предприятие не извещено: ПСК простояла, анализа нет";
    case AnalysisFate::kLapsed:
      return "ПСК получила другое задание до извещения: анализа нет";
    case AnalysisFate::kNone:
    case AnalysisFate::kMade:
      break;
  }
  return "";
}

// The minute enterprise s was told of the lab, after minute m of the day.
const LogStep* ToldAfter(const std::vector<LogStep>& steps, int s, std::int32_t m) {
  // Takes the first such message in the day's order. One in the minute m itself counts, as a
  // dispatch and the message can share a minute. Null when the enterprise was not told from then
  // on.
  for (const LogStep& step : steps) {
    const ShownEvent& e = step.event;
    if (e.kind == ShownKind::kEnterpriseReply && e.reply == EnterpriseReply::kLabMessage &&
        e.enterprise == s && e.minute >= m)
      return &step;
  }
  return nullptr;
}

// "Все ПСК на объектах" right after a dispatch closes the visit; before any, it refuses.
bool ClosesAVisit(const std::vector<LogStep>& steps, std::size_t i) {
  // Walks back from the step before i and stops at the first step of another action. For i = 3 it
  // looks at 2, 1 and 0 at most; for i = 0 the loop does not run.
  for (std::size_t k = i; k-- > 0 && steps[k].action == steps[i].action;) {
    const ShownKind kind = steps[k].event.kind;
    if (kind == ShownKind::kLabToPoint || kind == ShownKind::kLabToEnterprise) return true;
  }
  return false;
}

// Needs firstShownAt to be set, as it is read without a check; StepRow tests it first. The kinds
// worded here are those SameRequest can match. A weather report gets no word on whether its
// content changed.
std::string RepeatMark(const LogStep& step) {
  const std::string first = " (впервые в " + ClockText(*step.firstShownAt) + ")";
  const ShownEvent& e = step.event;
  switch (e.kind) {
    case ShownKind::kWeatherReport:
      return "повтор: та же сводка ещё раз" + first;
    case ShownKind::kStationTable:
      return "повтор: та же таблица ещё раз" + first +
             (step.sameAsFirst ? ", показания те же" : ", показания с тех пор изменились");
    case ShownKind::kEnterpriseReply:
      return "повтор: " +
             std::string(e.reply == EnterpriseReply::kRaisedEmission ||
                                 e.reply == EnterpriseReply::kAccidentEnd
                             ? "тот же вопрос"
                             : "то же сообщение") +
             " предприятию " + std::to_string(e.enterprise) + " ещё раз" + first +
             (step.sameAsFirst ? ", ответ тот же" : ", ответ другой");
    case ShownKind::kProgramAnswer:
      return "повтор: тот же расчёт ещё раз" + first +
             (step.sameAsFirst ? ", ответ тот же" : ", ответ другой");
    default:
      break;
  }
  return "";
}

// The cells of one table row, as HTML: StepRow escapes the event's texts while filling them, and
// ProcessLogSection adds them without escaping again.
struct Row {
  std::string what;
  std::string shown;
  std::vector<std::string> marks;
  bool refusal = false;
};

Row StepRow(const std::vector<LogStep>& steps, std::size_t i, std::int32_t day) {
  const LogStep& step = steps[i];
  const ShownEvent& e = step.event;
  Row row;
  switch (e.kind) {
    case ShownKind::kWeatherReport:
      row.what = "Метеосводка " + std::to_string(e.report);
      // The title, then the values.
      row.shown = e.lines.empty()
                      ? ""
                      : Escape(Squeezed(e.lines[0])) + " " + Escape(Sentences(e.lines, 1, "; "));
      break;
    case ShownKind::kStationTable:
      // Station 0 stands for the table of all stations.
      row.what = (e.station == 0 ? std::string("Показания всех ССК")
                                 : "Показания ССК " + std::to_string(e.station)) +
                 (e.mode == 1 ? ": полная числовая информация" : ": сравнение с ПДК");
      row.shown = Screenful(e);
      break;
    case ShownKind::kProgramAnswer:
      // A program number outside 1 to 5 uses entry 0 of the names instead of its own value as an
      // index.
      row.what = "Программа " + std::to_string(e.program) + " «" +
                 Escape(kProgramNames[e.program < 1 || e.program > 5 ? 0 : e.program]) + "»";
      row.shown = "Запрос: " + Escape(e.choice) + Screenful(e);
      break;
    case ShownKind::kRefusal:
      // What was refused is read from the fields that are set: a program first, then a station,
      // and with neither it is a general refusal.
      if (e.program != 0) {
        row.what = "Программа " + std::to_string(e.program) + " «" +
                   Escape(kProgramNames[e.program < 1 || e.program > 5 ? 0 : e.program]) + "»";
      } else if (e.station != 0) {
        row.what = "Бригада: указана ССК " + std::to_string(e.station) + ", она исправна";
      } else {
        row.what = "Отказ";
      }
      row.shown = (e.choice.empty() ? "" : "Запрос: " + Escape(e.choice) + ". ") +
                  Escape(Sentences(e.lines));
      // The same event is a plain message when a lab was sent earlier in this action. Leaving
      // refusal false keeps it out of the count of refusals and out of the "wrong" row style.
      if (e.program == 0 && e.station == 0 && ClosesAVisit(steps, i)) {
        row.what = "Сообщение";
        row.marks.push_back("свободных ПСК больше нет");
      } else {
        row.refusal = true;
        row.marks.push_back("отказ");
      }
      break;
    case ShownKind::kEnterprisePicked:
      row.what = "Связь с предприятием " + std::to_string(e.enterprise);
      break;
    case ShownKind::kEnterpriseReply: {
      row.what = "Предприятию " + std::to_string(e.enterprise) + ": " + QuestionText(e.reply);
      row.shown = "Ответ: «" + Escape(e.text) + "»";
      const std::string truth = ReplyTruth(step, day);
      if (!truth.empty()) row.marks.push_back(Escape(truth));
      break;
    }
    case ShownKind::kLabToPoint:
      row.what = "ПСК " + std::to_string(e.lab) + " → точка (" + std::to_string(e.x) + ", " +
                 std::to_string(e.y) + ")";
      row.shown =
          "пробы в " + ClockText(e.sampleAt) + ", возвращение в " + ClockText(step.finalBack);
      break;
    case ShownKind::kLabToEnterprise: {
      row.what = "ПСК " + std::to_string(e.lab) + " → предприятие " + std::to_string(e.enterprise);
      // Shows the times as they finally stood; the planned ones appear only in the mark below,
      // when either of them moved.
      row.shown = "прибытие в " + ClockText(e.arriveAt) + ", результат в " +
                  ClockText(step.finalEnd) + ", возвращение в " + ClockText(step.finalBack);
      if (step.finalEnd != step.plannedEnd || step.finalBack != step.plannedBack) {
        // The message to the enterprise is named as the cause if one is found; without it the mark
        // gives just the planned times.
        const LogStep* told = ToldAfter(steps, e.enterprise, e.minute);
        row.marks.push_back(
            "сроки сдвинуты" +
            (told ? " извещением предприятия в " + ClockText(told->event.minute) : std::string()) +
            ": при выезде результат в " + ClockText(step.plannedEnd) + ", возвращение в " +
            ClockText(step.plannedBack));
      }
      const std::string fate = LabFate(step.fate);
      if (!fate.empty()) row.marks.push_back(fate);
      break;
    }
    case ShownKind::kCrewSent:
      row.what = "Бригада → ССК " + std::to_string(e.station);
      // An end of 0 means Refresh found no repair for this dispatch.
      row.shown = step.finalEnd > 0 ? "ремонт до " + MomentText(day, step.finalEnd)
                                    : "срок ремонта не назначен: запись обрывается";
      break;
  }
  // Added after the switch, so a repeat's mark follows the truth of its answer.
  if (step.firstShownAt) row.marks.push_back(RepeatMark(step));
  return row;
}

std::string ActionCost(const ActionRecord& a) {
  if (!a.finished) return "не закончено: запись обрывается";
  // Tested before the subtraction, as minutes of two different days cannot be subtracted. Within
  // one day, 600 to 635 gives "35 мин".
  if (a.endDay != a.day) return "до конца дня";
  return std::to_string(a.endMinute - a.minute) + " мин";
}

std::string Marks(const std::vector<std::string>& marks) {
  std::string out;
  for (const std::string& m : marks) out += (out.empty() ? "" : "; ") + m;
  return out;
}

}  // namespace

// The class comes from the multiplier itself, not from its rounded text. Exactly 1 is still within
// the norm and exactly 2 is already an emergency, so the middle class lies strictly between them,
// the same band ReplyTruth tests.
std::string EmissionTruth(Real multiplier) {
  const std::string written = "×" + OnItsSide(multiplier, {1, 2});
  if (multiplier <= 1) return written + ", не выше ПДВ";
  if (multiplier < 2) return written + ", выше ПДВ";
  return written + ", аварийный выброс";
}

std::string ProcessLogSection(const DayDebrief& day) {
  const std::vector<LogStep>& steps = day.log;
  int repeats = 0;
  int refusals = 0;
  // One string per action, filled in the order of the steps. With steps of actions 0, 0 and 1, the
  // first string holds two rows and the second one.
  std::vector<std::string> rows(day.actions.size());
  std::string loose;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Row row = StepRow(steps, i, day.day);
    if (steps[i].firstShownAt) ++repeats;
    if (row.refusal) ++refusals;
    // One style per row, and a refusal goes before a repeat.
    const std::string cls = row.refusal ? "wrong" : steps[i].firstShownAt ? "costs" : "";
    const std::string html = std::string(cls.empty() ? "<tr>" : "<tr class=\"" + cls + "\">") +
                             Td(ClockText(steps[i].event.minute), "n") + Td(row.what) +
                             Td(row.shown) + Td(Marks(row.marks)) + "</tr>\n";
    const int a = steps[i].action;
    // The sign is tested before the cast, which would turn -1 into a huge index. Steps without a
    // listed action are kept in loose and close the table, so the total above still matches the
    // rows.
    if (a >= 0 && static_cast<std::size_t>(a) < rows.size()) {
      rows[static_cast<std::size_t>(a)] += html;
    } else {
      loose += html;
    }
  }
  std::string out = "<h4>Журнал действий: что видел стажёр</h4>\n<p class=\"log-summary\">Шагов: " +
                    std::to_string(steps.size()) + "; повторов: " + std::to_string(repeats) +
                    "; отказов: " + std::to_string(refusals) +
                    ".</p>\n<table class=\"process-log\"><tr><th>Время</th><th>Что</th>"
                    "<th>Что показано</th><th>Отметки</th></tr>\n";
  // Each action gets its heading row even when no step was logged under it.
  for (std::size_t a = 0; a < day.actions.size(); ++a) {
    const ActionRecord& action = day.actions[a];
    out += "<tr class=\"action\">" + Td(ClockText(action.minute), "n") + "<td colspan=\"3\"><b>" +
           Escape(ActionName(action.item)) + "</b>, " + ActionCost(action) + "</td></tr>\n" +
           rows[a];
  }
  return out + loose + "</table>\n";
}
